// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServiceHarness.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

// Builds a client in dependency order, from the two fake servers through the stores and the client
// state to the API client, and tears it down in reverse, since later objects are built on earlier
// ones. The constructor carries on when a server or the temporary folder fails, so check isReady()
// before use.
ServiceHarness::ServiceHarness(int transferTimeoutMs)
{
    const bool listening = identity.start() && org.start();
    persisted = std::make_unique<PersistedStore>(dir.path() + u"/state.json"_s);
    secrets = std::make_unique<SecretStore>(*persisted);
    // Waits, so that opening the secret store has finished before the client state is built on it.
    QCoro::waitFor(secrets->open(false));
    state = std::make_unique<ClientState>(*persisted, *secrets, router);
    api = std::make_unique<ApiClient>(
        nam, *state, ApiClient::Settings { identity.baseUrl(), transferTimeoutMs });
    m_ready = listening && dir.isValid();
}

ServiceHarness::~ServiceHarness()
{
    api.reset();
    state.reset();
    secrets.reset();
    persisted.reset();
}

void ServiceHarness::addOrganisation(
    const QString &nickname, const QString &id, const QString &serverUrl)
{
    state->saveOrganisation(QJsonObject {
        { u"id"_s, id },
        { u"nick_name"_s, nickname },
        { u"name"_s, nickname.toUpper() },
        { u"server_url"_s, serverUrl.isEmpty() ? org.baseUrl() : serverUrl },
        { u"logo_url"_s, QString() },
    });
}

void ServiceHarness::signIn(const QString &access, const QString &refresh)
{
    state->storeTokens(access, refresh);
}

QString ServiceHarness::accessToken(QStringView label)
{
    // The same label gives the same token, so tests can compare tokens by value.
    return FakeService::jwt({ { u"sub"_s, u"user-1"_s }, { u"label"_s, label.toString() } });
}

QString ServiceHarness::orgToken(const QString &organisationId, QStringView label)
{
    return FakeService::jwt({ { u"sub"_s, u"user-1"_s }, { u"org_id"_s, organisationId },
        { u"label"_s, label.toString() } });
}
