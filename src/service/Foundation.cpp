// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/Foundation.h"

// Members are built in declaration order, not in the order listed here, so network and state must
// stay declared before api, which keeps references to them.
Foundation::Foundation(BuildSettings buildSettings, const QString &storePath)
    : settings(std::move(buildSettings))
    , platform(PlatformInfo::detect())
    , persisted(storePath.isEmpty() ? PersistedStore::defaultPath() : storePath)
    , secrets(persisted)
    , state(persisted, secrets, router)
    , users(persisted)
    , api(network, state, { settings.identityUrl })
{
}
