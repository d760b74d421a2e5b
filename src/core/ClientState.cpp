// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ClientState.h"

#include "core/KeyValueStore.h"
#include "core/Router.h"
#include "core/TokenClaims.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Keeps the session's tokens in the secret store and its organisation records in the persisted
// store, and answers questions that need both. The current organisation is not held here: each
// call looks it up from the router's nickname and the saved record, so its id is empty until that
// record exists. Signals from the stores and the router drive the rest: token changes are passed
// on, and a new route or record updates the last organisation id.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}
} // namespace

ClientState::ClientState(
    KeyValueStore &persisted, KeyValueStore &secrets, Router &router, QObject *parent)
    : QObject(parent)
    , m_persisted(persisted)
    , m_secrets(secrets)
    , m_router(router)
{
    connect(&m_secrets, &KeyValueStore::changed, this, [this](const QString &k) {
        // The app access token is not in this test, so storing or removing it does not emit
        // tokensChanged.
        if (k == key(StoreKeys::AccessToken) || k == key(StoreKeys::RefreshToken))
            Q_EMIT tokensChanged();
    });
    connect(&m_secrets, &KeyValueStore::readyChanged, this, &ClientState::readyChanged);
    // Whichever way an organisation's screens are reached (sign-in, landing
    // page, switcher, creation), the one on screen is the one used last.
    connect(&m_router, &Router::changed, this, &ClientState::rememberCurrentOrganisation);
    // A record can be saved after its route is already shown, and the id resolves only then.
    // Writing the last id emits changed again, but "last_organization_id" lacks the suffix, so
    // this does not loop.
    connect(&m_persisted, &KeyValueStore::changed, this, [this](const QString &k) {
        if (k.endsWith(key(StoreKeys::OrganisationSuffix))) rememberCurrentOrganisation();
    });
}

void ClientState::rememberCurrentOrganisation()
{
    const QString id = currentOrganisationId();
    // With no current organisation the earlier id stays, so leaving its screens does not forget
    // it.
    if (!id.isEmpty()) m_persisted.setValue(key(StoreKeys::LastOrganisation), id);
}

QString ClientState::lastOrganisationId() const
{
    return m_persisted.text(key(StoreKeys::LastOrganisation));
}

bool ClientState::isReady() const
{
    return m_secrets.isReady() && m_persisted.isReady();
}

QString ClientState::organisationKey(const QString &nickname)
{
    return nickname + key(StoreKeys::OrganisationSuffix);
}

std::optional<ClientState::Tokens> ClientState::readTokens() const
{
    const QString access = accessToken();
    const QString refresh = refreshToken();
    if (access.isEmpty() || refresh.isEmpty()) return std::nullopt;
    return Tokens { access, refresh };
}

QString ClientState::accessToken() const
{
    return m_secrets.text(key(StoreKeys::AccessToken));
}

QString ClientState::refreshToken() const
{
    return m_secrets.text(key(StoreKeys::RefreshToken));
}

bool ClientState::storeTokens(const QString &access, const QString &refresh)
{
    // The access token goes first; when that write fails, the refresh token is not attempted.
    return m_secrets.setValue(key(StoreKeys::AccessToken), access)
        && m_secrets.setValue(key(StoreKeys::RefreshToken), refresh);
}

QString ClientState::appAccessToken() const
{
    return m_secrets.text(key(StoreKeys::AppAccessToken));
}

bool ClientState::storeAppAccessToken(const QString &token)
{
    return m_secrets.setValue(key(StoreKeys::AppAccessToken), token);
}

void ClientState::removeAppAccessToken()
{
    m_secrets.remove(key(StoreKeys::AppAccessToken));
}

QString ClientState::orgTokenForRequest() const
{
    const QString org = appAccessToken();
    if (!org.isEmpty() && !TokenClaims::mismatches(org, currentOrganisationId())) return org;
    return accessToken();
}

void ClientState::clearSession()
{
    m_secrets.remove(key(StoreKeys::AccessToken));
    m_secrets.remove(key(StoreKeys::RefreshToken));
    m_secrets.remove(key(StoreKeys::AppAccessToken));
    m_persisted.remove(key(StoreKeys::User));
    // Emitted after the four removals; tokensChanged may already have fired during them.
    Q_EMIT sessionCleared();
}

std::optional<Organisation> ClientState::organisation(const QString &nickname) const
{
    if (nickname.isEmpty()) return std::nullopt;
    const auto record = m_persisted.jsonObject(organisationKey(nickname));
    if (!record) return std::nullopt;
    return Organisation::fromJson(*record);
}

bool ClientState::saveOrganisation(const QJsonObject &record)
{
    const Organisation org = Organisation::fromJson(record);
    // Without a nickname the key would be the bare suffix, shared by all such records.
    if (org.nickName.isEmpty()) return false;
    // The record is stored as received, so fields that Organisation does not read are kept too.
    return m_persisted.setJson(organisationKey(org.nickName), record);
}

std::optional<Organisation> ClientState::findOrganisationById(const QString &id) const
{
    if (id.isEmpty()) return std::nullopt;
    const QString suffix = key(StoreKeys::OrganisationSuffix);
    for (const QString &k : m_persisted.keys()) {
        // Records are keyed by nickname, so finding an id means parsing them one by one; the
        // suffix skips all other keys.
        if (!k.endsWith(suffix)) continue;
        if (const auto record = m_persisted.jsonObject(k)) {
            const Organisation org = Organisation::fromJson(*record);
            if (org.id == id) return org;
        }
    }
    return std::nullopt;
}

QString ClientState::currentNickname() const
{
    return m_router.currentNickname();
}

QString ClientState::currentOrganisationId() const
{
    const auto org = organisation(currentNickname());
    return org ? org->id : QString();
}
