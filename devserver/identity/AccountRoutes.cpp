// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity/AccountRoutes.h"

#include "Auth.h"
#include "Crypto.h"
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "identity/ReferenceData.h"
#include "storage/Multipart.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// 5 MiB, or 5,242,880 bytes, counted on the picture alone. The upload route allows a slightly
// larger body to make room for the multipart framing.
constexpr qint64 kMaxAvatarBytes = 5 * 1024 * 1024;
// Added to the closing time to give `purge_after`. Signing in at /oauth/authorize clears that date
// again, so it is the length of the grace period.
constexpr int kPurgeAfterDays = 30;

/// A text field of a JSON body: absent is empty, anything but a string is refused.
QString text(const QJsonObject &body, const QString &name)
{
    // An absent key and an explicit null both become an empty string, and the caller decides
    // whether empty is acceptable. A value such as 5 is refused here with the field's name, so it
    // cannot pass as an empty text.
    const QJsonValue v = body.value(name);
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isString())
        throw ApiError { 422, name + u" must be a string"_s,
            QJsonObject { { u"fields"_s, QJsonObject { { name, u"Must be a string"_s } } } } };
    return v.toString();
}

// Returns the message for the first rule broken, or an empty string when the password is
// acceptable. Length is counted in UTF-16 units and the letter and digit classes are ASCII, so "É"
// does not count as uppercase. For example, "abcdefg1" passes the length check with 8 characters
// and is then refused for lacking an uppercase letter.
QString passwordProblem(const QString &password)
{
    if (password.size() < 8 || password.size() > 100)
        return u"Password must be between 8 and 100 characters"_s;
    if (!password.contains(QRegularExpression(u"[A-Z]"_s)))
        return u"Password must contain at least one uppercase letter"_s;
    if (!password.contains(QRegularExpression(u"[a-z]"_s)))
        return u"Password must contain at least one lowercase letter"_s;
    if (!password.contains(QRegularExpression(u"[0-9]"_s)))
        return u"Password must contain at least one digit"_s;
    return {};
}

// Reads the stored hash for each check. An empty hash refuses every password before
// `verifyPassword` is reached.
bool passwordMatches(Services &s, const QString &userId, const QString &password)
{
    const QString hash
        = s.db->scalar(u"SELECT password_hash FROM users WHERE id = ?"_s, { userId }).toString();
    return !hash.isEmpty() && crypto::verifyPassword(hash, password);
}

/// The picture's own type from its first bytes; empty for anything but PNG and JPEG.
QByteArray sniffImage(const QByteArray &data)
{
    // The result is stored with the picture and later sent as its content type, so what the client
    // declared for the part plays no role. PNG has a fixed signature of eight bytes; JPEG files
    // start with FF D8 FF.
    if (data.startsWith("\x89PNG\r\n\x1a\n")) return "image/png";
    if (data.startsWith("\xff\xd8\xff")) return "image/jpeg";
    return {};
}

// Reads the row again, so that an answer sent after an UPDATE shows the new values and not those
// of the `UserRow` loaded before it. The id must belong to an existing user, because the result is
// dereferenced directly; callers pass the id they got from `requireUser`.
QJsonObject currentUser(Services &s, const QString &id)
{
    return s.auth->userById(id)->toJson();
}

} // namespace

