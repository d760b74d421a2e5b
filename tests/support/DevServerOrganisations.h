// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DevServerProcess.h"

#include <QJsonArray>
#include <QJsonObject>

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
