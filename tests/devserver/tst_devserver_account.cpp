// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in user's own account at ombrel-devserver's identity side, through its real
// binary: profile, e-mail, password, avatar and account deletion with their checks.
#include "DevServerProcess.h"

#include "Database.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs one server process on a temporary directory and checks the account routes over HTTP as two
// users, demo and sam. Qt Test calls the slots in declaration order, and they share the server,
// its data and the two access tokens from initTestCase, so later slots build on what earlier ones
// leave. Sam's password becomes Ombrel-demo1 in the password slot, and the closing slot signs in
// with it. That closing slot comes last because it ends sam's sessions and edits the database file
// directly.
class TestDevServerAccount : public QObject {
    Q_OBJECT

private:
    // Declared before m_server because members are destroyed in reverse order: the process object
    // goes first, then the directory with its database is removed.
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    TestHttp m_http;
    QString m_base;
    QString m_demo;
    QString m_sam;

    QUrl url(const QString &path) const { return QUrl(m_base + path); }
    // The JSON content type is part of these headers, so upload() builds its own list for its
    // multipart body.
    QList<std::pair<QByteArray, QByteArray>> bearer(const QString &token) const
    {
        return { { "Authorization", "Bearer " + token.toLatin1() },
            { "Content-Type", "application/json" } };
    }
    HttpResult del(const QString &path, const QJsonObject &body, const QString &token)
    {
        return m_http.send("DELETE", url(path), QJsonDocument(body).toJson(), bearer(token));
    }
    // Builds a one-part form by hand. Each delimiter in the body is the boundary with two dashes
    // in front, the closing one also has two behind, and the header carries the bare boundary. The
    // type is only what the part claims to be, which lets a test send content that does not match
    // it.
    HttpResult upload(const QByteArray &data, const QByteArray &type, const QString &token)
    {
        const QByteArray boundary = "----ombrel-test-boundary";
        QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"avatar\"; "
                                            "filename=\"me.png\"\r\nContent-Type: "
            + type + "\r\n\r\n" + data + "\r\n--" + boundary + "--\r\n";
        return m_http.send("POST", url(u"/api/auth/profile/avatar"_s), body,
            { { "Authorization", "Bearer " + token.toLatin1() },
                { "Content-Type", "multipart/form-data; boundary=" + boundary } });
    }
    // Reads the account back through a separate route, so a test sees what was stored and not just
    // what the update replied. If the reply has no data object the result is empty, and the
    // caller's comparison of a field fails.
    QJsonObject user(const QString &token)
    {
        return m_http.get(url(u"/api/auth/user"_s), token).json()[u"data"_s].toObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_server.start(m_dir.path()), qPrintable(m_server.errorOutput()));
        // The address is read after start() has succeeded, and both sign-ins below depend on it.
        m_base = m_server.baseUrl();
        m_demo = m_http.signIn(m_base, u"demo@ombrel.test"_s).access;
        m_sam = m_http.signIn(m_base, u"sam@ombrel.test"_s).access;
        QVERIFY(!m_demo.isEmpty() && !m_sam.isEmpty());
    }

    // The bodies are empty or invalid on purpose: a 401 instead of a 422 shows that the session is
    // checked before the content. The first three calls send no token, the last two send one the
    // server does not know.
    void everyRouteNeedsTheUser()
    {
        QCOMPARE(m_http.putJson(url(u"/api/auth/profile"_s), {}).status, 401);
        QCOMPARE(m_http.putJson(url(u"/api/auth/update-email"_s), {}).status, 401);
        QCOMPARE(m_http.putJson(url(u"/api/auth/change-password"_s), {}).status, 401);
        QCOMPARE(upload("x", "image/png", u"not-a-token"_s).status, 401);
        QCOMPARE(del(u"/api/auth/account"_s, {}, u"not-a-token"_s).status, 401);
    }

    void profileIsUpdated()
    {
        // The spaces around Dana are part of the test: the name must come back trimmed.
        QJsonObject body { { u"first_name"_s, u" Dana "_s }, { u"last_name"_s, u"Scully"_s },
            { u"username"_s, u"dana.s"_s }, { u"country_id"_s, u"3"_s }, { u"phone"_s, u"7700900123"_s } };
        HttpResult r = m_http.putJson(url(u"/api/auth/profile"_s), body, m_demo);
        QCOMPARE(r.status, 200);
        const QJsonObject me = user(m_demo);
        QCOMPARE(me[u"first_name"_s].toString(), u"Dana"_s);
        QCOMPARE(me[u"username"_s].toString(), u"dana.s"_s);
        const QJsonObject phone = me[u"phone_numbers"_s].toArray().first().toObject();
        QCOMPARE(phone[u"number"_s].toString(), u"7700900123"_s);
        QCOMPARE(phone[u"country_id"_s].toString(), u"3"_s);
        // A profile update leaves the e-mail alone, and onlyOwnersCannotLeave still confirms with
        // this address.
        QCOMPARE(me[u"emails"_s].toArray().first()[u"email"_s].toString(), u"demo@ombrel.test"_s);

        // Taken names and numbers of the wrong length are refused, with a message naming them.
        body[u"username"_s] = u"SAM"_s;
        // SAM in capitals must clash with the existing name, so user names are compared without
        // regard to case.
        r = m_http.putJson(url(u"/api/auth/profile"_s), body, m_demo);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().contains(u"username"_s, Qt::CaseInsensitive));
        body[u"username"_s] = u"dana.s"_s;
        // The user name is back to demo's own, which leaves the five-digit number as the reason
        // for refusal.
        body[u"phone"_s] = u"77009"_s;
        r = m_http.putJson(url(u"/api/auth/profile"_s), body, m_demo);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().contains(u"phone"_s, Qt::CaseInsensitive));
        // A refused update must not be stored in part: the number from the first request is still
        // there.
        QCOMPARE(user(m_demo)[u"phone_numbers"_s].toArray().first()[u"number"_s].toString(), u"7700900123"_s);

        // The country list, with dial prefixes, for the form.
        const QJsonArray countries
            = m_http.get(url(u"/api/country/validate_phone"_s), m_demo).json()[u"data"_s].toArray();
        // Asked without a country or number, the validation route answers with the list of
        // countries instead.
        QVERIFY(!countries.isEmpty());
        QVERIFY(countries.first().toObject().contains(u"phone_number_code"_s));
    }

    void emailIsUpdated()
    {
        QCOMPARE(m_http.putJson(url(u"/api/auth/update-email"_s), { { u"email"_s, u"nope"_s } }, m_sam).status, 422);
        // This is demo's address in another case, so uniqueness has to ignore case too.
        QCOMPARE(m_http.putJson(url(u"/api/auth/update-email"_s), { { u"email"_s, u"DEMO@ombrel.test"_s } }, m_sam)
                     .status,
            422);
        QCOMPARE(m_http.putJson(url(u"/api/auth/update-email"_s), { { u"email"_s, u"sam.c@ombrel.test"_s } }, m_sam)
                     .status,
            200);
        QCOMPARE(user(m_sam)[u"email"_s].toString(), u"sam.c@ombrel.test"_s);
        // Puts the old address back, because the later slots sign sam in with it.
        QCOMPARE(m_http.putJson(url(u"/api/auth/update-email"_s), { { u"email"_s, u"sam@ombrel.test"_s } }, m_sam)
                     .status,
            200);
    }

    // Each refused attempt has one fault, so the message can be tied to one check. The same access
    // token keeps working after a successful change, as the last call relies on it.
    void passwordChangeChecksTheCurrentOne()
    {
        auto change = [&](const QString &current, const QString &next, const QString &confirm) {
            return m_http.putJson(url(u"/api/auth/change-password"_s),
                { { u"current_password"_s, current }, { u"new_password"_s, next },
                    { u"confirm_password"_s, confirm } },
                m_sam);
        };
        HttpResult r = change(u"wrong"_s, u"New-pass1"_s, u"New-pass1"_s);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().contains(u"current password"_s, Qt::CaseInsensitive));
        // Differs from the accepted New-pass1 only in the missing capital letter, so this
        // exercises the password rules and not the current password.
        r = change(u"ombrel-demo"_s, u"new-pass1"_s, u"new-pass1"_s);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().startsWith(u"Password must"_s));
        r = change(u"ombrel-demo"_s, u"New-pass1"_s, u"New-pass2"_s);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().contains(u"match"_s));
        // The starting password is still accepted as the current one here, which also shows that
        // the three refusals changed nothing.
        QCOMPARE(change(u"ombrel-demo"_s, u"New-pass1"_s, u"New-pass1"_s).status, 200);
        QVERIFY(!m_http.signIn(m_base, u"sam@ombrel.test"_s, u"New-pass1"_s).access.isEmpty());
        // Leaves sam with the password that closingSignsOutEverywhereUntilTheNextSignIn uses to
        // sign in and to confirm.
        QCOMPARE(change(u"New-pass1"_s, u"Ombrel-demo1"_s, u"Ombrel-demo1"_s).status, 200);
    }

    void avatarIsStoredAndRemoved()
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QByteArray png;
        // The buffer writes straight into png, so the byte array holds the encoded picture once
        // save() returns. QImage needs no GUI application, which is why the guiless main is
        // enough.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        // The part claims to be a PNG but holds markup: the content decides, not the declared
        // type.
        QCOMPARE(upload("<svg onload=alert(1)>", "image/png", m_demo).status, 422);
        HttpResult r = upload(png, "image/png", m_demo);
        QCOMPARE(r.status, 200);
        const QString avatar = r.json()[u"data"_s][u"avatar_url"_s].toString();
        QVERIFY(avatar.startsWith(m_base + u"/avatars/"_s));
        QCOMPARE(user(m_demo)[u"avatar_url"_s].toString(), avatar);
        // Fetched without a token, as an image view would do with a plain address. The bytes must
        // equal the upload, so the picture is not encoded anew.
        const HttpResult picture = m_http.get(QUrl(avatar));
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.body, png);
        QCOMPARE(picture.header("content-type"), QByteArray("image/png"));

        QCOMPARE(m_http.send("DELETE", url(u"/api/auth/profile/avatar"_s), {}, bearer(m_demo)).status, 200);
        QVERIFY(user(m_demo)[u"avatar_url"_s].toString().isEmpty());
        // Removal has to clear both the field in the profile and the file behind the old address.
        QCOMPARE(m_http.get(QUrl(avatar)).status, 404);
    }

    void onlyOwnersCannotLeave()
    {
        // A complete, valid confirmation. Each copy below spoils one field of it, so every 422 has
        // a single cause.
        const QJsonObject body { { u"confirm_email"_s, u"demo@ombrel.test"_s },
            { u"password"_s, u"ombrel-demo"_s }, { u"acknowledged"_s, true } };
        QJsonObject wrong = body;
        wrong[u"password"_s] = u"guess"_s;
        HttpResult r = del(u"/api/auth/account"_s, wrong, m_demo);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().contains(u"password"_s));
        wrong = body;
        wrong[u"confirm_email"_s] = u"sam@ombrel.test"_s;
        r = del(u"/api/auth/account"_s, wrong, m_demo);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"message"_s].toString().contains(u"email"_s));
        wrong = body;
        wrong.remove(u"acknowledged"_s);
        QCOMPARE(del(u"/api/auth/account"_s, wrong, m_demo).status, 422);

        // The unspoiled body passes the confirmation checks and reaches the ownership check, hence
        // 409 and not 422.
        r = del(u"/api/auth/account"_s, body, m_demo);
        QCOMPARE(r.status, 409);
        QCOMPARE(r.json()[u"success"_s], QJsonValue(false));
        // The reply names the organisations that block the deletion, so the user can be told where
        // another owner is needed.
        const QJsonArray orgs = r.json()[u"data"_s][u"organizations"_s].toArray();
        QCOMPARE(orgs.size(), 1);
        QCOMPARE(orgs.first()[u"name"_s].toString(), u"Acme Corporation"_s);
        // The refusal must leave the session alive.
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), m_demo).status, 200);
    }

    void closingSignsOutEverywhereUntilTheNextSignIn()
    {
        // Sam shares the ownership of globex with demo, so sam may leave.
        {
            // Opens the running server's own database file. The inner block ends this connection's
            // lifetime before the requests that follow.
            ombrel::devserver::Database db;
            QString error;
            QVERIFY2(db.open(m_dir.filePath(u"devserver.sqlite"_s), &error), qPrintable(error));
            db.exec(u"UPDATE agents SET is_owner = 1 WHERE user_id = (SELECT id FROM users WHERE "
                    "email = 'demo@ombrel.test') AND org_id = (SELECT id FROM organizations WHERE "
                    "nick_name = 'globex')"_s);
        }
        // A second session beside m_sam, to prove that closing the account ends more than the
        // session that asked for it.
        const TestHttp::Tokens second = m_http.signIn(m_base, u"sam@ombrel.test"_s, u"Ombrel-demo1"_s);
        // Spaces and capitals in the confirmation address are accepted, unlike a different
        // address, which gets 422 above.
        const HttpResult r = del(u"/api/auth/account"_s,
            { { u"confirm_email"_s, u" SAM@ombrel.test "_s }, { u"password"_s, u"Ombrel-demo1"_s },
                { u"acknowledged"_s, true } },
            m_sam);
        QCOMPARE(r.status, 200);
        const QDateTime purge = QDateTime::fromString(
            r.json()[u"data"_s][u"purge_after"_s].toString(), Qt::ISODateWithMs);
        QVERIFY(purge.isValid());
        // The purge date lies about 30 days ahead. daysTo() counts changes of date, so 29 and 31
        // pass too and a run around midnight does not fail.
        QVERIFY(qAbs(QDateTime::currentDateTimeUtc().daysTo(purge) - 30) <= 1);
        // Both sessions are over: their access and refresh tokens stop working.
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), m_sam).status, 401);
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), second.access).status, 401);
        QCOMPARE(m_http.postForm(url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, second.refresh } }).status,
            401);
        // Signing in again takes the account back.
        const QString again = m_http.signIn(m_base, u"sam@ombrel.test"_s, u"Ombrel-demo1"_s).access;
        QVERIFY(!again.isEmpty());
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), again).status, 200);
        ombrel::devserver::Database db;
        QString error;
        QVERIFY(db.open(m_dir.filePath(u"devserver.sqlite"_s), &error));
        // Signing in alone has cleared the deletion mark, so the account is no longer due for
        // purging.
        QVERIFY(db.scalar(u"SELECT deleted_at FROM users WHERE email = 'sam@ombrel.test'"_s).isNull());
    }
};

// Supplies main() with a QCoreApplication. The moc output is included after it because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDevServerAccount)
#include "tst_devserver_account.moc"