// The handlers keep a reference to `s`, which must therefore outlive the router. Except for the
// public picture route, each one starts with `requireUser` and puts that user's id into its SQL,
// so a request cannot name another account to change. Refusals come before the first write, which
// means a refused request leaves the account as it was.
void registerAccountRoutes(Router &router, Services &s)
{
    router.add("PUT", u"/api/auth/profile"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        const QJsonObject body = r.jsonObject();
        const QString first = text(body, u"first_name"_s).trimmed();
        const QString last = text(body, u"last_name"_s).trimmed();
        const QString username = text(body, u"username"_s).trimmed();
        // Goes through QVariant instead of `text()`, so that the id may arrive as a JSON number or
        // as a string: 33 and "33" both give "33".
        const QString countryId = body.value(u"country_id"_s).toVariant().toString().trimmed();
        const QString phone = text(body, u"phone"_s).trimmed();
        // Lengths are measured after trimming, so a name made of spaces is refused. An absent name
        // reads as empty and is refused too: the client has to send both names even when it
        // changes only one.
        if (first.isEmpty() || first.size() > 50 || last.isEmpty() || last.size() > 50)
            throw ApiError { 422, u"First and last name must be 1 to 50 characters each"_s };
        // Each refusal names its field, so that the client can show it there.
        static const QRegularExpression usernameRe(u"^[A-Za-z0-9._-]{3,30}$"_s);
        if (!usernameRe.match(username).hasMatch())
            throw ApiError { 422, u"Username must be 3 to 30 letters, digits, '.', '-' or '_'"_s };
        // Leaving out the user's own row lets them keep their name or change only its case. NOCASE
        // makes "Anna" clash with "anna"; SQLite folds ASCII letters only, which is enough because
        // the pattern above admits no others.
        if (s.db->one(u"SELECT 1 FROM users WHERE username = ? COLLATE NOCASE AND id <> ?"_s,
                { username, user.id }))
            throw ApiError { 422, u"This username is already taken"_s };
        // The number is stored only together with its country, since the country decides how many
        // digits it needs. With either one empty, the stored pair stays as it is.
        if (!countryId.isEmpty() && !phone.isEmpty()) {
            const auto country = reference::country(countryId);
            if (!country) throw ApiError { 422, u"Unknown country"_s };
            static const QRegularExpression digitsRe(u"^[0-9]{4,15}$"_s);
            // Zero means that the country has no fixed length, and only the general range of 4 to
            // 15 digits applies. With an expected count of 9, "12345678" matches the pattern but
            // is refused for having 8 digits.
            const int expected = country->value(u"phone_digit_count"_s).toInt();
            if (!digitsRe.match(phone).hasMatch()
                || (expected > 0 && phone.size() != expected))
                throw ApiError { 422,
                    expected > 0 ? u"Phone number must have %1 digits"_s.arg(expected)
                                 : u"Phone number must be 4 to 15 digits"_s };
            s.db->exec(u"UPDATE users SET phone_number = ?, phone_country_id = ? WHERE id = ?"_s,
                { phone, countryId, user.id });
        }
        s.db->exec(u"UPDATE users SET first_name = ?, last_name = ?, username = ? WHERE id = ?"_s,
            { first, last, username, user.id });
        return ok(currentUser(s, user.id), u"Profile updated"_s);
    });

    router.add("PUT", u"/api/auth/update-email"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        const QString email = text(r.jsonObject(), u"email"_s).trimmed();
        static const QRegularExpression emailRe(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
        if (!emailRe.match(email).hasMatch() || email.size() > 254)
            throw ApiError { 422, u"Enter a valid email address"_s };
        // The user's own row is left out, so sending the current address again succeeds.
        if (s.db->one(u"SELECT 1 FROM users WHERE email = ? AND id <> ?"_s, { email, user.id }))
            throw ApiError { 422, u"This email address is already in use"_s };
        s.db->exec(u"UPDATE users SET email = ? WHERE id = ?"_s, { email, user.id });
        return ok(currentUser(s, user.id), u"Email updated"_s);
    });

    router.add("PUT", u"/api/auth/change-password"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        const QJsonObject body = r.jsonObject();
        // Passwords are taken as typed, without the trimming that the profile fields get, because
        // spaces are part of them.
        const QString current = text(body, u"current_password"_s);
        const QString next = text(body, u"new_password"_s);
        const QString confirm = text(body, u"confirm_password"_s);
        // Comes before the checks on the new password, so a caller who does not know the current
        // one learns nothing more than that.
        if (!passwordMatches(s, user.id, current))
            throw ApiError { 422, u"The current password is incorrect"_s };
        if (const QString problem = passwordProblem(next); !problem.isEmpty())
            throw ApiError { 422, problem };
        if (confirm != next) throw ApiError { 422, u"Passwords do not match"_s };
        // Comparing the plain texts is enough here: `current` has already matched the stored hash.
        if (next == current)
            throw ApiError { 422, u"Password must be different from the current one"_s };
        s.db->exec(u"UPDATE users SET password_hash = ? WHERE id = ?"_s,
            { crypto::hashPassword(next), user.id });
        return ok(QJsonValue(), u"Password changed"_s);
    });

    // The rule after the handler allows 5,242,880 + 65,536 = 5,308,416 bytes, which leaves room
    // for boundaries and part headers, and calls `requireUser` with the request head. The handler
    // calls it again because it needs the user's row.
    router.add("POST", u"/api/auth/profile/avatar"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        // The content type header is needed as well as the body, since it carries the boundary
        // that separates the parts.
        const auto parts = parseMultipart(r.header("content-type"), r.body);
        if (!parts) throw ApiError { 400, u"Expected a multipart/form-data body"_s };
        const MultipartPart *file = nullptr;
        for (const MultipartPart &p : *parts) {
            // A plain form field named "avatar" is passed over, and with several files of that
            // name the last one wins. `file` points into `parts`, which has to stay alive until
            // the picture is stored.
            if (p.name == u"avatar"_s && p.isFile()) file = &p;
        }
        if (!file) throw ApiError { 422, u"Choose a picture to upload"_s };
        // The body limit covers the whole request, so a picture a little over 5 MiB can still get
        // this far. Exactly 5 MiB is accepted.
        if (file->data.size() > kMaxAvatarBytes)
            throw ApiError { 413, u"The picture is larger than 5 MB"_s };
        const QByteArray mime = sniffImage(file->data);
        if (mime.isEmpty()) throw ApiError { 422, u"Only JPG and PNG pictures are accepted"_s };
        // 16 random bytes give a key of 32 hex digits. The picture route asks for no sign-in, so
        // the key must not be guessable or derived from the user. A new key for each upload also
        // changes the URL, so a cached old picture is not shown in place of the new one.
        const QString key = QString::fromLatin1(crypto::randomBytes(16).toHex());
        // Removing the old picture, storing the new one and updating `avatar_url` belong together.
        // Stopping halfway would leave the user with a URL whose picture is gone.
        Transaction tx(*s.db);
        s.db->exec(u"DELETE FROM user_avatars WHERE user_id = ?"_s, { user.id });
        s.db->exec(u"INSERT INTO user_avatars(key, user_id, mime_type, data, created_at) "
                   "VALUES(?, ?, ?, ?, ?)"_s,
            { key, user.id, QString::fromLatin1(mime), file->data, isoNow() });
        // Has to keep the path of the GET route below, because the full URL is stored in the
        // user's row.
        const QString url = s.publicUrl + u"/avatars/"_s + key;
        s.db->exec(u"UPDATE users SET avatar_url = ? WHERE id = ?"_s, { url, user.id });
        tx.commit();
        return ok(QJsonObject { { u"avatar_url"_s, url } }, u"Avatar updated"_s);
    },
        { kMaxAvatarBytes + 64 * 1024, [&s](const Request &head) { s.auth->requireUser(head); } });

    router.add("DELETE", u"/api/auth/profile/avatar"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        // The row and the URL pointing at it go together. Without an avatar both statements still
        // run and the answer is the same, so the request can be repeated.
        Transaction tx(*s.db);
        s.db->exec(u"DELETE FROM user_avatars WHERE user_id = ?"_s, { user.id });
        s.db->exec(u"UPDATE users SET avatar_url = '' WHERE id = ?"_s, { user.id });
        tx.commit();
        return ok(QJsonValue(), u"Avatar removed"_s);
    });

    // Avatars are shown to everybody who sees the person, like the seeded pictures.
    router.add("GET", u"/avatars/{key}"_s, [&s](Request &r) -> Response {
        // The key alone selects the picture. Once a picture is replaced or removed its row is
        // gone, and the old URL answers 404.
        const auto row = s.db->one(
            u"SELECT mime_type, data FROM user_avatars WHERE key = ?"_s, { r.param(u"key"_s) });
        if (!row) throw ApiError { 404, u"No such picture"_s };
        Response resp = Response::bytes(
            row->value(u"data"_s).toByteArray(), row->value(u"mime_type"_s).toString().toLatin1());
        // The bytes come from users. This header keeps the browser to the stored image type, and
        // the policy below stops the content from running scripts or loading anything if it is
        // opened as a page of its own.
        resp.setHeader("X-Content-Type-Options", "nosniff");
        resp.setHeader("Content-Security-Policy", "sandbox; default-src 'none'");
        return resp;
    });

    router.add("DELETE", u"/api/auth/account"_s, [&s](Request &r) -> Response {
        const UserRow user = s.auth->requireUser(r);
        const QJsonObject body = r.jsonObject();
        if (text(body, u"confirm_email"_s).trimmed().compare(user.email, Qt::CaseInsensitive) != 0)
            throw ApiError { 422, u"This does not match the email address on your account"_s };
        if (!passwordMatches(s, user.id, text(body, u"password"_s)))
            throw ApiError { 422, u"The password is incorrect"_s };
        // Only the JSON value true counts; "true", 1 or an absent field is refused.
        if (body.value(u"acknowledged"_s) != QJsonValue(true))
            throw ApiError { 422, u"Confirm that you understand what closing the account does"_s };
        // Organisations that would be left without any owner.
        const QList<QVariantMap> sole = s.db->all(
            u"SELECT o.id, o.name, o.nick_name FROM organizations o "
            "JOIN agents a ON a.org_id = o.id AND a.user_id = ? AND a.is_owner = 1 "
            "WHERE NOT EXISTS (SELECT 1 FROM agents b WHERE b.org_id = o.id AND b.is_owner = 1 "
            "AND b.user_id <> a.user_id) ORDER BY o.name"_s,
            { user.id });
        // An organization is listed when this user is an owner and nobody else is, even if it has
        // other agents. With a second owner it does not stand in the way. The 409 carries the
        // list, so that the client can name what has to be handed over first.
        if (!sole.isEmpty()) {
            QJsonArray list;
            for (const QVariantMap &o : sole)
                list.append(QJsonObject { { u"id"_s, o.value(u"id"_s).toString() },
                    { u"name"_s, o.value(u"name"_s).toString() },
                    { u"nick_name"_s, o.value(u"nick_name"_s).toString() } });
            return Response::json(envelope(false,
                                      sole.size() == 1
                                          ? u"Appoint another owner of your organization first"_s
                                          : u"Appoint other owners of your organizations first"_s,
                                      QJsonObject { { u"organizations"_s, list } }),
                409);
        }
        // Computed once, so the stored date and the one shown to the user are the same.
        const QString purgeAfter
            = isoTime(QDateTime::currentDateTimeUtc().addDays(kPurgeAfterDays));
        Transaction tx(*s.db);
        // The row is kept and only marked, which is what lets a later sign-in take the account
        // back.
        s.db->exec(u"UPDATE users SET deleted_at = ?, purge_after = ? WHERE id = ?"_s,
            { isoNow(), purgeAfter, user.id });
        // Signed out everywhere: every session of the account ends.
        for (const QVariantMap &row : s.db->all(
                 u"SELECT id FROM sessions WHERE user_id = ? AND revoked_at IS NULL"_s, { user.id }))
            s.auth->revokeSession(row.value(u"id"_s).toString());
        // Marks the tokens by user, so one that has no session id is stopped as well;
        // `spendRefreshToken` checks this column.
        s.db->exec(u"UPDATE refresh_tokens SET revoked = 1 WHERE user_id = ?"_s, { user.id });
        tx.commit();
        return ok(QJsonObject { { u"purge_after"_s, purgeAfter } }, u"Account closed"_s);
    });
}

} // namespace ombrel::devserver
