// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

#include "core/Logging.h" // lcHub: ombrel.hub, "[hub]"
Q_DECLARE_LOGGING_CATEGORY(lcNotify) // ombrel.notifications, "[notifications]"
Q_DECLARE_LOGGING_CATEGORY(lcPush) // ombrel.push, "[push]"
Q_DECLARE_LOGGING_CATEGORY(lcAvailability) // ombrel.availability, "[availability]"
