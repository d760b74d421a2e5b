// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BuildSettings.h"

#include "BuildConfig.h"

using namespace Qt::Literals::StringLiterals;

// Builds the settings from compiled-in defaults, letting environment variables replace the service
// addresses, the app id and the update key; name, version and OAuth client id stay fixed.
BuildSettings BuildSettings::fromEnvironment(const QProcessEnvironment &env)
{
    const auto pick = [&env](const QString &name, const char *fallback) {
        // Trimmed before the test, so a variable holding only spaces counts as unset and gives the
        // default.
        const QString v = env.value(name).trimmed();
        return v.isEmpty() ? QString::fromUtf8(fallback) : v;
    };
    BuildSettings s;
    s.productName = u"Ombrel Desk"_s;
    s.version = QString::fromUtf8(OMBREL_VERSION);
    s.applicationId = u"io.ombrel.ombreldesk"_s;
    s.identityUrl = pick(u"OMBREL_IDENTITY_URL"_s, OMBREL_DEFAULT_IDENTITY_URL);
    // A loop, so a value ending in "//" loses both; the default is treated alike.
    while (s.identityUrl.endsWith(u'/'))
        s.identityUrl.chop(1);
    s.appId = pick(u"OMBREL_APP_ID"_s, OMBREL_DEFAULT_APP_ID);
    s.oauthClientId = QString::fromUtf8(OMBREL_DEFAULT_OAUTH_CLIENT_ID);
    s.updateUrl = pick(u"OMBREL_UPDATE_URL"_s, OMBREL_DEFAULT_UPDATE_URL);
    s.updatePublicKey = pick(u"OMBREL_UPDATE_PUBKEY"_s, OMBREL_DEFAULT_UPDATE_PUBKEY);
    s.tileUrlTemplate = pick(u"OMBREL_TILE_URL"_s, OMBREL_DEFAULT_TILE_URL);
    return s;
}
