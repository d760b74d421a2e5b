// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// One category per area. Messages carry the area's bracketed prefix
// ("[API] ...", "[oauth] ..."). No token, password or secret is ever logged.
Q_DECLARE_LOGGING_CATEGORY(lcStore) // ombrel.store
Q_DECLARE_LOGGING_CATEGORY(lcHost) // ombrel.host
Q_DECLARE_LOGGING_CATEGORY(lcApi) // ombrel.api
Q_DECLARE_LOGGING_CATEGORY(lcOAuth) // ombrel.oauth
Q_DECLARE_LOGGING_CATEGORY(lcHub) // ombrel.hub
Q_DECLARE_LOGGING_CATEGORY(lcUpdater) // ombrel.updater
