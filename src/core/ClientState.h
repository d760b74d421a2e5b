// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Records.h"

#include <QObject>

#include <optional>

class KeyValueStore;
class Router;

/// The session's own state in the stores: tokens, organisation records and
/// the keys every area shares. The token keys go to the secret store, the
/// rest to the persisted store.
class ClientState : public QObject {
    Q_OBJECT
public:
    struct Tokens {
        QString access;
        QString refresh;
    };

    ClientState(KeyValueStore &persisted, KeyValueStore &secrets, Router &router,
        QObject *parent = nullptr);

    KeyValueStore &persisted() { return m_persisted; }
    const KeyValueStore &persisted() const { return m_persisted; }
    KeyValueStore &secrets() { return m_secrets; }
    Router &router() { return m_router; }

    /// The token store has answered: until then a stored session may not be
    /// visible yet, and nobody should decide between signed in and signed out.
    bool isReady() const;

    /// Both tokens, only when both are present and non-empty.
    std::optional<Tokens> readTokens() const;
    QString accessToken() const; // empty when absent
    QString refreshToken() const;
    /// Writes both; false when the store could not write them.
    bool storeTokens(const QString &access, const QString &refresh);

    QString appAccessToken() const;
    bool storeAppAccessToken(const QString &token);
    void removeAppAccessToken();

    /// The organisation token if stored and not for another organisation than
    /// the current one, else the user access token, else empty.
    QString orgTokenForRequest() const;

    /// Removes access_token, refresh_token, app_access_token and user. Leaves
    /// organisation records, push_device, flow records, language and theme.
    void clearSession();

    std::optional<Organisation> organisation(const QString &nickname) const;
    /// Writes "<nick_name>_organization"; false when the store could not.
    bool saveOrganisation(const QJsonObject &record);
    std::optional<Organisation> findOrganisationById(const QString &id) const;

    QString currentNickname() const;
    QString currentOrganisationId() const;
    /// The organisation shown last (its id, kept across restarts and
    /// sign-outs); empty when none was.
    QString lastOrganisationId() const;

    static QString organisationKey(const QString &nickname);

Q_SIGNALS:
    void tokensChanged();
    void sessionCleared();
    void readyChanged();

private:
    void rememberCurrentOrganisation();

    KeyValueStore &m_persisted;
    KeyValueStore &m_secrets;
    Router &m_router;
};

/// Keys of the stores, in one place.
namespace StoreKeys {
inline constexpr auto AccessToken = "access_token";
inline constexpr auto RefreshToken = "refresh_token";
inline constexpr auto AppAccessToken = "app_access_token";
inline constexpr auto User = "user";
inline constexpr auto PushDevice = "push_device";
inline constexpr auto OAuthFlowPrefix = "oauth:flow:";
inline constexpr auto AppLanguage = "app_language";
inline constexpr auto Language = "language";
inline constexpr auto OrganisationSuffix = "_organization";
/// The id of the organisation whose screens were shown last.
inline constexpr auto LastOrganisation = "last_organization_id"; // not "*_organization": that is a record
inline constexpr auto UpdateDismissed = "desk:update-dismissed"; // session store
/// The composer drafts of every ticket: { organisation id: { ticket id: { mode: draft } } }.
inline constexpr auto ComposerDrafts = "composer_drafts";
} // namespace StoreKeys
