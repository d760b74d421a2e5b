// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity/IdentityRoutes.h"

#include "Auth.h"
#include "Crypto.h"
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "identity/LoginThrottle.h"
#include "identity/ReferenceData.h"
#include "identity/SignInPage.h"
#include "seed/DemoSeed.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Counted from the moment the code is issued. A code made at second 1000 gets `expires_at` 1060;
// `tokenFromCode` still accepts it at 1060 and refuses it from 1061.
constexpr int kCodeLifetimeSecs = 60;
// 2,592,000 seconds. Each rotation writes a new row with the full lifetime, so a client that
// refreshes at least once in 30 days can stay signed in.
constexpr int kRefreshLifetimeSecs = 30 * 24 * 3600;

const QString kClientId = u"ombrelesk-front"_s;
// Compared exactly, so a trailing slash or another case is refused. `redirectWith` appends "?" and
// the parameters, so this URI must not have a query of its own.
const QString kRedirectUri = u"io.ombrel.ombreldesk://oauth/callback"_s;

bool knownClient(const QString &clientId)
{
    return clientId == kClientId;
}

// Takes the client as well as the URI, because a redirect URI is valid only for the client it
// belongs to.
bool allowedRedirect(const QString &clientId, const QString &redirectUri)
{
    return clientId == kClientId && redirectUri == kRedirectUri;
}

