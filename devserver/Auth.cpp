// SPDX-License-Identifier: GPL-3.0-or-later
#include "Auth.h"

#include "Crypto.h"
#include "Database.h"
#include "Time.h"

#include <QDateTime>
#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Issues and checks the tokens of the dev server and turns a request into a user or an
// organisation member. Tokens are signed with one key and may name a session; claims() verifies
// them and looks that session up, so revoking it ends its tokens before they expire. The require
// methods build on this, load the current user from the database and throw an ApiError with the
// HTTP status on failure. Permission checks need the context that requireMember() fills. The
// method here joins the names and falls back to the username if both are blank.
QString UserRow::displayName() const
{
    const QString name = (firstName + u' ' + lastName).trimmed();
    return name.isEmpty() ? username : name;
}

// The single stored address and number are also offered as lists with one primary entry. Without a
// phone number that list is empty, rather than holding a blank entry.
QJsonObject UserRow::toJson() const
{
    return { { u"id"_s, id }, { u"first_name"_s, firstName }, { u"last_name"_s, lastName },
        { u"username"_s, username }, { u"email"_s, email }, { u"avatar_url"_s, avatarUrl },
        { u"phone_number"_s, phoneNumber }, { u"name"_s, displayName() },
        { u"emails"_s, QJsonArray { QJsonObject { { u"email"_s, email }, { u"is_primary"_s, true } } } },
        { u"phone_numbers"_s,
            phoneNumber.isEmpty() ? QJsonArray()
                                  : QJsonArray { QJsonObject { { u"number"_s, phoneNumber },
                                      { u"country_id"_s, phoneCountryId },
                                      { u"is_primary"_s, true } } } } };
}

// A column missing from the row gives an empty string, not an error, so queries feeding this
// should select all the user columns.
UserRow userFromRow(const QVariantMap &row)
{
    UserRow u;
    u.id = row.value(u"id"_s).toString();
    u.email = row.value(u"email"_s).toString();
    u.username = row.value(u"username"_s).toString();
    u.firstName = row.value(u"first_name"_s).toString();
    u.lastName = row.value(u"last_name"_s).toString();
    u.avatarUrl = row.value(u"avatar_url"_s).toString();
    u.phoneNumber = row.value(u"phone_number"_s).toString();
    u.phoneCountryId = row.value(u"phone_country_id"_s).toString();
    return u;
}

Auth::Auth(Database &db, QByteArray jwtKey, int accessTtlSecs, QString issuer)
    : m_db(db)
    , m_key(std::move(jwtKey))
    , m_ttl(accessTtlSecs)
    , m_issuer(std::move(issuer))
{ }

// Claims common to both token types; the caller adds typ. Times are in seconds: issued at 1,000
// with a ttl of 900, a token expires at 1,900. The random jti keeps two tokens issued in the same
// second apart.
static QJsonObject baseClaims(const UserRow &user, int ttl, const QString &issuer)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return { { u"iss"_s, issuer }, { u"sub"_s, user.id }, { u"user_id"_s, user.id },
        { u"username"_s, user.username }, { u"name"_s, user.displayName() },
        { u"email"_s, user.email }, { u"iat"_s, now }, { u"exp"_s, now + ttl },
        { u"jti"_s, crypto::randomToken(12) } };
}

// Not tied to an organisation. Without a session id no sid is written, and revokeSession() then
// has no hold on the token.
QString Auth::issueAccessToken(const UserRow &user, const QString &sessionId) const
{
    QJsonObject c = baseClaims(user, m_ttl, m_issuer);
    c.insert(u"typ"_s, u"access"_s);
    if (!sessionId.isEmpty()) c.insert(u"sid"_s, sessionId);
    return crypto::signJwt(c, m_key);
}

// Bound to one organisation through org_id, which requireMember() compares; requireUser() refuses
// this type.
QString Auth::issueOrgToken(
    const UserRow &user, const QString &orgId, const QString &sessionId) const
{
    QJsonObject c = baseClaims(user, m_ttl, m_issuer);
    c.insert(u"typ"_s, u"org"_s);
    c.insert(u"org_id"_s, orgId);
    if (!sessionId.isEmpty()) c.insert(u"sid"_s, sessionId);
    return crypto::signJwt(c, m_key);
}

std::optional<QJsonObject> Auth::claims(const QString &token) const
{
    auto c = crypto::verifyJwt(token, m_key, QDateTime::currentSecsSinceEpoch());
    if (!c) return std::nullopt;
    // A token without sid passes on its verification alone. One that carries sid needs a session
    // that exists and is not revoked, and an empty sid is refused rather than treated as absent.
    if (c->contains(u"sid"_s)) {
        const QString sid = c->value(u"sid"_s).toString();
        if (sid.isEmpty()
            || !m_db.one(u"SELECT 1 FROM sessions WHERE id = ? AND revoked_at IS NULL"_s, { sid }))
            return std::nullopt;
    }
    return c;
}

QString Auth::startSession(const QString &userId) const
{
    const QString id = newId();
    m_db.exec(u"INSERT INTO sessions(id, user_id, created_at) VALUES(?, ?, ?)"_s,
        { id, userId, isoNow() });
    return id;
}

void Auth::revokeSession(const QString &sessionId) const
{
    if (sessionId.isEmpty()) return;
    // The session and its refresh tokens change in one transaction, so that a revoked session is
    // not left with usable refresh tokens. Repeating the call keeps the first revocation time.
    Transaction tx(m_db);
    m_db.exec(u"UPDATE sessions SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL"_s,
        { isoNow(), sessionId });
    m_db.exec(u"UPDATE refresh_tokens SET revoked = 1 WHERE session_id = ?"_s, { sessionId });
    tx.commit();
}

