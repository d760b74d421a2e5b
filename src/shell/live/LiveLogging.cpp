// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveLogging.h"

// Defines three logging categories that leave debug and info messages off by default.
Q_LOGGING_CATEGORY(lcNotify, "ombrel.notifications", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPush, "ombrel.push", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAvailability, "ombrel.availability", QtWarningMsg)
