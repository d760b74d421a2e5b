// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Messages carry the "[team]" prefix. Never log tokens.
Q_DECLARE_LOGGING_CATEGORY(lcTeam) // ombrel.team
