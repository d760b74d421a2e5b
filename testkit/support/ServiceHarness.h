// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/PersistedStore.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "service/ApiClient.h"
#include "support/FakeService.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <qcorotask.h>

#include <memory>

/// The client side of a service test, wired as the application wires it but
/// against two fake services: an identity server and one organisation's
/// service. Stores live in a temporary folder; the secret store uses its file
/// mode. Tests of later areas build their service objects on `api`.
class ServiceHarness {
public:
    explicit ServiceHarness(int transferTimeoutMs = 60'000);
    ~ServiceHarness();

    /// Both fake services listen and the stores are open.
    bool isReady() const { return m_ready; }

    /// Stores the record of an organisation whose service is `org` (or \a serverUrl).
    void addOrganisation(const QString &nickname, const QString &id, const QString &serverUrl = {});
    /// Stores the user's tokens.
    void signIn(
        const QString &access = accessToken(u"a1"), const QString &refresh = QStringLiteral("r1"));
    /// A user access token (JWT) told apart by \a label.
    static QString accessToken(QStringView label);
    /// An organisation token (JWT) whose org_id is \a organisationId.
    static QString orgToken(const QString &organisationId, QStringView label = u"o");

    template <typename T> static T wait(QCoro::Task<T> &&task)
    {
        return QCoro::waitFor(std::move(task));
    }

    FakeService identity;
    FakeService org;
    QTemporaryDir dir;
    std::unique_ptr<PersistedStore> persisted;
    std::unique_ptr<SecretStore> secrets;
    Router router;
    std::unique_ptr<ClientState> state;
    QNetworkAccessManager nam;
    std::unique_ptr<ApiClient> api;

private:
    bool m_ready = false;
};
