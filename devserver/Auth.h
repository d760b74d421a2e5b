// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace ombrel::devserver {

class Database;

struct UserRow {
    QString id;
    QString email;
    QString username;
    QString firstName;
    QString lastName;
    QString avatarUrl;
    QString phoneNumber;
    QString phoneCountryId;

    QString displayName() const;
    QJsonObject toJson() const;
};

/// Who is calling an organisation endpoint, resolved once per request.
struct OrgContext {
    QString orgId;
    QString nick;
    QString orgName;
    UserRow user;
    QString agentId;
    QString roleId;
    bool isOwner = false;
    QString sessionId; // the sign-in session the token belongs to; empty for session-less tokens
};

/// Issues and checks tokens and resolves the caller of every protected route.
class Auth {
public:
    Auth(Database &db, QByteArray jwtKey, int accessTtlSecs, QString issuer);

    /// Tokens carry the sign-in session (`sid`) they were issued in, when there is one; once
    /// that session is revoked they are refused although their signature still holds.
    QString issueAccessToken(const UserRow &user, const QString &sessionId = {}) const;
    QString issueOrgToken(
        const UserRow &user, const QString &orgId, const QString &sessionId = {}) const;
    /// The claims of a token with a valid signature, not expired and not of a revoked session.
    std::optional<QJsonObject> claims(const QString &token) const;

    /// Starts a sign-in session (one family of rotated refresh tokens) and returns its id.
    QString startSession(const QString &userId) const;
    /// Revokes a session: its refresh tokens and the access tokens issued in it stop working.
    void revokeSession(const QString &sessionId) const;
    int accessTtl() const { return m_ttl; }

    std::optional<UserRow> userById(const QString &id) const;
    std::optional<UserRow> userByEmail(const QString &email) const;

    /// Identity endpoints: a valid user access token (organisation tokens are refused). 401
    /// otherwise.
    UserRow requireUser(const Request &request) const;

    /// The one check in front of every organisation route: the organisation named by the
    /// path's {nick} exists (404), the bearer token (or the given one, for WebSockets) is valid
    /// (401), an organisation token belongs to this organisation (403), `organization_id` in
    /// the query and {org} in the path name this organisation (400/404), and the user is a
    /// member (403).
    OrgContext requireMember(const Request &request, const QString &explicitToken = {}) const;

    /// 403 unless the member owns the organisation or its role grants resource/action.
    void requirePermission(
        const OrgContext &ctx, const QString &resource, const QString &action) const;
    bool hasPermission(const OrgContext &ctx, const QString &resource, const QString &action) const;

    static QString bearerToken(const Request &request);

private:
    Database &m_db;
    QByteArray m_key;
    int m_ttl;
    QString m_issuer;
};

UserRow userFromRow(const QVariantMap &row);

} // namespace ombrel::devserver