// Encodes everything except unreserved characters, so a value cannot end its parameter or add
// another: "a b&c" becomes "a%20b%26c".
QString pct(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// Builds the query by hand from values that `pct` encodes; keys are added as they are and must be
// plain names. An empty state is left out, while other empty values stay as "name=". A code "x"
// with the state "a b" gives "?code=x&state=a%20b".
Response redirectWith(const QString &redirectUri, const QList<std::pair<QString, QString>> &params)
{
    QString query;
    for (const auto &[k, v] : params) {
        if (v.isEmpty() && k == u"state"_s) continue;
        query += (query.isEmpty() ? u""_s : u"&"_s) + k + u'=' + pct(v);
    }
    // The string is already encoded, and `fromEncoded` takes it as such, so the "%" signs are not
    // encoded a second time.
    return Response::redirect(QUrl::fromEncoded((redirectUri + u'?' + query).toUtf8()));
}

// Gives one failure in two forms: `error` and `error_description` for OAuth clients, `success` and
// `message` for callers that read the server's usual envelope. The description serves both.
Response oauthError(int status, const QString &error, const QString &description)
{
    return Response::json({ { u"error"_s, error }, { u"error_description"_s, description },
                              { u"success"_s, false }, { u"message"_s, description } },
        status);
}

struct AuthorizeCheck {
    std::optional<Response> response; // set when the request cannot go on
};

/// Checks an authorisation request; answers an error page for an unknown client or redirect
/// URI (never redirecting there), or a redirect carrying `error` for the other faults.
std::optional<Response> checkAuthorize(const QHash<QString, QString> &p)
{
    const QString clientId = p.value(u"client_id"_s);
    const QString redirectUri = p.value(u"redirect_uri"_s);
    // The client and its redirect URI have to be settled first, because the later faults are
    // reported by redirecting to that URI.
    if (!knownClient(clientId))
        return Response::html(errorPage(u"Sign-in error"_s, u"Unknown client."_s), 400);
    if (!allowedRedirect(clientId, redirectUri))
        return Response::html(
            errorPage(u"Sign-in error"_s, u"The redirect URI is not registered for this client."_s),
            400);
    const QString state = p.value(u"state"_s);
    // Usable only from here on, after the redirect URI has been accepted. The state goes back with
    // the error, so that the client can tell which of its requests failed.
    auto fail = [&](const QString &error, const QString &description) {
        return redirectWith(redirectUri,
            { { u"error"_s, error }, { u"error_description"_s, description },
                { u"state"_s, state } });
    };
    if (p.value(u"response_type"_s) != u"code"_s)
        return fail(u"unsupported_response_type"_s, u"response_type must be code"_s);
    // An absent method is refused too. In PKCE it would mean "plain", where the challenge is the
    // verifier itself.
    if (p.value(u"code_challenge_method"_s) != u"S256"_s)
        return fail(u"invalid_request"_s, u"code_challenge_method must be S256"_s);
    static const QRegularExpression challengeRe(u"^[A-Za-z0-9_-]{43}$"_s);
    // A SHA-256 digest has 32 bytes, which is 43 characters in Base64url without padding. Checking
    // the form here reports a malformed challenge before the user signs in, not when the code is
    // redeemed.
    if (!challengeRe.match(p.value(u"code_challenge"_s)).hasMatch())
        return fail(u"invalid_request"_s, u"code_challenge must be a Base64url SHA-256 digest"_s);
    // OAuth leaves the state optional; this server insists on it and limits its length.
    if (state.isEmpty() || state.size() > 512)
        return fail(u"invalid_request"_s, u"state is required"_s);
    const QStringList scopes = p.value(u"scope"_s).split(u' ', Qt::SkipEmptyParts);
    static const QStringList allowed { u"openid"_s, u"profile"_s, u"email"_s };
    // The order of scopes and extra spaces do not matter. "email openid" passes, "email" alone is
    // refused here, and "openid admin" is refused in the loop below, which names the unknown
    // scope.
    if (!scopes.contains(u"openid"_s))
        return fail(u"invalid_scope"_s, u"scope must include openid"_s);
    for (const QString &s : scopes) {
        if (!allowed.contains(s)) return fail(u"invalid_scope"_s, u"Unknown scope "_s + s);
    }
    return std::nullopt;
}

// Decodes the query the way a form is encoded. "+" becomes a space before the percent escapes are
// resolved, so an escaped plus survives: "a+b%2Bc" gives "a b+c". Asking for the fully encoded
// items makes sure they are decoded only once. If a key is repeated, its last value wins.
QHash<QString, QString> queryFields(const Request &r)
{
    QHash<QString, QString> out;
    for (const auto &[k, v] : r.query.queryItems(QUrl::FullyEncoded)) {
        QString value = v;
        value.replace(u'+', u' ');
        out.insert(
            QUrl::fromPercentEncoding(k.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8()));
    }
    return out;
}

/// Issues an access token and a refresh token in a sign-in session (a new one when
/// `sessionId` is empty).
QJsonObject issueTokens(
    Services &s, const UserRow &user, const QString &clientId, QString sessionId = {})
{
    // Both tokens carry this session id, which is what lets a single `revokeSession` end
    // everything issued from one sign-in.
    if (sessionId.isEmpty()) sessionId = s.auth->startSession(user.id);
    const QString refresh = crypto::randomToken(32);
    // Only the hash is stored, and the token itself exists just in the answer. A token presented
    // later is therefore found by hashing it again in the same way.
    s.db->exec(u"INSERT INTO refresh_tokens(token_hash, user_id, client_id, expires_at, "
               "created_at, session_id) VALUES(?, ?, ?, ?, ?, ?)"_s,
        { crypto::sha256Hex(refresh.toLatin1()), user.id, clientId,
            QDateTime::currentSecsSinceEpoch() + kRefreshLifetimeSecs, isoNow(), sessionId });
    return { { u"access_token"_s, s.auth->issueAccessToken(user, sessionId) },
        { u"refresh_token"_s, refresh }, { u"token_type"_s, u"Bearer"_s },
        { u"expires_in"_s, s.auth->accessTtl() } };
}

// What a caller hands on to `issueTokens`, so that the new pair belongs to the same user, client
// and session. All of it comes from the stored row and not from the request. An empty session id
// makes `issueTokens` start a new session.
struct SpentRefresh {
    UserRow user;
    QString clientId;
    QString sessionId;
};

/// Spends a refresh token (single use). A token that was already spent is a replay: someone
/// holds a copy, so its whole session (every token rotated from the same sign-in, and the
/// access tokens issued in it) is revoked.
std::optional<SpentRefresh> spendRefreshToken(Services &s, const QString &token)
{
    if (token.isEmpty()) return std::nullopt;
    const QString hash = crypto::sha256Hex(token.toLatin1());
    // Reading `revoked` and setting it belong in one transaction, since single use depends on the
    // two going together.
    Transaction tx(*s.db);
    const auto row = s.db->one(
        u"SELECT user_id, client_id, session_id, revoked, expires_at FROM refresh_tokens "
        "WHERE token_hash = ?"_s,
        { hash });
    if (!row) return std::nullopt;
    const QString sessionId = row->value(u"session_id"_s).toString();
    // Suppose token A was exchanged for B and A turns up again. A is marked as revoked, so the
    // session ends, and B is then refused by the session check below. The commit is needed
    // although the caller gets nothing: it makes the revocation last.
    if (row->value(u"revoked"_s).toInt() != 0) {
        s.auth->revokeSession(sessionId);
        tx.commit();
        return std::nullopt;
    }
    // A token is already expired in the second named by `expires_at`, unlike an authorization
    // code, which is still accepted in that second.
    if (row->value(u"expires_at"_s).toLongLong() <= QDateTime::currentSecsSinceEpoch())
        return std::nullopt;
    // Signing out ends the session but marks only the token that was sent. This check stops the
    // other tokens of that session, whose own rows are still unrevoked. A token without a session
    // id skips it.
    if (!sessionId.isEmpty()
        && !s.db->one(u"SELECT 1 FROM sessions WHERE id = ? AND revoked_at IS NULL"_s,
            { sessionId }))
        return std::nullopt;
    s.db->exec(u"UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?"_s, { hash });
    const auto user = s.auth->userById(row->value(u"user_id"_s).toString());
    if (!user) return std::nullopt;
    tx.commit();
    return SpentRefresh { *user, row->value(u"client_id"_s).toString(), sessionId };
}

// Redeems an authorization code in a fixed order: the client and required fields first, then the
// code is looked up and spent, and only then its expiry, its binding to client and redirect URI,
// and the PKCE verifier are checked. Requests refused before the lookup leave the code usable.
Response tokenFromCode(Services &s, const QHash<QString, QString> &f)
{
    const QString clientId = f.value(u"client_id"_s);
    if (!knownClient(clientId)) return oauthError(401, u"invalid_client"_s, u"Unknown client"_s);
    const QString code = f.value(u"code"_s);
    const QString verifier = f.value(u"code_verifier"_s);
    const QString redirectUri = f.value(u"redirect_uri"_s);
    if (code.isEmpty() || verifier.isEmpty() || redirectUri.isEmpty())
        return oauthError(
            400, u"invalid_request"_s, u"code, code_verifier and redirect_uri are required"_s);
    const QString hash = crypto::sha256Hex(code.toLatin1());
    Transaction tx(*s.db);
    const auto row = s.db->one(u"SELECT * FROM oauth_codes WHERE code_hash = ?"_s, { hash });
    // A used code gets the same answer as one that was never issued.
    if (!row || row->value(u"used"_s).toInt() != 0)
        return oauthError(
            400, u"invalid_grant"_s, u"The authorization code is invalid or has been used"_s);
    // A code is spent by any attempt to redeem it, successful or not.
    s.db->exec(u"UPDATE oauth_codes SET used = 1 WHERE code_hash = ?"_s, { hash });
    // Committed ahead of the remaining checks, so that their early returns cannot undo the
    // spending. After one attempt with a wrong verifier, a second one with the right verifier is
    // refused as well.
    tx.commit();
    if (row->value(u"expires_at"_s).toLongLong() < QDateTime::currentSecsSinceEpoch())
        return oauthError(400, u"invalid_grant"_s, u"The authorization code has expired"_s);
    // The redirect URI has to be the one the code was requested with, even though the token
    // request does not redirect anywhere.
    if (row->value(u"client_id"_s).toString() != clientId
        || row->value(u"redirect_uri"_s).toString() != redirectUri)
        return oauthError(
            400, u"invalid_grant"_s, u"The code was issued to another client or redirect URI"_s);
    static const QRegularExpression verifierRe(u"^[A-Za-z0-9._~-]{43,128}$"_s);
    // The challenge stored at sign-in has to equal the Base64url SHA-256 of the verifier sent now,
    // which ties the code to whoever started the sign-in. `checkAuthorize` accepts 43 characters
    // only, so the computed value must be unpadded to match.
    const QByteArray expected = row->value(u"code_challenge"_s).toString().toLatin1();
    const QByteArray actual = crypto::base64Url(crypto::sha256(verifier.toLatin1())).toLatin1();
    // PKCE allows verifiers of 43 to 128 unreserved characters. The pattern also rules out
    // characters that the Latin-1 conversion above would have replaced. The comparison takes
    // constant time, so the response time does not tell how much of the value was right.
    if (!verifierRe.match(verifier).hasMatch() || !crypto::constantTimeEqual(expected, actual))
        return oauthError(400, u"invalid_grant"_s, u"PKCE verification failed"_s);
    const auto user = s.auth->userById(row->value(u"user_id"_s).toString());
    if (!user) return oauthError(400, u"invalid_grant"_s, u"The user no longer exists"_s);
    // No session id is passed, so each redeemed code starts a session of its own.
    QJsonObject tokens = issueTokens(s, *user, clientId);
    // The scope granted is the one stored with the code; the token request cannot widen it.
    tokens.insert(u"scope"_s, row->value(u"scope"_s).toString());
    return Response::json(tokens);
}

/// The sign-in form's CSRF protection (double submit): a random browser id in a cookie, and in
/// the form an HMAC of it under a server key, which a page elsewhere can neither read nor make.
constexpr char kCsrfCookie[] = "ombrel_signin";

// One browser's id and the form token derived from it. Nothing is kept on the server between
// showing the form and receiving it.
struct SignInCsrf {
    QString browserId;
    QString token;
    bool fromCookie = false; // the browser id came with the request
};

// Returns the first cookie of that name, or an empty string. Including "=" in the comparison keeps
// a longer name with the same beginning from matching: from "a=1; ombrel_signin=abc" it takes
// "abc".
QString cookieValue(const Request &r, const QByteArray &name)
{
    for (const QByteArray &part : r.header("cookie").split(';')) {
        const QByteArray item = part.trimmed();
        if (item.startsWith(name + '=')) return QString::fromLatin1(item.mid(name.size() + 1));
    }
    return {};
}

// Computes the token again from the cookie on each request, so the GET that shows the form and the
// POST that receives it agree as long as the cookie and the key stay the same.
SignInCsrf signInCsrf(Services &s, const Request &r)
{
    SignInCsrf c;
    c.browserId = cookieValue(r, kCsrfCookie);
    static const QRegularExpression idRe(u"^[A-Za-z0-9_-]{43}$"_s);
    c.fromCookie = idRe.match(c.browserId).hasMatch();
    // An absent or malformed id is replaced by a new one, and `withCsrfCookie` then has to send
    // it. The 43 characters in the pattern are 32 bytes in unpadded Base64url.
    if (!c.fromCookie) c.browserId = crypto::randomToken(32);
    // The fixed prefix ties the HMAC to the sign-in form, so a value made with the same key over
    // other text does not fit here.
    c.token = crypto::base64Url(crypto::hmacSha256(s.csrfKey, "sign-in:" + c.browserId.toLatin1()));
    return c;
}

// Sends the cookie only when the id is new; the browser already holds it otherwise. Path=/oauth
// covers both the form and its submission, HttpOnly keeps it from scripts, and SameSite=Lax keeps
// the browser from sending it with a form posted from another site. Without an expiry it lasts for
// the browser session.
Response withCsrfCookie(Response response, const SignInCsrf &csrf)
{
    if (!csrf.fromCookie)
        response.setHeader("Set-Cookie",
            QByteArray(kCsrfCookie) + '=' + csrf.browserId.toLatin1()
                + "; Path=/oauth; HttpOnly; SameSite=Lax");
    return response;
}

// The row needs an `is_owner` column beside those of the organization: it describes the user's
// relation to it, not the organization itself. Queries that feed this function have to select it,
// or the user is reported as not being an owner.
QJsonObject orgJson(const Services &s, const QVariantMap &row)
{
    const QString nick = row.value(u"nick_name"_s).toString();
    return { { u"id"_s, row.value(u"id"_s).toString() }, { u"nick_name"_s, nick },
        { u"name"_s, row.value(u"name"_s).toString() }, { u"server_url"_s, s.orgServerUrl(nick) },
        { u"logo_url"_s, row.value(u"logo_url"_s).toString() },
        { u"email"_s, row.value(u"email"_s).toString() },
        { u"is_owner"_s, row.value(u"is_owner"_s).toInt() != 0 } };
}

} // namespace