std::optional<UserRow> Auth::userById(const QString &id) const
{
    const auto row = m_db.one(u"SELECT * FROM users WHERE id = ?"_s, { id });
    if (!row) return std::nullopt;
    return userFromRow(*row);
}

std::optional<UserRow> Auth::userByEmail(const QString &email) const
{
    // Spaces around the address are dropped, but its letter case is passed on as given.
    const auto row = m_db.one(u"SELECT * FROM users WHERE email = ?"_s, { email.trimmed() });
    if (!row) return std::nullopt;
    return userFromRow(*row);
}

QString Auth::bearerToken(const Request &request)
{
    const QByteArray h = request.header("authorization").trimmed();
    // 7 is the length of the scheme with its space, matched in any case: "BEARER abc" gives abc.
    // Another scheme, or the word with no token after it, gives an empty string.
    if (h.size() > 7 && h.left(7).toLower() == "bearer ")
        return QString::fromLatin1(h.mid(7).trimmed());
    return {};
}

UserRow Auth::requireUser(const Request &request) const
{
    const QString token = bearerToken(request);
    if (token.isEmpty()) throw ApiError { 401, u"Authentication required"_s };
    const auto c = claims(token);
    if (!c || c->value(u"typ"_s).toString() != u"access"_s)
        throw ApiError { 401, u"Invalid or expired token"_s };
    // Read afresh from the database, so a valid token of a user who no longer exists is refused,
    // and changed names show at once.
    const auto user = userById(c->value(u"user_id"_s).toString());
    if (!user) throw ApiError { 401, u"Invalid or expired token"_s };
    return *user;
}

// The organisation in the path is resolved first, so an unknown one answers 404 even without a
// token. An explicit token takes precedence over the Authorization header.
OrgContext Auth::requireMember(const Request &request, const QString &explicitToken) const
{
    const auto org
        = m_db.one(u"SELECT id, nick_name, name FROM organizations WHERE nick_name = ?"_s,
            { request.param(u"nick"_s) });
    if (!org) throw ApiError { 404, u"Organization not found"_s };
    OrgContext ctx;
    ctx.orgId = org->value(u"id"_s).toString();
    ctx.nick = org->value(u"nick_name"_s).toString();
    ctx.orgName = org->value(u"name"_s).toString();

    const QString token = explicitToken.isEmpty() ? bearerToken(request) : explicitToken;
    if (token.isEmpty()) throw ApiError { 401, u"Authentication required"_s };
    const auto c = claims(token);
    if (!c) throw ApiError { 401, u"Invalid or expired token"_s };
    const QString type = c->value(u"typ"_s).toString();
    // An org token must name this very organisation. An access token passes here for any
    // organisation and is held back by the membership lookup below.
    if (type == u"org"_s) {
        if (c->value(u"org_id"_s).toString().compare(ctx.orgId, Qt::CaseInsensitive) != 0)
            throw ApiError { 403, u"This token belongs to another organization"_s };
    } else if (type != u"access"_s) {
        throw ApiError { 401, u"Invalid or expired token"_s };
    }
    const auto user = userById(c->value(u"user_id"_s).toString());
    if (!user) throw ApiError { 401, u"Invalid or expired token"_s };
    ctx.user = *user;
    ctx.sessionId = c->value(u"sid"_s).toString();

    // The query may repeat the organisation's id, but it must agree with the path; leaving it out
    // is fine.
    const QString queryOrg = request.queryValue(u"organization_id"_s).trimmed();
    if (!queryOrg.isEmpty() && queryOrg.compare(ctx.orgId, Qt::CaseInsensitive) != 0)
        throw ApiError { 400, u"organization_id does not name this organization"_s };
    if (request.params.contains(u"org"_s)
        && request.param(u"org"_s).compare(ctx.orgId, Qt::CaseInsensitive) != 0)
        throw ApiError { 404, u"Organization not found"_s };

    // Membership is an agent row for this user in this organisation. Role and ownership come from
    // that row and not from the token, so changes apply from the next request.
    const auto agent
        = m_db.one(u"SELECT id, role_id, is_owner FROM agents WHERE org_id = ? AND user_id = ?"_s,
            { ctx.orgId, ctx.user.id });
    if (!agent) throw ApiError { 403, u"You are not a member of this organization"_s };
    ctx.agentId = agent->value(u"id"_s).toString();
    ctx.roleId = agent->value(u"role_id"_s).toString();
    ctx.isOwner = agent->value(u"is_owner"_s).toInt() != 0;
    return ctx;
}

bool Auth::hasPermission(
    const OrgContext &ctx, const QString &resource, const QString &action) const
{
    // Owners pass without a lookup. For others the role must hold a permission with exactly this
    // resource and action.
    if (ctx.isOwner) return true;
    return m_db.scalar(u"SELECT COUNT(*) FROM role_permissions rp JOIN permissions p ON p.id = "
                       u"rp.permission_id "
                       "WHERE rp.role_id = ? AND p.resource = ? AND p.action = ?"_s,
                   { ctx.roleId, resource, action })
               .toInt()
        > 0;
}

void Auth::requirePermission(
    const OrgContext &ctx, const QString &resource, const QString &action) const
{
    if (!hasPermission(ctx, resource, action))
        throw ApiError { 403, u"You do not have permission to do this"_s };
}

} // namespace ombrel::devserver
