// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DevServerProcess.h"
#include "core/ClientState.h"
#include "core/PersistedStore.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "service/ApiClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <qcorotask.h>

/// The signed-in user's organisation records at a running dev server, as the
/// client stores them. Header-only: for tests that link the dev server's test
/// support.
namespace DevServerOrganisations {

inline constexpr auto AppId = "6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"; // the build's default

/// Every organisation of the user; empty when the request failed.
inline QList<QJsonObject> all(TestHttp &http, const QString &baseUrl, const QString &accessToken)
{
    const HttpResult r = http.get(
        QUrl(baseUrl + QStringLiteral("/api/organization/app/") + QLatin1String(AppId)), accessToken);
    QList<QJsonObject> out;
    if (r.status != 200)
        return out;
    for (const QJsonValue &v : r.json().value(QStringLiteral("data")).toArray())
        out.append(v.toObject());
    return out;
}

/// The record of the organisation \a nickname ("acme" in the demo data);
/// empty when the user is not in it.
inline QJsonObject find(TestHttp &http, const QString &baseUrl, const QString &accessToken,
    const QString &nickname = QStringLiteral("acme"))
{
    for (const QJsonObject &o : all(http, baseUrl, accessToken))
        if (o.value(QStringLiteral("nick_name")).toString() == nickname)
            return o;
    return {};
}

} // namespace DevServerOrganisations

/// The client's stores and service client, wired as the application wires
/// them, against a running dev server as both identity server and
/// organisation service. State lives in \a folder.
struct DevServerClient {
    PersistedStore persisted;
    SecretStore secrets { persisted };
    Router router;
    ClientState state { persisted, secrets, router };
    QNetworkAccessManager network;
    ApiClient api;

    DevServerClient(const QString &baseUrl, const QString &folder)
        : persisted(folder + QStringLiteral("/state.json"))
        , api(network, state, ApiClient::Settings { baseUrl })
    {
        QCoro::waitFor(secrets.open(false));
    }

    /// Signs \a email in at the server (its sign-in form and code exchange),
    /// stores the tokens and the record of \a nickname; false when any step
    /// failed.
    bool signIn(TestHttp &http, const QString &baseUrl, const QString &email,
        const QString &nickname = QStringLiteral("acme"))
    {
        const TestHttp::Tokens tokens = http.signIn(baseUrl, email);
        if (tokens.access.isEmpty())
            return false;
        state.storeTokens(tokens.access, tokens.refresh);
        const QJsonObject org = DevServerOrganisations::find(http, baseUrl, tokens.access, nickname);
        return !org.isEmpty() && state.saveOrganisation(org);
    }
};