// A sign-in goes through three routes: GET /oauth/authorize shows the form, POST checks the
// password and redirects with a short-lived code, and /oauth/token exchanges that code for tokens.
// Both refresh routes spend the old token and issue a new pair in the same session, and logout
// ends that session. The handlers keep a reference to `s`, which must outlive the router.
void registerIdentityRoutes(Router &router, Services &s)
{
    router.add("GET", u"/oauth/authorize"_s, [&s](Request &r) -> Response {
        const QHash<QString, QString> p = queryFields(r);
        if (auto bad = checkAuthorize(p)) return *bad;
        const SignInCsrf csrf = signInCsrf(s, r);
        // The authorization parameters are handed to the page because the POST needs them again.
        // `login_hint` fills in the e-mail field, and the empty argument means that there is no
        // error to show.
        return withCsrfCookie(
            Response::html(signInPage(p, p.value(u"login_hint"_s), {}, csrf.token)), csrf);
    });

    router.add("POST", u"/oauth/authorize"_s, [&s](Request &r) -> Response {
        const QHash<QString, QString> p = r.formFields();
        // Checked again because these values now come from the submitted form, which need not
        // match what the GET accepted.
        if (auto bad = checkAuthorize(p)) return *bad;
        // The form must come from a page this browser was given: a page elsewhere cannot
        // sign the user in to an account of its choosing.
        const SignInCsrf csrf = signInCsrf(s, r);
        // Without a valid cookie the id was made up a moment ago, so no form can have been given
        // its token. The 403 page carries a fresh token and, when needed, the cookie, so signing
        // in again from it works. This check comes before the throttle, so a refused form does not
        // count as a failed attempt.
        if (!csrf.fromCookie
            || !crypto::constantTimeEqual(
                csrf.token.toLatin1(), p.value(u"csrf_token"_s).toLatin1()))
            return withCsrfCookie(Response::html(signInPage(p, p.value(u"email"_s).trimmed(),
                                                     u"This sign-in form has expired. Please "
                                                     "sign in again."_s,
                                                     csrf.token),
                                      403),
                csrf);
        const QString email = p.value(u"email"_s).trimmed();
        const QString address = r.peer.toString();
        // Asked before the password is verified, so a blocked attempt costs no hashing and is not
        // tested at all. Zero means that there is nothing to wait for.
        if (const qint64 wait = s.throttle->waitMs(email, address)) {
            // Rounds up, because Retry-After takes whole seconds and rounding down would invite a
            // retry that is still too early: 1 ms gives 1, 1500 ms gives 2, and 2000 ms stays 2.
            const qint64 seconds = (wait + 999) / 1000;
            Response page = Response::html(signInPage(p, email,
                                               u"Too many failed sign-in attempts. Try again "
                                               "in %1 seconds."_s.arg(seconds),
                                               csrf.token),
                429);
            page.setHeader("Retry-After", QByteArray::number(seconds));
            return page;
        }
        const auto row
            = s.db->one(u"SELECT id, password_hash FROM users WHERE email = ?"_s, { email });
        if (!row
            || !crypto::verifyPassword(
                row->value(u"password_hash"_s).toString(), p.value(u"password"_s))) {
            // An unknown address and a wrong password are counted alike and show the same message,
            // so the page does not say which of the two was wrong.
            s.throttle->failed(email, address);
            return Response::html(
                signInPage(p, email, u"Incorrect e-mail or password."_s, csrf.token));
        }
        s.throttle->succeeded(email, address);
        // Signing in within the grace period takes a closed account back.
        s.db->exec(u"UPDATE users SET deleted_at = NULL, purge_after = NULL WHERE id = ?"_s,
            { row->value(u"id"_s) });
        // The plain code travels only in the redirect, and the table gets its hash. Client,
        // redirect URI, challenge and scope are stored with it because `tokenFromCode` checks or
        // returns them later.
        const QString code = crypto::randomToken(32);
        s.db->exec(
            u"INSERT INTO oauth_codes(code_hash, user_id, client_id, redirect_uri, code_challenge, "
            "scope, expires_at) VALUES(?, ?, ?, ?, ?, ?, ?)"_s,
            { crypto::sha256Hex(code.toLatin1()), row->value(u"id"_s), p.value(u"client_id"_s),
                p.value(u"redirect_uri"_s), p.value(u"code_challenge"_s), p.value(u"scope"_s),
                QDateTime::currentSecsSinceEpoch() + kCodeLifetimeSecs });
        // Clears out codes that expired more than an hour ago. The one just inserted expires 60
        // seconds from now and is not affected.
        s.db->exec(u"DELETE FROM oauth_codes WHERE expires_at < ?"_s,
            { QDateTime::currentSecsSinceEpoch() - 3600 });
        // The URI comes from the form, but `checkAuthorize` has already found it equal to the
        // registered one. The state goes back unchanged for the client to compare.
        return redirectWith(p.value(u"redirect_uri"_s),
            { { u"code"_s, code }, { u"state"_s, p.value(u"state"_s) } });
    });

    router.add("POST", u"/oauth/token"_s, [&s](Request &r) -> Response {
        QHash<QString, QString> f;
        // An unreadable form is turned into an OAuth error here, so that clients of this endpoint
        // get the format they expect.
        try {
            f = r.formFields();
        } catch (const ApiError &e) {
            return oauthError(400, u"invalid_request"_s, e.message);
        }
        const QString grant = f.value(u"grant_type"_s);
        if (grant == u"authorization_code"_s) return tokenFromCode(s, f);
        if (grant == u"refresh_token"_s) {
            const auto spent = spendRefreshToken(s, f.value(u"refresh_token"_s));
            // A replayed, expired or unknown token gets the same answer; the caller is not told
            // that a replay has ended the session.
            if (!spent)
                return oauthError(
                    401, u"invalid_grant"_s, u"The refresh token is invalid or has been used"_s);
            // Passing the session id on keeps the rotated tokens in the original session, which
            // the handling of replays and signing out depend on.
            return Response::json(issueTokens(s, spent->user, spent->clientId, spent->sessionId));
        }
        return oauthError(400, u"unsupported_grant_type"_s,
            u"grant_type must be authorization_code or refresh_token"_s);
    });

    router.add("POST", u"/api/auth/refresh"_s, [&s](Request &r) -> Response {
        const QString token = r.formFields().value(u"refresh_token"_s);
        if (token.isEmpty()) throw ApiError { 400, u"refresh_token is required"_s };
        const auto spent = spendRefreshToken(s, token);
        if (!spent)
            return oauthError(
                401, u"invalid_grant"_s, u"The refresh token is invalid or has been used"_s);
        QJsonObject tokens = issueTokens(s, spent->user, spent->clientId, spent->sessionId);
        // The success flag and message sit beside the tokens at the top level, so a caller may
        // read this as an OAuth answer or check it like other API answers.
        tokens.insert(u"success"_s, true);
        tokens.insert(u"message"_s, u"Token refreshed"_s);
        return Response::json(tokens);
    });

    router.add("POST", u"/oauth/logout"_s, [&s](Request &r) -> Response {
        const QHash<QString, QString> f = r.formFields();
        // Signing out ends the whole session: the refresh token given, the tokens rotated from
        // the same sign-in and the access tokens issued in it (also the bearer's, when sent).
        const QString token = f.value(u"refresh_token"_s);
        // Both the refresh token and the bearer token are optional. A request with neither changes
        // nothing and is still answered as signed out, so a client can repeat it.
        if (!token.isEmpty()) {
            const QString hash = crypto::sha256Hex(token.toLatin1());
            // Revoking marks the row without deleting it, so the session id can still be looked up
            // by the same hash afterwards.
            s.db->exec(u"UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?"_s, { hash });
            s.auth->revokeSession(
                s.db->scalar(u"SELECT session_id FROM refresh_tokens WHERE token_hash = ?"_s,
                        { hash })
                    .toString());
        }
        // Covers a client that sends only its access token. When no claims can be read from it,
        // this step is skipped.
        if (const auto claims = s.auth->claims(Auth::bearerToken(r)))
            s.auth->revokeSession(claims->value(u"sid"_s).toString());
        return ok(QJsonValue(), u"Signed out"_s);
    });

    router.add("GET", u"/api/auth/user"_s,
        [&s](Request &r) -> Response { return ok(s.auth->requireUser(r).toJson()); });
    router.add("GET", u"/api/auth/profile"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        QJsonObject profile = user.toJson();
        // The creation time is read separately and added to the user's fields for this route.
        profile.insert(u"created_at"_s,
            s.db->scalar(u"SELECT created_at FROM users WHERE id = ?"_s, { user.id }).toString());
        return ok(profile);
    });
    router.add("GET", u"/api/auth/session"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        const auto claims = s.auth->claims(Auth::bearerToken(r));
        return ok(QJsonObject {
            { u"user"_s, user.toJson() }, { u"expires_at"_s, claims->value(u"exp"_s) } });
    });

    router.add("GET", u"/api/organization/app/{app}"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        // The server answers for the one application in its options; the case of the id in the
        // path does not matter.
        if (r.param(u"app"_s).compare(s.options.appId, Qt::CaseInsensitive) != 0)
            throw ApiError { 404, u"Unknown application"_s };
        QJsonArray list;
        // The join limits the list to organizations in which the user is an agent, and also
        // supplies the `is_owner` that `orgJson` reads.
        for (const QVariantMap &row : s.db->all(
                 u"SELECT o.*, a.is_owner FROM organizations o JOIN agents a ON a.org_id = o.id "
                 "WHERE a.user_id = ? ORDER BY o.created_at, o.nick_name"_s,
                 { user.id }))
            list.append(orgJson(s, row));
        return ok(list);
    });

    router.add("POST", u"/api/organization/create"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        const QJsonObject body = r.jsonObject();
        // Faults are collected so that the form can mark all its fields at once. A value of the
        // wrong type reads as an empty string and shows up as a fault of its field.
        FieldErrors errors;
        const QString appId = body.value(u"app_id"_s).toString();
        const QString name = body.value(u"name"_s).toString().trimmed();
        const QString nick = body.value(u"nick_name"_s).toString().trimmed();
        const QString email = body.value(u"email"_s).toString().trimmed();
        const QString phone = body.value(u"phone_number"_s).toString().trimmed();
        const QJsonObject address = body.value(u"address"_s).toObject();
        if (appId.compare(s.options.appId, Qt::CaseInsensitive) != 0)
            errors.add(u"app_id"_s, u"Unknown application"_s);
        if (name.size() < 4 || name.size() > 50)
            errors.add(u"name"_s, u"Organization name must be 4 to 50 characters"_s);
        static const QRegularExpression nickRe(u"^[A-Za-z0-9][A-Za-z0-9_-]{3,19}$"_s);
        // One leading letter or digit plus 3 to 19 further characters makes 4 to 20. "api" is
        // reserved in any case and reported as taken. The database is asked only about well-formed
        // names.
        if (!nickRe.match(nick).hasMatch())
            errors.add(u"nick_name"_s, u"Nick name must be 4 to 20 letters, digits, '-' or '_'"_s);
        else if (nick.compare(u"api"_s, Qt::CaseInsensitive) == 0
            || s.db->one(u"SELECT 1 FROM organizations WHERE nick_name = ?"_s, { nick }))
            errors.add(u"nick_name"_s, u"This nick name is already taken"_s);
        static const QRegularExpression emailRe(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
        if (!emailRe.match(email).hasMatch())
            errors.add(u"email"_s, u"Enter a valid e-mail address"_s);
        static const QRegularExpression phoneRe(u"^\\+?[0-9 ]{4,20}$"_s);
        // Spaces count towards the 4 to 20 characters, and a leading "+" does not. "+33 612345678"
        // passes.
        if (!phoneRe.match(phone).hasMatch())
            errors.add(u"phone_number"_s, u"Enter a valid phone number"_s);
        // Converted through QVariant so that a numeric country id is accepted like a string.
        if (!reference::country(address.value(u"country_id"_s).toVariant().toString()))
            errors.add(u"address.country_id"_s, u"Choose a country"_s);
        const auto addressType
            = reference::attributeType(address.value(u"attribute_id"_s).toString());
        // The attribute has to exist and be of type 2; an attribute of another type is refused
        // just like an unknown one.
        if (!addressType || addressType->value(u"type"_s).toInt() != 2)
            errors.add(u"address.attribute_id"_s, u"Choose an address type"_s);
        // Nothing may be created before this point: it throws if a fault was collected, so the
        // values passed on below have met the checks above.
        errors.throwIfAny(u"Please correct the highlighted fields"_s);
        const QString id = seed::createOrganization(s, user, nick, name, email, phone, address);
        // Reads the new row back for the answer. The literal 1 supplies the `is_owner` column that
        // `orgJson` needs, since the creator is the owner.
        const auto row
            = s.db->one(u"SELECT o.*, 1 AS is_owner FROM organizations o WHERE id = ?"_s, { id });
        return created(orgJson(s, *row), u"Organization created"_s);
    },
        { BodyRule::kDefaultMaxBytes, [&s](const Request &head) { s.auth->requireUser(head); } });

    router.add("GET", u"/api/country"_s, [](Request &) { return ok(reference::countries()); });
    router.add("GET", u"/api/country/address_phone_filter"_s,
        [](Request &) { return ok(reference::countries()); });
    router.add("GET", u"/api/country/validate_phone"_s, [](Request &r) -> Response {
        // Without a number to check: the countries with their dial prefixes and digit counts.
        if (!r.hasQuery(u"country_id"_s) && !r.hasQuery(u"phone_number"_s))
            return ok(reference::countries());
        const auto country = reference::country(r.queryValue(u"country_id"_s));
        if (!country)
            throw ApiError { 422, u"Unknown country"_s,
                QJsonObject {
                    { u"fields"_s, QJsonObject { { u"country_id"_s, u"Unknown country"_s } } } } };
        QString digits = r.queryValue(u"phone_number"_s);
        digits.remove(QRegularExpression(u"[^0-9]"_s));
        // Drops the sign in front of the dial prefix, because the number has just been reduced to
        // digits and could not match it otherwise.
        const QString code = country->value(u"phone_number_code"_s).toString().mid(1);
        // The prefix is removed only when the number is too long to be national. With code +33 and
        // 9 digits, "+33 6 12 34 56 78" has 11 digits and becomes 612345678, while "331234567"
        // already has 9 and is kept, since a national number may begin with the same digits.
        if (digits.startsWith(code)
            && digits.size() > country->value(u"phone_digit_count"_s).toInt())
            digits = digits.mid(code.size());
        const int expected = country->value(u"phone_digit_count"_s).toInt();
        const bool valid = digits.size() == expected;
        // A number of the wrong length is still a successful answer, with both flags false and the
        // digits as they were understood. `formatted_number` is added only for a valid one.
        QJsonObject data { { u"valid"_s, valid }, { u"is_valid"_s, valid },
            { u"expected_digits"_s, expected }, { u"national_number"_s, digits } };
        if (valid)
            data.insert(u"formatted_number"_s,
                country->value(u"phone_number_code"_s).toString() + u' ' + digits);
        return ok(data,
            valid ? u"Valid phone number"_s : u"Phone number must have %1 digits"_s.arg(expected));
    });
    router.add("GET", u"/api/attribute/type"_s, [](Request &r) -> Response {
        // Stays true when no type is given, because nothing is parsed then and -1 stands for all
        // types. Text such as "abc" makes `toInt` clear it, which tells it apart from a real 0.
        bool okay = true;
        // No type: every type.
        const int type
            = r.queryValue(u"type"_s).isEmpty() ? -1 : r.queryValue(u"type"_s).toInt(&okay);
        if (!okay || type < -1 || type > 5)
            throw ApiError { 400, u"type must be a whole number from 0 to 5"_s };
        return ok(reference::attributeTypes(type));
    });
}

} // namespace ombrel::devserver
