// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BuildSettings.h"
#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/PersistedStore.h"
#include "core/Platform.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "core/UserStore.h"
#include "service/ApiClient.h"

#include <QNetworkAccessManager>

/// What every feature shares: the build settings, the stores, the router,
/// the one network access manager and the ApiClient on top of it. Made first
/// by the composition root; each feature's wiring object takes it by
/// reference. It holds no feature's logic and wires no signals.
class Foundation {
public:
    /// \a storePath: the persisted store's file; empty for its default path.
    Foundation(BuildSettings settings, const QString &storePath);
    Q_DISABLE_COPY_MOVE(Foundation)

    const BuildSettings settings;
    const PlatformInfo platform;
    QNetworkAccessManager network;
    Router router;
    PersistedStore persisted;
    SecretStore secrets;
    SessionStore sessionStore;
    ClientState state;
    UserStore users;
    ApiClient api;
};
