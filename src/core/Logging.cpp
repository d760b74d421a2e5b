// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Logging.h"

// Defines one logging category per area; the QtInfoMsg threshold keeps debug messages off unless
// logging rules enable them.
Q_LOGGING_CATEGORY(lcStore, "ombrel.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHost, "ombrel.host", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApi, "ombrel.api", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOAuth, "ombrel.oauth", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHub, "ombrel.hub", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdater, "ombrel.updater", QtInfoMsg)
