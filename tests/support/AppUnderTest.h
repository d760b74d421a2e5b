// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DevServerClient.h"
#include "app/AppServices.h"

/// The whole application against a running dev server, as the end-to-end tests
/// make it: for tests that link the application and the dev server's test support.
namespace AppUnderTest {

/// State in \a storePath, no keychain, and addresses the program would open
/// in the browser only reported as opened.
inline AppOptions options(const QString &storePath)
{
    AppOptions options;
    options.storePath = storePath;
    options.tryKeychain = false;
    options.openUrl = [](const QUrl &) { return true; };
    return options;
}

/// The build's settings with the dev server at \a baseUrl as identity server.
inline BuildSettings settings(const QString &baseUrl)
{
    BuildSettings settings = BuildSettings::fromEnvironment();
    settings.identityUrl = baseUrl;
    return settings;
}

/// Stores every organisation of the signed-in user in \a app; the id of
/// \a nickname, empty when it is not among them or a record was refused.
inline QString storeOrganisations(AppServices &app, TestHttp &http, const QString &baseUrl,
    const QString &accessToken, const QString &nickname = QStringLiteral("acme"))
{
    QString id;
    for (const QJsonObject &o : DevServerOrganisations::all(http, baseUrl, accessToken)) {
        if (!app.state().saveOrganisation(o))
            return {};
        if (o.value(QStringLiteral("nick_name")).toString() == nickname)
            id = o.value(QStringLiteral("id")).toString();
    }
    return id;
}

} // namespace AppUnderTest
