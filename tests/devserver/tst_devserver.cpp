// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of ombrel-devserver through its real binary: HTTP, WebSockets and the data directory.
#include "DevServerProcess.h"

#include "Crypto.h"
#include "Database.h"
#include "identity/LoginThrottle.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QUrlQuery>
#include <QTcpSocket>
#include <QWebSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

// The redirect address that the sign-in answers go to. The token exchange has to repeat it
// exactly: codesAreSingleUseAndBoundToTheVerifier sends another path on the same scheme and gets
// 400.
const QString kRedirect = u"io.ombrel.ombreldesk://oauth/callback"_s;
const QString kAppId = u"6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s;

// Reads the claims without checking the signature, which is enough to inspect tokens the server
// just issued. It takes the middle of the three dot-separated parts and decodes it as base64url.
// Text without dots, or a payload that is not a JSON object, gives an empty object, so a missing
// claim shows up as an empty value and not as a crash.
QJsonObject claimsOf(const QString &jwt)
{
    const auto payload
        = QByteArray::fromBase64(jwt.section(u'.', 1, 1).toLatin1(), QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object();
}

// Reads one parameter from a Location header. The value is fully decoded, so a state such as
// st<"ate> compares equal to what was sent. A missing header or parameter gives an empty string,
// which is why callers can test isEmpty() without looking at the header first.
QString queryItem(const QByteArray &location, const QString &name)
{
    return QUrlQuery(QUrl::fromEncoded(location).query()).queryItemValue(name, QUrl::FullyDecoded);
}

/// Collects the text frames of one WebSocket.
struct Socket {
    QWebSocket ws;
    // Text frames in order of arrival, kept until a test clears them. waitFor searches this list
    // and removes nothing from it.
    QStringList frames;
    // The lambda holds this, so a Socket has to stay where it was built. The tests declare it as a
    // local and use it in place.
    Socket()
    {
        QObject::connect(
            &ws, &QWebSocket::textMessageReceived, [this](const QString &t) { frames.append(t); });
    }
    // Returns true once the WebSocket handshake is through, false after 10 seconds. The spy is
    // created before ws.open so that the signal cannot slip by before someone listens. Success
    // says nothing about what the server does next: it may still close the connection.
    bool open(const QString &url)
    {
        QSignalSpy connected(&ws, &QWebSocket::connected);
        ws.open(QUrl(url));
        return connected.wait(10000);
    }
    // Returns the first frame that satisfies match, or an empty object when the time runs out. The
    // search starts at the oldest kept frame on each call, so an event that came in before the
    // call is still found, and two calls with the same match return the same frame. Text that is
    // not a JSON object reaches match as an empty object.
    QJsonObject waitFor(
        const std::function<bool(const QJsonObject &)> &match, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        // Position of the next unread frame for this call only. It spares parsing a frame twice
        // while polling, and being local it lets a test clear frames between calls.
        qsizetype seen = 0;
        while (true) {
            for (; seen < frames.size(); ++seen) {
                const QJsonObject o = QJsonDocument::fromJson(frames.at(seen).toUtf8()).object();
                if (match(o)) return o;
            }
            // Checked after the scan, so frames that arrived during the last pause are still
            // looked at before giving up.
            if (deadline.hasExpired()) return {};
            // Runs the event loop. Without it the socket would deliver nothing and frames could
            // not grow.
            QTest::qWait(20);
        }
    }
};

/// What a raw connection got back before the server closed it (or the time ran out).
struct RawAnswer {
    QByteArray bytes;
    // True only if the connection was seen to end before the deadline. It stays false when
    // connecting failed or when time ran out with the server still holding the line open.
    bool closed = false;
    // Takes the code from the first status line: "HTTP/1.1 " is 9 characters long, so "HTTP/1.1
    // 431 ..." yields 431. Anything else, an empty answer included, yields 0 and so matches no
    // expected status.
    int status() const
    {
        return bytes.startsWith("HTTP/1.1 ") ? bytes.mid(9, 3).toInt() : 0;
    }
};

/// Writes `bytes` on a new connection to the server and reads until the server closes it.
RawAnswer rawExchange(const QString &base, const QByteArray &bytes, int timeoutMs = 10000)
{
    const QUrl u(base);
    QTcpSocket socket;
    socket.connectToHost(u.host(), quint16(u.port()));
    RawAnswer answer;
    // A failed connection returns the default answer, status 0 and not closed, so the caller's
    // comparisons fail instead of hanging.
    if (!socket.waitForConnected(5000)) return answer;
    socket.write(bytes);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (socket.state() != QAbstractSocket::ConnectedState) {
            answer.closed = true;
            break;
        }
        // Waits in slices of 50 ms so that a close or the deadline is noticed soon. The blocking
        // call also pushes out the bytes queued by write, so no event loop is needed here.
        socket.waitForReadyRead(50);
        answer.bytes += socket.readAll();
    }
    // Bytes that arrived together with the close are still in the socket's buffer after the loop
    // has ended, and are collected here.
    answer.bytes += socket.readAll();
    return answer;
}

} // namespace

// Tests the server from outside, as a client would, with one server process and one data folder
// shared by most slots. initTestCase starts it, signs in two users and looks up the organisation
// ids; later slots reuse those tokens and create their own tickets through HTTP. Qt Test runs the
// slots in the order they are declared, and a few rely on what earlier ones left behind, so moving
// a slot can change its result. Slots that need other start options, a restart or failed sign-ins
// run a DevServerProcess of their own. The throttle and the two ticket summary tests skip the
// process and call the server's classes directly.
class TestDevServer : public QObject {
    Q_OBJECT

private:
    // Declared before m_server on purpose: members are destroyed in reverse order, so the server
    // object goes first and the folder it writes to is removed afterwards.
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // Shared client of the main server. Tests that need a separate browser with its own cookies
    // create another TestHttp.
    TestHttp m_http;
    // Address of the shared server without a trailing slash. The helpers append paths that start
    // with one.
    QString m_base;
    // Tokens of demo, who belongs to acme as owner and to globex as an ordinary member. Tests that
    // spend, replay or sign out tokens sign in anew, because ending this session would break the
    // slots after them.
    TestHttp::Tokens m_demo;
    // Tokens of sam, who belongs to globex but not to acme, which makes him the outsider in the
    // tests that expect 403 from acme.
    TestHttp::Tokens m_sam;
    // Ids of the two organisations, found by nick name at start-up and constant for the rest of
    // the run.
    QString m_acmeId;
    QString m_globexId;

    QUrl url(const QString &path) const { return QUrl(m_base + path); }
    // DELETE with a bearer token and no body. It takes a whole URL, so callers can aim it at
    // either organisation.
    HttpResult del(const QUrl &u, const QString &token)
    {
        return m_http.send("DELETE", u, {}, { { "Authorization", "Bearer " + token.toLatin1() } });
    }
    // Returns a complete URL as text, not a path: "/tickets" becomes the base address followed by
    // "/o/acme/api/tickets". Wrap it in QUrl directly; passing it to url() would put the base in
    // twice.
    QString acme(const QString &path) const { return m_base + u"/o/acme/api"_s + path; }
    // Builds a WebSocket address that carries the token in the query. A path that already has a
    // query gets "&token=", others get "?token=". The token is percent-encoded so that none of its
    // characters can be read as part of the query.
    QString wsUrl(const QString &path, const QString &token) const
    {
        QString base = m_base;
        base.replace(u"http://"_s, u"ws://"_s);
        return base + path + (path.contains(u'?') ? u"&token="_s : u"?token="_s)
            + QString::fromLatin1(QUrl::toPercentEncoding(token));
    }
    // Id of the first ticket in acme's list. The token must belong to a member of acme; otherwise
    // the answer has no items and the result is an empty string.
    QString anyTicket(const QString &token)
    {
        const HttpResult r = m_http.get(url(u"/o/acme/api/tickets?page=1&limit=1"_s), token);
        return r.json()[u"data"_s][u"items"_s][0][u"id"_s].toString();
    }
    // Creates a ticket in acme as demo and returns its id, or an empty string when the server
    // refused, since a missing JSON value converts to one. Callers that go on to build paths from
    // the id depend on the creation having worked.
    QString createTicket(const QString &title)
    {
        const HttpResult r = m_http.postJson(
            url(acme(u"/tickets?organization_id="_s + m_acmeId).mid(m_base.size())),
            { { u"title"_s, title }, { u"description"_s, u"from a test"_s }, { u"priority"_s, 2 },
                { u"ticket_number"_s, u""_s } },
            m_demo.access);
        return r.json()[u"data"_s][u"id"_s].toString();
    }
    // Signs claims of the test's choosing, so that a token can differ from a real one in a single
    // respect, such as its expiry or its key.
    QByteArray forgeToken(const QJsonObject &claims, const QByteArray &key) const
    {
        return ombrel::devserver::crypto::signJwt(claims, key).toLatin1();
    }
    // Reads the signing key from the running server's data folder, where it is stored as base64url
    // text. The server has to have started with m_dir first, because the key file lies in the
    // folder it fills.
    QByteArray serverKey() const
    {
        QFile f(m_dir.path() + u"/secrets/jwt.key"_s);
        f.open(QIODevice::ReadOnly);
        return *ombrel::devserver::crypto::fromBase64Url(f.readAll().trimmed());
    }

private Q_SLOTS:
    // Qt Test calls this before the other slots and skips them if a check in here fails, so later
    // slots may use the tokens and ids without testing them again.
    void initTestCase()
    {
        // The test process calls the crypto functions itself, for forged tokens among other
        // things, so it initialises them apart from the server process.
        QVERIFY(ombrel::devserver::crypto::init());
        QVERIFY(m_dir.isValid());
        // Started with the default options, which load the demo data. The accounts, organisations
        // and ticket numbers used below come from there.
        QVERIFY2(m_server.start(m_dir.path()), qPrintable(m_server.errorOutput()));
        m_base = m_server.baseUrl();
        m_demo = m_http.signIn(m_base, u"demo@ombrel.test"_s);
        m_sam = m_http.signIn(m_base, u"sam@ombrel.test"_s);
        QVERIFY(!m_demo.access.isEmpty());
        QVERIFY(!m_sam.access.isEmpty());
        const QJsonArray orgs = m_http.get(url(u"/api/organization/app/"_s + kAppId), m_demo.access)
                                    .json()[u"data"_s]
                                    .toArray();
        // Matched by nick name and not by position, so the order of the list does not matter here.
        for (const QJsonValue &o : orgs) {
            if (o[u"nick_name"_s] == u"acme"_s) m_acmeId = o[u"id"_s].toString();
            if (o[u"nick_name"_s] == u"globex"_s) m_globexId = o[u"id"_s].toString();
        }
        // An empty id would turn later requests into different ones, for instance a path with a
        // segment missing, and the failures would point at the wrong place.
        QVERIFY(!m_acmeId.isEmpty() && !m_globexId.isEmpty());
    }

    // Walks through the whole sign-in by hand: page, form, code, token, then the first requests
    // with that token. The state contains characters that are special in HTML, so the same run
    // shows that the page escapes them and that the redirect returns them unchanged.
    void codeFlowWithPkce()
    {
        const Pkce pkce = Pkce::create();
        const HttpResult page = m_http.get(authorizeUrl(m_base, pkce, u"st<\"ate>"_s));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<form method=\"post\" action=\"/oauth/authorize\">"));
        // The escaped form must be present and, on the next line, the raw form absent. Checking
        // only one of them would miss a page that prints the state twice, once escaped and once
        // not.
        QVERIFY(page.body.contains("value=\"st&lt;&quot;ate&gt;\""));
        QVERIFY(!page.body.contains("st<\"ate>"));

        // Opens the page again through the helper, which keeps the cookie and collects the hidden
        // fields. The form cannot be posted without both.
        QList<std::pair<QString, QString>> form
            = m_http.signInForm(authorizeUrl(m_base, pkce, u"st<\"ate>"_s));
        form += { { u"email"_s, u"demo@ombrel.test"_s }, { u"password"_s, u"ombrel-demo"_s } };
        const HttpResult login = m_http.postForm(url(u"/oauth/authorize"_s), form);
        QCOMPARE(login.status, 302);
        // The question mark is part of the comparison, so a longer path that merely begins with
        // the redirect address does not pass.
        QVERIFY(login.header("Location").startsWith(kRedirect.toLatin1() + '?'));
        QCOMPARE(queryItem(login.header("Location"), u"state"_s), u"st<\"ate>"_s);
        const QString code = queryItem(login.header("Location"), u"code"_s);
        QVERIFY(code.size() >= 32);

        // The exchange repeats the client and redirect address and hands over the verifier whose
        // challenge went into the authorisation address.
        const HttpResult token = m_http.postForm(url(u"/oauth/token"_s),
            { { u"grant_type"_s, u"authorization_code"_s }, { u"code"_s, code },
                { u"code_verifier"_s, pkce.verifier }, { u"client_id"_s, u"ombrelesk-front"_s },
                { u"redirect_uri"_s, kRedirect } });
        QCOMPARE(token.status, 200);
        const QString access = token.json()[u"access_token"_s].toString();
        QVERIFY(!token.json()[u"refresh_token"_s].toString().isEmpty());
        const QJsonObject claims = claimsOf(access);
        QCOMPARE(claims[u"email"_s].toString(), u"demo@ombrel.test"_s);
        QCOMPARE(claims[u"username"_s].toString(), u"demo"_s);
        QVERIFY(!claims[u"user_id"_s].toString().isEmpty());
        QCOMPARE(claims[u"user_id"_s], claims[u"sub"_s]);
        // JSON numbers are doubles, so the value is converted back to whole seconds.
        const qint64 exp = qint64(claims[u"exp"_s].toDouble());
        // The access token should live 900 seconds. One minute either way allows for slow runs: if
        // now were 1000, an expiry from 1841 to 1959 would pass.
        QVERIFY(qAbs(exp - (QDateTime::currentSecsSinceEpoch() + 900)) < 60);

        const HttpResult user = m_http.get(url(u"/api/auth/user"_s), access);
        QCOMPARE(user.status, 200);
        // The identity service and the token must name the same user.
        QCOMPARE(user.json()[u"data"_s][u"id"_s], claims[u"user_id"_s]);
        QCOMPARE(user.json()[u"data"_s][u"first_name"_s].toString(), u"Dana"_s);

        const QJsonArray orgs = m_http.get(url(u"/api/organization/app/"_s + kAppId), access)
                                    .json()[u"data"_s]
                                    .toArray();
        QCOMPARE(orgs.size(), 2);
        // The address has to contain the real port, which is picked anew when the server starts
        // with port 0, so it cannot be a constant in the demo data.
        QCOMPARE(orgs[0][u"server_url"_s].toString(), m_base + u"/o/acme"_s);
        const QJsonArray samOrgs
            = m_http.get(url(u"/api/organization/app/"_s + kAppId), m_sam.access)
                  .json()[u"data"_s]
                  .toArray();
        // A second user gives a different list, which shows that the answer depends on the token
        // and not only on the application id.
        QCOMPARE(samOrgs.size(), 2);
        QCOMPARE(samOrgs[0][u"nick_name"_s].toString(), u"globex"_s);
        QCOMPARE(samOrgs[1][u"nick_name"_s].toString(), u"ombrel"_s);
    }

    // A failed sign-in answers 200 with the form and no Location header. The e-mail typed in is
    // shown again, so it contains a tag here to check that it comes back escaped.
    void wrongPasswordShowsTheFormAgain()
    {
        const Pkce pkce = Pkce::create();
        QList<std::pair<QString, QString>> form
            = m_http.signInForm(authorizeUrl(m_base, pkce, u"s"_s));
        form += { { u"email"_s, u"<b>demo@ombrel.test"_s }, { u"password"_s, u"wrong"_s } };
        const HttpResult r = m_http.postForm(url(u"/oauth/authorize"_s), form);
        QCOMPARE(r.status, 200);
        QVERIFY(r.header("Location").isEmpty());
        QVERIFY(r.body.contains("Incorrect e-mail or password."));
        QVERIFY(r.body.contains("&lt;b&gt;demo@ombrel.test"));
    }

    // The sign-in form is taken only from the browser that was given it: its CSRF token must
    // match the cookie that came with the page.
    void signInFormNeedsItsCsrfToken_data()
    {
        // The fault column is a word that the test body acts on: it decides which part of an
        // otherwise correct submission is spoiled.
        QTest::addColumn<QString>("fault");
        QTest::newRow("no cookie") << u"cookie"_s;
        QTest::newRow("no token") << u"token"_s;
        QTest::newRow("another browser's token") << u"foreign"_s;
        QTest::newRow("altered token") << u"altered"_s;
    }
    // Builds a correct form and breaks one thing about its token or cookie, with the right e-mail
    // and password in place. A 403 can then come only from the token check, not from the
    // credentials.
    void signInFormNeedsItsCsrfToken()
    {
        QFETCH(QString, fault);
        const Pkce pkce = Pkce::create();
        const QUrl authorize = authorizeUrl(m_base, pkce, u"s"_s);
        // A client of its own, so that its cookie is separate from the one m_http holds.
        TestHttp browser;
        QList<std::pair<QString, QString>> form = browser.signInForm(authorize);
        QString token;
        for (const auto &[k, v] : form) {
            if (k == u"csrf_token"_s) token = v;
        }
        QVERIFY(token.size() >= 43);
        // Swaps the token field. Earlier entries are removed first, so repeated calls leave at
        // most one. A null string means no field at all, while an empty but non-null string would
        // send an empty field; the "no token" row depends on that difference.
        auto replaceToken = [&](const QString &value) {
            form.removeIf([](const auto &f) { return f.first == u"csrf_token"_s; });
            if (!value.isNull()) form.append({ u"csrf_token"_s, value });
        };
        // The second browser. In the "no cookie" row it has not opened the page, so it has no
        // cookie to send; in the "foreign" row it opens its own page, and its token is genuine but
        // belongs to a different cookie.
        TestHttp other;
        if (fault == u"token"_s) replaceToken({});
        if (fault == u"foreign"_s) {
            for (const auto &[k, v] : other.signInForm(authorize)) {
                if (k == u"csrf_token"_s) replaceToken(v);
            }
        }
        // Keeps the length and changes only the last two characters, so a check of length or of
        // the beginning alone would not notice.
        if (fault == u"altered"_s) replaceToken(token.left(token.size() - 2) + u"AA"_s);
        form += { { u"email"_s, u"demo@ombrel.test"_s }, { u"password"_s, u"ombrel-demo"_s } };
        // In the "no cookie" row the correct token is posted by a client that was not given the
        // page. In the other rows the browser posts with its own cookie and a spoiled token field.
        TestHttp &poster = fault == u"cookie"_s ? other : browser;
        const HttpResult refused = poster.postForm(url(u"/oauth/authorize"_s), form);
        QCOMPARE(refused.status, 403);
        QVERIFY(refused.header("Location").isEmpty());
        QVERIFY(refused.body.contains("This sign-in form has expired"));

        // The same browser with its own token goes through.
        if (fault != u"cookie"_s) {
            // A refusal must not use up the real token. Putting it back and posting once more with
            // the same cookie has to work, without loading the page again.
            replaceToken(token);
            const HttpResult accepted = browser.postForm(url(u"/oauth/authorize"_s), form);
            QCOMPARE(accepted.status, 302);
            QVERIFY(!queryItem(accepted.header("Location"), u"code"_s).isEmpty());
        }
    }

    // Repeated wrong passwords make the form wait (429 with Retry-After) even for the right
    // password; after the wait it is taken again.
    void repeatedWrongPasswordsAreSlowedDown()
    {
        // Uses its own server so that the failures counted for demo cannot hold up the sign-ins of
        // other slots on the shared one.
        QTemporaryDir dir;
        DevServerProcess server;
        // The delay is shortened to 400 ms so that the wait can be sat out in the test.
        QVERIFY(server.start(dir.path(), { u"--seed"_s, u"demo"_s, u"--login-delay-ms"_s, u"400"_s }));
        TestHttp browser;
        // One complete attempt with a fresh page, verifier and token, so that a refusal is about
        // the password or the wait and not about an old form.
        auto attempt = [&](const QString &email, const QString &password) {
            QList<std::pair<QString, QString>> form
                = browser.signInForm(authorizeUrl(server.baseUrl(), Pkce::create(), u"s"_s));
            form += { { u"email"_s, email }, { u"password"_s, password } };
            return browser.postForm(QUrl(server.baseUrl() + u"/oauth/authorize"_s), form);
        };
        // Five failures are still answered as ordinary wrong passwords. The hold shows on the
        // attempt after them.
        for (int i = 0; i < 5; ++i) {
            const HttpResult wrong = attempt(u"demo@ombrel.test"_s, u"guess%1"_s.arg(i));
            QCOMPARE(wrong.status, 200);
            QVERIFY(wrong.body.contains("Incorrect e-mail or password."));
        }
        const HttpResult held = attempt(u"demo@ombrel.test"_s, u"ombrel-demo"_s);
        QCOMPARE(held.status, 429);
        // Retry-After counts whole seconds, so a wait of 400 ms must be announced as at least 1
        // and not rounded down to 0.
        QVERIFY(held.header("Retry-After").toInt() >= 1);
        QVERIFY(held.body.contains("Too many failed sign-in attempts"));
        QVERIFY(held.header("Location").isEmpty());
        // A little longer than the 400 ms delay, to leave room for timer inaccuracy.
        QTest::qWait(450);
        QCOMPARE(attempt(u"demo@ombrel.test"_s, u"ombrel-demo"_s).status, 302);
    }

    // The throttle's rules, one account and one address at a time.
    void loginThrottleCountsAccountsAndAddresses_data()
    {
        // The entries are replayed in order, written as account@address. A leading plus marks a
        // successful sign-in in place of a failure.
        QTest::addColumn<QStringList>("failures"); // "account@address", in order
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("held");
        // Five failures for account a from five addresses. No address has more than one, so a hold
        // in the rows using this list comes from the account's count.
        const QStringList sameAccount { u"a@1"_s, u"a@2"_s, u"a@3"_s, u"a@4"_s, u"a@5"_s };
        // The mirror image: five accounts with one failure each, all from address 9, so only the
        // address can reach the limit.
        const QStringList sameAddress { u"a@9"_s, u"b@9"_s, u"c@9"_s, u"d@9"_s, u"e@9"_s };
        QTest::newRow("one account from many addresses") << sameAccount << u"a@6"_s << true;
        // The account is written "A " with a capital and a trailing space, and still has to count
        // as a. Otherwise a change of spelling would start a new count.
        QTest::newRow("account names differ in case") << sameAccount << u"A @7"_s << true;
        QTest::newRow("many accounts from one address") << sameAddress << u"f@9"_s << true;
        // mid(1) drops the first entry and leaves four failures, one below the number that starts
        // a wait.
        QTest::newRow("four failures are free") << sameAccount.mid(1) << u"a@1"_s << false;
        QTest::newRow("another account elsewhere") << sameAccount << u"b@6"_s << false;
        // Four failures, a success, then one more failure. Without the reset that would make five
        // for account a and the next attempt would be held; with it the count is 1.
        QTest::newRow("success clears")
            << (sameAccount.mid(0, 4) + QStringList { u"+a@1"_s, u"a@1"_s }) << u"a@1"_s << false;
    }
    void loginThrottleCountsAccountsAndAddresses()
    {
        QFETCH(QStringList, failures);
        QFETCH(QString, next);
        QFETCH(bool, held);
        // The throttle is used without a server, which allows a long delay of 60000 ms: it cannot
        // run out while the test is running.
        ombrel::devserver::LoginThrottle throttle(60000);
        for (QString f : failures) {
            const bool success = f.startsWith(u'+');
            if (success) f.remove(0, 1);
            if (success)
                throttle.succeeded(f.section(u'@', 0, 0), f.section(u'@', 1));
            else
                throttle.failed(f.section(u'@', 0, 0), f.section(u'@', 1));
        }
        const qint64 wait = throttle.waitMs(next.section(u'@', 0, 0), next.section(u'@', 1));
        QCOMPARE(wait > 0, held);
        // The first hold must not exceed the base delay. A longer value here would mean that the
        // wait grows too early.
        if (held) QVERIFY(wait <= 60000);
    }

    // The rows fall into two groups. With an unknown client or redirect address the server has
    // nowhere it may send the browser, so it shows a page with 400. The other mistakes are
    // reported to the application through a redirect that carries an error code.
    void badAuthorizeRequests_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // empty: error page, no redirect
        QTest::newRow("unknown client") << u"client_id"_s << u"someone-else"_s << 400 << QString();
        QTest::newRow("unknown redirect")
            << u"redirect_uri"_s << u"https://evil.example/cb"_s << 400 << QString();
        QTest::newRow("token response")
            << u"response_type"_s << u"token"_s << 302 << u"unsupported_response_type"_s;
        QTest::newRow("plain pkce")
            << u"code_challenge_method"_s << u"plain"_s << 302 << u"invalid_request"_s;
        QTest::newRow("no challenge")
            << u"code_challenge"_s << QString() << 302 << u"invalid_request"_s;
        QTest::newRow("no state") << u"state"_s << QString() << 302 << u"invalid_request"_s;
        QTest::newRow("bad scope") << u"scope"_s << u"admin"_s << 302 << u"invalid_scope"_s;
    }
    // Starts from a correct authorisation address and changes one parameter, so the answer can be
    // put down to that parameter alone.
    void badAuthorizeRequests()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, status);
        QFETCH(QString, error);
        QUrl u = authorizeUrl(m_base, Pkce::create(), u"keep-me"_s);
        QUrlQuery q(u);
        // The old value is removed before the new one is added, because addQueryItem would append
        // a second copy. An empty value in the row means the parameter is left out.
        q.removeQueryItem(field);
        if (!value.isEmpty()) q.addQueryItem(field, value);
        u.setQuery(q);
        const HttpResult r = m_http.get(u);
        QCOMPARE(r.status, status);
        if (error.isEmpty()) {
            QVERIFY(r.header("Location").isEmpty());
            QVERIFY(r.body.contains("<html"));
        } else {
            QVERIFY(r.header("Location").startsWith(kRedirect.toLatin1()));
            QCOMPARE(queryItem(r.header("Location"), u"error"_s), error);
            QVERIFY(!queryItem(r.header("Location"), u"error_description"_s).isEmpty());
            // The state goes back with the error so that the application can match it to its
            // request. In the row without a state there is nothing to return, so it is not
            // checked.
            if (field != u"state"_s)
                QCOMPARE(queryItem(r.header("Location"), u"state"_s), u"keep-me"_s);
        }
    }

    // Covers three ways to misuse a code. Each case fetches a new code, since one exchange, even a
    // failed one, uses a code up; sharing a code would make later cases fail for the wrong reason.
    void codesAreSingleUseAndBoundToTheVerifier()
    {
        // Signs in and returns the code from the redirect, tied to the given challenge. If the
        // sign-in failed, the result is an empty string.
        auto codeFor = [&](const Pkce &pkce) {
            QList<std::pair<QString, QString>> form
                = m_http.signInForm(authorizeUrl(m_base, pkce, u"s"_s));
            form += { { u"email"_s, u"demo@ombrel.test"_s }, { u"password"_s, u"ombrel-demo"_s } };
            return queryItem(
                m_http.postForm(url(u"/oauth/authorize"_s), form).header("Location"), u"code"_s);
        };
        // Posts the exchange with a free choice of verifier and redirect address, the two values
        // that must fit the request the code was made for.
        auto exchange = [&](const QString &code, const QString &verifier,
                            const QString &redirect = kRedirect) {
            return m_http.postForm(url(u"/oauth/token"_s),
                { { u"grant_type"_s, u"authorization_code"_s }, { u"code"_s, code },
                    { u"code_verifier"_s, verifier }, { u"client_id"_s, u"ombrelesk-front"_s },
                    { u"redirect_uri"_s, redirect } });
        };
        const Pkce pkce = Pkce::create();
        QString code = codeFor(pkce);
        // A verifier from a different pair: well formed, but it does not belong to the challenge
        // behind this code.
        HttpResult wrong = exchange(code, Pkce::create().verifier);
        QCOMPARE(wrong.status, 400);
        QCOMPARE(wrong.json()[u"error"_s].toString(), u"invalid_grant"_s);
        QCOMPARE(exchange(code, pkce.verifier).status, 400); // spent by the failed attempt

        code = codeFor(pkce);
        // The verifier is right this time and only the redirect address differs, so the refusal
        // comes from the address.
        QCOMPARE(exchange(code, pkce.verifier, u"io.ombrel.ombreldesk://other"_s).status, 400);

        // A successful exchange followed by the same request again. The two are identical, so only
        // the first use can explain the second answer.
        code = codeFor(pkce);
        QCOMPARE(exchange(code, pkce.verifier).status, 200);
        const HttpResult reused = exchange(code, pkce.verifier);
        QCOMPARE(reused.status, 400);
        QCOMPARE(reused.json()[u"error"_s].toString(), u"invalid_grant"_s);
    }

    // Refreshes twice, once through the JSON route and once through the OAuth form, and shows that
    // both work on the same tokens. It signs in for itself because a spent token is replayed at
    // the end, which would end the shared session if m_demo were used.
    void refreshTokensRotate()
    {
        const TestHttp::Tokens first = m_http.signIn(m_base, u"demo@ombrel.test"_s);
        const HttpResult refreshed = m_http.postJson(
            url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, first.refresh } });
        QCOMPARE(refreshed.status, 200);
        const QString next = refreshed.json()[u"refresh_token"_s].toString();
        // An empty token would also differ from the first one, hence both conditions.
        QVERIFY(!next.isEmpty() && next != first.refresh);
        QCOMPARE(
            m_http.get(url(u"/api/auth/user"_s), refreshed.json()[u"access_token"_s].toString())
                .status,
            200);
        // The token issued by the JSON route is accepted by the form route, and is spent by it.
        const HttpResult viaToken = m_http.postForm(url(u"/oauth/token"_s),
            { { u"grant_type"_s, u"refresh_token"_s }, { u"refresh_token"_s, next },
                { u"client_id"_s, u"ombrelesk-front"_s } });
        QCOMPARE(viaToken.status, 200);
        // Replays the token that the form route has just replaced, this time at the JSON route. A
        // route that did not see the other's rotation would answer 200.
        QCOMPARE(
            m_http.postJson(url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, next } }).status,
            401);
    }

    // A spent refresh token used again means someone holds a copy: the whole sign-in session
    // ends, the token that replaced it and the access tokens issued in it included; other
    // sessions of the same user go on. Signing out ends the session in the same way.
    void replayAndSignOutEndTheSession_data()
    {
        QTest::addColumn<bool>("signOut"); // false: replay the first refresh token
        QTest::newRow("replayed refresh token") << false;
        QTest::newRow("sign-out") << true;
    }
    // Two sessions of the same user are opened and one of them is ended. The tests before the
    // branch record that its tokens work, so the 401 answers afterwards mean that the session
    // ended and not that the tokens were bad from the start.
    void replayAndSignOutEndTheSession()
    {
        QFETCH(bool, signOut);
        // The control session. It must survive whatever happens to the other one.
        const TestHttp::Tokens other = m_http.signIn(m_base, u"demo@ombrel.test"_s);
        const TestHttp::Tokens first = m_http.signIn(m_base, u"demo@ombrel.test"_s);
        const HttpResult rotated = m_http.postJson(
            url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, first.refresh } });
        QCOMPARE(rotated.status, 200);
        const QString access = rotated.json()[u"access_token"_s].toString();
        const QString refresh = rotated.json()[u"refresh_token"_s].toString();
        // Exchanges the access token for one that is bound to acme. It descends from the session,
        // so it has to die with it too.
        const HttpResult validated = m_http.get(
            url(u"/o/acme/api/auth/validate-user-details?organization_id="_s + m_acmeId), access);
        QCOMPARE(validated.status, 200);
        const QString orgToken = validated.json()[u"token"_s].toString();
        // The older access token is still good after the rotation: a refresh replaces the refresh
        // token only.
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), first.access).status, 200);
        QCOMPARE(m_http.get(url(u"/o/acme/api/tickets/counts"_s), orgToken).status, 200);

        if (signOut) {
            QCOMPARE(m_http
                         .postForm(url(u"/oauth/logout"_s),
                             { { u"client_id"_s, u"ombrelesk-front"_s },
                                 { u"refresh_token"_s, refresh } })
                         .status,
                200);
        } else {
            // Replays the refresh token that the rotation above already spent.
            const HttpResult replay = m_http.postJson(
                url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, first.refresh } });
            QCOMPARE(replay.status, 401);
        }
        // This one was the newest refresh token and had not been used. It is refused only because
        // its session is gone.
        QCOMPARE(
            m_http.postJson(url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, refresh } })
                .status,
            401);
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), access).status, 401);
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), first.access).status, 401);
        QCOMPARE(m_http.get(url(u"/o/acme/api/tickets/counts"_s), orgToken).status, 401);

        // Checked after the other session has ended: both the access token and the refresh token
        // of the control session still work.
        QCOMPARE(m_http.get(url(u"/api/auth/user"_s), other.access).status, 200);
        QCOMPARE(
            m_http.postJson(url(u"/api/auth/refresh"_s), { { u"refresh_token"_s, other.refresh } })
                .status,
            200);
    }

    // The who column names a kind of token that the test body builds. The statuses separate the
    // cases: 401 for a token that does not count, 403 for a valid user without access, 404 for an
    // unknown organisation or a path naming another one, 400 when only the query names another
    // one.
    void organisationAccess_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("no token") << u"none"_s << u"/o/acme/api/tickets"_s << 401;
        QTest::newRow("garbage token") << u"garbage"_s << u"/o/acme/api/tickets"_s << 401;
        QTest::newRow("expired token") << u"expired"_s << u"/o/acme/api/tickets"_s << 401;
        QTest::newRow("foreign key") << u"forged"_s << u"/o/acme/api/tickets"_s << 401;
        QTest::newRow("member") << u"demo"_s << u"/o/acme/api/tickets"_s << 200;
        QTest::newRow("not a member") << u"sam"_s << u"/o/acme/api/tickets"_s << 403;
        QTest::newRow("member elsewhere") << u"sam"_s << u"/o/globex/api/tickets"_s << 200;
        QTest::newRow("org token") << u"acme-token"_s << u"/o/acme/api/tickets"_s << 200;
        // A token bound to one organisation must not open another.
        QTest::newRow("org token of another org")
            << u"globex-token"_s << u"/o/acme/api/tickets"_s << 403;
        QTest::newRow("validation for non-member")
            << u"sam"_s << u"/o/acme/api/auth/validate-user-details"_s << 403;
        // The reverse direction: an organisation token is no identity token, so the identity
        // service rejects it as if there were none.
        QTest::newRow("org token at identity") << u"acme-token"_s << u"/api/auth/user"_s << 401;
        QTest::newRow("unknown organisation") << u"demo"_s << u"/o/nobody/api/tickets"_s << 404;
        QTest::newRow("query names another org")
            << u"demo"_s << u"/o/acme/api/tickets?organization_id=GLOBEX"_s << 400;
        QTest::newRow("path names another org")
            << u"demo"_s << u"/o/acme/api/organizations/GLOBEX/agent/assignable"_s << 404;
        QTest::newRow("permissions") << u"demo"_s << u"/o/acme/api/permissions/me"_s << 200;
    }
    void organisationAccess()
    {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(int, status);
        // The rows use a word in place of the id. Paths without that word are left as they are.
        path.replace(u"GLOBEX"_s, m_globexId);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QJsonObject demoClaims = claimsOf(m_demo.access);
        QString token;
        if (who == u"demo"_s)
            token = m_demo.access;
        else if (who == u"sam"_s)
            token = m_sam.access;
        else if (who == u"garbage"_s)
            token = u"not.a.jwt"_s;
        else if (who == u"expired"_s) {
            // Real claims signed with the server's own key, with only the expiry moved 5 seconds
            // into the past. The refusal therefore concerns the time and not the signature.
            QJsonObject c = demoClaims;
            c[u"exp"_s] = now - 5;
            token = QString::fromLatin1(forgeToken(c, serverKey()));
        } else if (who == u"forged"_s) {
            // The opposite case: claims that are still valid, signed with a 32-byte key that is
            // not the server's.
            token = QString::fromLatin1(forgeToken(demoClaims, QByteArray(32, 'k')));
        } else if (who.endsWith(u"-token"_s)) {
            // "acme-token" gives the nick name acme. The token is then fetched by someone who is a
            // member there: demo for acme, sam for globex.
            const QString nick = who.section(u'-', 0, 0);
            const QString orgId = nick == u"acme"_s ? m_acmeId : m_globexId;
            const HttpResult v
                = m_http.get(url(u"/o/"_s + nick
                                 + u"/api/auth/validate-user-details?organization_id="_s + orgId),
                    nick == u"acme"_s ? m_demo.access : m_sam.access);
            QCOMPARE(v.status, 200);
            token = v.json()[u"token"_s].toString();
            // Confirms that the token is bound to the intended organisation before it is used to
            // test access.
            QCOMPARE(claimsOf(token)[u"org_id"_s].toString(), orgId);
        }
        const HttpResult r = m_http.get(url(path), token);
        QCOMPARE(r.status, status);
        // The success flag in the body has to agree with the status. Requests that end in an error
        // still answer in the usual JSON form.
        QCOMPARE(r.json()[u"success"_s].toBool(), status == 200);
        if (status == 200 && path.contains(u"/tickets"_s)) {
            const QJsonObject pagination = r.json()[u"data"_s][u"pagination"_s].toObject();
            QVERIFY(pagination[u"total"_s].toInt() > 0);
            // The request names no page size, so the default of 10 applies and the page count is
            // rounded up: 251 tickets give (251 + 9) / 10 = 26 pages, 250 give 25.
            QCOMPARE(
                pagination[u"totalPages"_s].toInt(), (pagination[u"total"_s].toInt() + 9) / 10);
        }
    }

    // Each count is the total of the list that its filter shows.
    void countsMatchTheirLists_data()
    {
        // The count column is the key in the counts answer and the filter column the value for the
        // list. They are not spelled alike: the key "open" goes with the filter "open_status",
        // while the filter "open" belongs to the key "all_active".
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("filter");
        QTest::newRow("all") << u"all_tickets"_s << u"all"_s;
        QTest::newRow("new") << u"new"_s << u"new"_s;
        QTest::newRow("open") << u"open"_s << u"open_status"_s;
        QTest::newRow("active") << u"all_active"_s << u"open"_s;
        QTest::newRow("unread") << u"unread"_s << u"unread"_s;
        QTest::newRow("pending") << u"pending"_s << u"pending"_s;
        QTest::newRow("waiting") << u"waiting_customer"_s << u"waiting_customer"_s;
        QTest::newRow("resolved") << u"resolved"_s << u"resolved"_s;
        QTest::newRow("closed") << u"closed"_s << u"closed"_s;
        QTest::newRow("high") << u"high"_s << u"high"_s;
        QTest::newRow("urgent") << u"urgent"_s << u"urgent"_s;
        QTest::newRow("participant") << u"participant_tickets"_s << u"participant_tickets"_s;
        QTest::newRow("mine") << u"my_tickets"_s << u"my_tickets"_s;
        // The text is pasted into the query as it stands, so the ampersand adds a second parameter
        // next to the filter.
        QTest::newRow("breached") << u"sla_breached"_s << u"open&sla_breached=1"_s;
    }
    // Compares two answers of the server with each other and not with fixed numbers, so it holds
    // no matter how many tickets the earlier slots created.
    void countsMatchTheirLists()
    {
        QFETCH(QString, count);
        QFETCH(QString, filter);
        // Runs for two users in two organisations, since counts such as the unread or own tickets
        // depend on who asks.
        for (const TestHttp::Tokens &who : { m_demo, m_sam }) {
            const QString org = who.access == m_sam.access ? u"globex"_s : u"acme"_s;
            const QString base = m_base + u"/o/"_s + org + u"/api"_s;
            const QJsonValue counted
                = m_http.get(QUrl(base + u"/tickets/counts"_s), who.access).json()[u"data"_s][count];
            // A misspelled or missing key would turn into 0 through toInt and could match an empty
            // list by accident. Requiring a number rules that out.
            QVERIFY(counted.isDouble());
            // One item per page is enough, because only the total is read.
            const HttpResult list = m_http.get(
                QUrl(base + u"/tickets?page=1&limit=1&filter_type="_s + filter), who.access);
            QCOMPARE(list.status, 200);
            // The default of -1 makes a missing total differ from a valid count.
            QCOMPARE(counted.toInt(),
                list.json()[u"data"_s][u"pagination"_s][u"total"_s].toInt(-1));
        }
    }

    // The tallies the inbox counters read agree with the tickets after every kind of change.
    void ticketTalliesFollowTickets()
    {
        // Opens a database of its own in the test process. With no server involved, the statements
        // below are the only changes that can move the tallies.
        QTemporaryDir dir;
        ombrel::devserver::Database db;
        QString error;
        QVERIFY2(db.open(dir.filePath(u"db.sqlite"_s), &error), qPrintable(error));
        // Turns the rows into plain strings such as "o|s1||1|0|3", so that two results can be
        // compared and printed as lists. The columns are found by the short aliases in the SQL.
        const auto tallies = [&](const QString &sql) {
            QStringList rows;
            for (const QVariantMap &row : db.all(sql))
                rows << QStringList { row.value(u"o"_s).toString(), row.value(u"s"_s).toString(),
                            row.value(u"a"_s).toString(), row.value(u"p"_s).toString(),
                            row.value(u"m"_s).toString(), row.value(u"n"_s).toString() }
                            .join(u'|');
            return rows;
        };
        // Compares the kept tallies with a fresh count over the tickets, both in the same order.
        // Tallies of 0 are left out, because the fresh count has no row for an empty group. A
        // missing agent counts as an empty string, and the number of senders is capped at 2: none,
        // one, or several.
        const auto agree = [&] {
            const QStringList kept = tallies(u"SELECT org_id o, status_id s, agent_id a, "
                                             "priority p, senders m, n FROM ticket_tallies "
                                             "WHERE n <> 0 ORDER BY 1, 2, 3, 4, 5"_s);
            const QStringList counted = tallies(
                u"SELECT org_id o, status_id s, COALESCE(assigned_agent_id, '') a, priority p, "
                "MIN(message_senders, 2) m, COUNT(*) n FROM tickets GROUP BY 1, 2, 3, 4, 5 "
                "ORDER BY 1, 2, 3, 4, 5"_s);
            // Prints both lists when they differ, since the boolean result alone would not show
            // which group is off.
            if (kept != counted)
                qWarning().noquote() << "kept" << kept << "counted" << counted;
            return kept == counted;
        };
        // Three tickets that differ only in id and number, so they start in one common group with
        // a count of 3.
        for (int i = 1; i <= 3; ++i)
            db.exec(u"INSERT INTO tickets(id, org_id, ticket_number, title, status_id, priority, "
                    "created_at, updated_at, activity_at) VALUES(?, 'o', ?, 'x', 's1', 1, '', '', '')"_s,
                { u"t"_s + QString::number(i), i });
        QVERIFY(agree());
        // Moves tickets between groups by status, by agent and by priority. The ticket t1 changes
        // twice, so the second change has to start from the group the first one put it in.
        db.exec(u"UPDATE tickets SET status_id = 's2' WHERE id = 't1'"_s);
        db.exec(u"UPDATE tickets SET assigned_agent_id = 'ag' WHERE id IN ('t1', 't2')"_s);
        db.exec(u"UPDATE tickets SET priority = 3 WHERE id = 't3'"_s);
        QVERIFY(agree());
        // Messages change the sender column of a ticket, and with it the ticket's group: t2 goes
        // to two senders and t3 to one, although no statement here touches the tickets table.
        db.exec(u"INSERT INTO messages(id, ticket_id, sender_id, created_at) VALUES('m1', 't2', 'bob', '')"_s);
        db.exec(u"INSERT INTO messages(id, ticket_id, sender_id, created_at) VALUES('m2', 't2', 'ann', '')"_s);
        db.exec(u"INSERT INTO messages(id, ticket_id, sender_id, created_at) VALUES('m3', 't3', 'bob', '')"_s);
        QVERIFY(agree());
        // Deleting ann's message by flag takes t2 back to one sender. The next statement changes
        // organisation and agent at once, so a single update has to leave one group and enter
        // another, with the agent becoming empty.
        db.exec(u"UPDATE messages SET deleted = 1 WHERE id = 'm2'"_s);
        db.exec(u"UPDATE tickets SET org_id = 'p', assigned_agent_id = NULL WHERE id = 't2'"_s);
        QVERIFY(agree());
        // Removing rows has to lower the tallies as well. Only t2 is left afterwards.
        db.exec(u"DELETE FROM tickets WHERE id IN ('t1', 't3')"_s);
        QVERIFY(agree());
    }

    // The per-ticket sender summary that the unread count reads follows every message change.
    void ticketSenderSummaryFollowsMessages()
    {
        // Like the tally test, this works on a database of its own and looks at one ticket. Each
        // step changes one message and states the summary expected after it.
        QTemporaryDir dir;
        ombrel::devserver::Database db;
        QString error;
        QVERIFY2(db.open(dir.filePath(u"db.sqlite"_s), &error), qPrintable(error));
        db.exec(u"INSERT INTO tickets(id, org_id, ticket_number, title, status_id, created_at, "
                "updated_at, activity_at) VALUES('t1', 'o', 1, 'x', 's', '', '', '')"_s);
        // Gives the number of different senders, a slash, and the first sender, for example
        // "2/ann". The ticket row has to exist, since the result is read without a test.
        auto summary = [&] {
            const auto row = db.one(
                u"SELECT message_senders, first_sender FROM tickets WHERE id = 't1'"_s);
            return row->value(u"message_senders"_s).toString() + u'/'
                + row->value(u"first_sender"_s).toString();
        };
        // The sender is a QVariant so that a message without one can be stored as NULL.
        auto post = [&](const QString &id, const QVariant &sender) {
            db.exec(u"INSERT INTO messages(id, ticket_id, sender_id, created_at) "
                    "VALUES(?, 't1', ?, '')"_s,
                { id, sender });
        };
        QCOMPARE(summary(), u"0/"_s);
        post(u"m1"_s, u"bob"_s);
        QCOMPARE(summary(), u"1/bob"_s);
        // A second message by bob leaves the number at 1: people are counted, not messages.
        post(u"m2"_s, u"bob"_s);
        QCOMPARE(summary(), u"1/bob"_s);
        // Ann wrote last and yet becomes the first sender, so "first" means first in text order
        // and not in time.
        post(u"m3"_s, u"ann"_s);
        QCOMPARE(summary(), u"2/ann"_s);
        // Deleting by flag keeps the row, but the message no longer counts, and bob is first
        // again.
        db.exec(u"UPDATE messages SET deleted = 1 WHERE id = 'm3'"_s);
        QCOMPARE(summary(), u"1/bob"_s);
        post(u"m4"_s, QVariant()); // a message without a sender counts as someone else's
        QCOMPARE(summary(), u"2/"_s);
        // Leaves two messages that count: m1, now by cy, and m2 by bob. The changed sender raises
        // the number to 2, and bob stays first because he sorts before cy.
        db.exec(u"DELETE FROM messages WHERE id = 'm4'"_s);
        db.exec(u"UPDATE messages SET sender_id = 'cy' WHERE id = 'm1'"_s);
        QCOMPARE(summary(), u"2/bob"_s);
        // With every message flagged, the summary returns to the starting value and keeps no old
        // name.
        db.exec(u"UPDATE messages SET deleted = 1"_s);
        QCOMPARE(summary(), u"0/"_s);
    }

    // Checks that the demo data offers something for the screens that depend on it. The numbers
    // are lower limits where other slots add tickets, and exact only where nothing in this class
    // changes them.
    void demoDataIsThere()
    {
        const QJsonObject counts = m_http.get(QUrl(acme(u"/tickets/counts"_s)), m_demo.access)
                                       .json()[u"data"_s]
                                       .toObject();
        QVERIFY(counts[u"all_tickets"_s].toInt() >= 250);
        // The key is passed as the failure text, so the log names the counter that is empty.
        for (const char *key : { "my_tickets", "new", "open", "resolved", "closed",
                 "waiting_customer", "unread", "high", "urgent" })
            QVERIFY2(counts[QString::fromLatin1(key)].toInt() > 0, key);
        const QJsonArray agents
            = m_http
                  .get(QUrl(acme(u"/organizations/"_s + m_acmeId + u"/agent/assignable"_s)),
                      m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        QCOMPARE(agents.size(), 6);
        const QJsonObject perms = m_http.get(QUrl(acme(u"/permissions/me"_s)), m_demo.access)
                                      .json()[u"data"_s]
                                      .toObject();
        // The same user is owner in one organisation and not in the other, which other slots use
        // to test for missing permissions.
        QCOMPARE(perms[u"is_owner"_s].toBool(), true);
        const QJsonObject globexPerms
            = m_http.get(QUrl(m_base + u"/o/globex/api/permissions/me"_s), m_demo.access)
                  .json()[u"data"_s]
                  .toObject();
        QCOMPARE(globexPerms[u"is_owner"_s].toBool(), false);
        QVERIFY(!globexPerms[u"permissions"_s].toArray().isEmpty());
        // Conversations carry system lines, internal notes and media attachments.
        bool system = false, note = false, image = false, audio = false;
        const QJsonArray tickets
            = m_http.get(QUrl(acme(u"/tickets?filter_type=all&limit=60"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        // Looks through up to 60 conversations and notes which kinds occur at least once. No
        // single ticket needs to have them all, so the flags are only set and not cleared.
        for (const QJsonValue &t : tickets) {
            const QJsonArray msgs
                = m_http
                      .get(QUrl(acme(u"/chat/"_s + t[u"id"_s].toString() + u"/messages"_s)),
                          m_demo.access)
                      .json()[u"data"_s][u"items"_s]
                      .toArray();
            for (const QJsonValue &m : msgs) {
                // Type 5 is also what the line "Status changed from Open to Resolved" carries in
                // hubAnnouncesTicketChanges.
                system |= m[u"type"_s].toInt() == 5;
                // A view type of 1 marks an internal remark, as in the conversation test, where
                // ordinary messages from a customer have 0.
                note |= m[u"view_type"_s].toInt() == 1;
                for (const QJsonValue &a : m[u"attachments"_s].toArray()) {
                    // File types 3 and 2 are what the upload test gets for a PNG picture and a WAV
                    // recording.
                    image |= a[u"file_type"_s].toInt() == 3;
                    audio |= a[u"file_type"_s].toInt() == 2;
                }
            }
        }
        QVERIFY(system && note && image && audio);
    }

    void contactSearchByTypeAndText()
    {
        // The query part has to start with an ampersand, because the organisation id already opens
        // the query.
        const auto search = [this](const QString &query) {
            return m_http.get(QUrl(acme(u"/contacts/search?organization_id="_s + m_acmeId + query)),
                m_demo.access);
        };
        const QJsonObject people = search(u"&page=1&limit=8&types=0"_s).json();
        const QJsonArray items = people.value(u"data"_s).toObject().value(u"items"_s).toArray();
        // Needed because the loop that follows would pass on an empty list without checking
        // anything.
        QVERIFY(!items.isEmpty());
        for (const QJsonValue &v : items)
            QCOMPARE(v.toObject().value(u"type"_s).toInt(), 0);
        // The text narrows it down; SQL wildcards in it are plain characters.
        const QString first = items.first().toObject().value(u"display_name"_s).toString();
        const QJsonArray named
            = search(u"&types=0&q="_s + QString::fromLatin1(QUrl::toPercentEncoding(first)))
                  .json()
                  .value(u"data"_s)
                  .toObject()
                  .value(u"items"_s)
                  .toArray();
        QVERIFY(!named.isEmpty());
        QCOMPARE(named.first().toObject().value(u"display_name"_s).toString(), first);
        // The text is two percent signs after decoding. If they reached the SQL pattern as
        // wildcards, they would match every contact; as plain characters they match none.
        QCOMPARE(search(u"&types=0&q=%25%25"_s)
                     .json()
                     .value(u"data"_s)
                     .toObject()
                     .value(u"items"_s)
                     .toArray()
                     .size(),
            0);
        // An unknown contact type is refused and not treated as an empty result.
        QCOMPARE(search(u"&types=7"_s).status, 422);
        QCOMPARE(m_http.get(QUrl(acme(u"/contacts/search?types=0"_s))).status, 401);
    }

    // Follows attributes and custom fields through their whole life: list, create, change, use on
    // a ticket, filter, delete. The steps build on each other through attrId, fieldId and ticket,
    // so their order matters.
    void attributesAndCustomFields()
    {
        const QString t = m_demo.access;
        // Sends raw bytes with a JSON content type, so that bodies of the wrong shape can be
        // tested as well as correct ones.
        auto send = [&](const QByteArray &method, const QString &path, const QByteArray &body,
                        const QString &token) {
            return m_http.send(method, QUrl(acme(path)), body,
                { { "Authorization", "Bearer " + token.toLatin1() },
                    { "Content-Type", "application/json" } });
        };
        // The list answers names; every type has demo rows; types filter.
        HttpResult r = m_http.get(QUrl(acme(u"/attribute/list?types=0&types=1&types=2&types=3&"
                                             u"types=4&types=5&page=1&limit=200"_s)),
            t);
        QCOMPARE(r.status, 200);
        // A set, because the question is only which types occur. Six numbers go into the query and
        // six names must come out, no more and no fewer.
        QSet<QString> types;
        for (const QJsonValue &a : r.json()[u"data"_s][u"items"_s].toArray())
            types.insert(a[u"attribute_type"_s].toString());
        QCOMPARE(types, QSet<QString>({ u"Email"_s, u"Phone Number"_s, u"Address"_s, u"Tag"_s,
                            u"Unit"_s, u"Payment Terms"_s }));
        r = m_http.get(QUrl(acme(u"/attribute/list?types=4&limit=10"_s)), t);
        for (const QJsonValue &a : r.json()[u"data"_s][u"items"_s].toArray())
            QCOMPARE(a[u"attribute_type"_s].toString(), u"Unit"_s);
        QCOMPARE(m_http.get(QUrl(acme(u"/attribute/list?types=6"_s)), t).status, 400);
        // Both services number the types alike: 0 is e-mail.
        const QJsonArray emailLabels
            = m_http.get(QUrl(acme(u"/attribute/type?type=0"_s)), t).json()[u"data"_s].toArray();
        QVERIFY(!emailLabels.isEmpty());
        for (const QJsonValue &a : emailLabels)
            QCOMPARE(a[u"attribute_type"_s].toString(), u"Email"_s);
        // The same number is asked at the identity service, outside any organisation. Its first
        // label being "Work" shows that 0 means e-mail there too.
        QCOMPARE(m_http.get(url(u"/api/attribute/type?type=0"_s), t).json()[u"data"_s][0]
                     [u"name"_s].toString(),
            u"Work"_s);

        // Create, update (the type travels in the query), delete.
        r = m_http.postJson(QUrl(acme(u"/attribute"_s)),
            { { u"name"_s, u"Crate"_s }, { u"attribute_type"_s, 4 }, { u"entry_type"_s, 1 },
                { u"entry_status"_s, 0 } },
            t);
        QCOMPARE(r.status, 201);
        const QString attrId = r.json()[u"data"_s][u"id"_s].toString();
        QCOMPARE(r.json()[u"data"_s][u"created_by"_s].toString().isEmpty(), false);
        // The body is right but the query names type 3 for an attribute of type 4. The answer is
        // 404, so the id alone does not find the record.
        QCOMPARE(send("PUT", u"/attribute?id="_s + attrId + u"&attribute_type=3"_s,
                     R"({"name":"Crate","attribute_type":4})", t)
                     .status,
            404);
        // The same change with the matching type works. The status is sent as the number 1 and
        // comes back as the word "Inactive".
        r = send("PUT", u"/attribute?id="_s + attrId + u"&attribute_type=4"_s,
            R"({"name":"Box","attribute_type":4,"entry_type":1,"entry_status":1})", t);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()[u"data"_s][u"entry_status"_s].toString(), u"Inactive"_s);
        // A blank name and an unknown type together, refused as invalid fields.
        QCOMPARE(send("POST", u"/attribute"_s, R"({"name":" ","attribute_type":9})", t).status, 422);
        // Not a member: refused; a member without the organisation permission cannot write.
        QCOMPARE(m_http.get(QUrl(acme(u"/attribute/list"_s)), m_sam.access).status, 403);
        // In globex demo is a member without that permission, so this 403 comes from the
        // permission and the one above from the missing membership.
        QCOMPARE(m_http.postJson(QUrl(m_base + u"/o/globex/api/attribute"_s),
                         { { u"name"_s, u"X"_s }, { u"attribute_type"_s, 3 } }, t)
                     .status,
            403);
        // Deleting needs the type in the query next to the id, as the update does.
        QCOMPARE(del(QUrl(acme(u"/attribute?id="_s + attrId + u"&attribute_type=4"_s)), t).status,
            200);

        // Definitions: the demo ones, then one of our own.
        r = m_http.get(QUrl(acme(u"/custom-fields?entity_type=ticket"_s)), t);
        QCOMPARE(r.status, 200);
        QVERIFY(r.json()[u"data"_s].toArray().size() >= 5);
        QCOMPARE(m_http.get(QUrl(acme(u"/custom-fields?entity_type=invoice"_s)), t).status, 400);
        // A selection field with two options. Its id is used by the steps that follow, up to its
        // deletion.
        r = send("POST", u"/custom-fields"_s,
            R"({"name":"severity","label":"Severity","field_type":"select","entity_type":"ticket",
                "options":[{"label":"Low","value":"low","color":"#00ff00","is_active":true},
                           {"label":"High","value":"high","color":"#ff0000","is_active":true}]})",
            t);
        QCOMPARE(r.status, 201);
        const QString fieldId = r.json()[u"data"_s][u"id"_s].toString();
        // The name is taken within the ticket fields. A different label and type do not make it
        // acceptable.
        QCOMPARE(send("POST", u"/custom-fields"_s,
                     R"({"name":"severity","label":"Again","field_type":"text","entity_type":"ticket"})", t)
                     .status,
            422);
        // An option whose value contains a comma is refused when the field is defined, before a
        // ticket can store it.
        QCOMPARE(send("POST", u"/custom-fields"_s,
                     R"({"name":"bad","label":"Bad","field_type":"select","entity_type":"ticket",
                         "options":[{"label":"A,B","value":"a,b"}]})",
                     t)
                     .status,
            422);

        // Values on a ticket: checked against the definition, shown in the ticket record.
        const QString ticket = createTicket(u"Custom field values"_s);
        const QString values = u"/custom-field-values/ticket/"_s + ticket;
        // "medium" is well-formed text but not among the options low and high, so the value is
        // judged against the definition.
        QCOMPARE(send("PUT", values,
                     ("[{\"field_definition_id\":\"" + fieldId.toUtf8() + "\",\"value\":\"medium\"}]"), t)
                     .status,
            422);
        // Valid JSON of the wrong shape gets 400, while a value that does not fit its field gets
        // 422.
        QCOMPARE(send("PUT", values, R"({"not":"an array"})", t).status, 400);
        r = send("PUT", values,
            ("[{\"field_definition_id\":\"" + fieldId.toUtf8() + "\",\"value\":\"high\"}]"), t);
        QCOMPARE(r.status, 200);
        QCOMPARE(m_http.get(QUrl(acme(values)), t).json()[u"data"_s][0][u"value"_s].toString(),
            u"high"_s);
        const QJsonObject record
            = m_http.get(QUrl(acme(u"/tickets/"_s + ticket)), t).json()[u"data"_s].toObject();
        // Starts as false, so a record that leaves the field out fails as well as one that shows
        // it wrongly.
        bool shown = false;
        for (const QJsonValue &v : record[u"custom_field_values"_s].toArray()) {
            if (v[u"field_definition_id"_s].toString() != fieldId) continue;
            // The stored value is "high", and the record shows the label and colour of that
            // option.
            shown = v[u"display_value"_s].toString() == u"High"_s
                && v[u"display_color"_s].toString() == u"#ff0000"_s;
        }
        QVERIFY(shown);

        // The ticket list honours cf_filters; malformed filters get a 400.
        auto listed = [&](const QString &filters) {
            QUrl u(acme(u"/tickets"_s));
            u.setQuery(u"filter_type=all&limit=100&cf_filters="_s
                + QString::fromLatin1(QUrl::toPercentEncoding(filters)));
            return m_http.get(u, t);
        };
        r = listed(u"[{\"field_definition_id\":\""_s + fieldId + u"\",\"value\":\"high\"}]"_s);
        QCOMPARE(r.status, 200);
        const QJsonArray hits = r.json()[u"data"_s][u"items"_s].toArray();
        // The field was created in this test and only one ticket has a value for it, so exactly
        // one hit is right whatever else the inbox contains.
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0][u"id"_s].toString(), ticket);
        // A percent sign with the pattern operator must be searched for literally. As a wildcard
        // it would find the ticket with "high".
        QCOMPARE(listed(u"[{\"field_definition_id\":\""_s + fieldId
                     + u"\",\"value\":\"%\",\"op\":\"ilike\"}]"_s)
                     .json()[u"data"_s][u"items"_s]
                     .toArray()
                     .size(),
            0);
        QCOMPARE(listed(u"{not json"_s).status, 400);
        QCOMPARE(listed(u"[{\"value\":\"x\"}]"_s).status, 400);

        // Toggle and delete; deleting takes the stored values with it.
        r = send("PUT", u"/custom-fields/"_s + fieldId + u"/toggle-active"_s, {}, t);
        QCOMPARE(r.json()[u"data"_s][u"entry_status"_s].toInt(), 0);
        QCOMPARE(del(QUrl(acme(u"/custom-fields/"_s + fieldId)), t).status, 200);
        // The ticket still exists and its list is asked for as before. The value is gone because
        // its definition is.
        QCOMPARE(m_http.get(QUrl(acme(values)), t).json()[u"data"_s].toArray().size(), 0);
        // A deleted definition cannot be changed any more.
        QCOMPARE(send("PUT", u"/custom-fields/"_s + fieldId, R"({"label":"Gone"})", t).status, 404);
    }

    // Gathers wrong requests and checks that each gets a fitting status. The last part sends SQL
    // text as a search and then compares the ticket count, to show that it was treated as words.
    void badInputGetsClearErrors()
    {
        const QString t = m_demo.access;
        // Uses send because postJson takes a JSON object and could not produce a broken body.
        HttpResult r = m_http.send("POST", QUrl(acme(u"/tickets"_s)), "{not json",
            { { "Authorization", "Bearer " + t.toLatin1() },
                { "Content-Type", "application/json" } });
        QCOMPARE(r.status, 400);
        // Two mistakes in one request. Both fields have to be named in the answer, so the check
        // does not stop at the first.
        r = m_http.postJson(
            QUrl(acme(u"/tickets"_s)), { { u"title"_s, u"  "_s }, { u"priority"_s, 9 } }, t);
        QCOMPARE(r.status, 422);
        QVERIFY(r.json()[u"errors"_s][u"fields"_s].toObject().contains(u"title"_s));
        QVERIFY(r.json()[u"errors"_s][u"fields"_s].toObject().contains(u"priority"_s));
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets?filter_type=everything"_s)), t).status, 400);
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets?limit=-3"_s)), t).status, 400);
        // The sort column is compared with known names, so text that contains SQL is refused and
        // not passed on.
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets?sort_by=title;DROP"_s)), t).status, 400);
        const int before = m_http.get(QUrl(acme(u"/tickets/counts"_s)), t)
                               .json()[u"data"_s][u"all_tickets"_s]
                               .toInt();
        QUrl search(acme(u"/tickets/search"_s));
        // The text combines a quote, a statement and both LIKE wildcards. A total of 0 with status
        // 200 means it was looked for as it stands.
        search.setQuery(u"q="_s
            + QString::fromLatin1(QUrl::toPercentEncoding(u"x'); DROP TABLE tickets; --%_"_s)));
        r = m_http.get(search, t);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()[u"data"_s][u"pagination"_s][u"total"_s].toInt(), 0);
        // The same count as before shows that the search changed nothing.
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets/counts"_s)), t)
                     .json()[u"data"_s][u"all_tickets"_s]
                     .toInt(),
            before);
    }

    // The request guard answers from the head alone and closes the connection: an oversized
    // header block (which Qt's parser would drop, reading the body as a second request), a
    // body over the route's limit, and a large body without a valid token, before any of it is
    // sent.
    void requestsRefusedFromTheirHead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        // A complete request placed in the body of another one. If the server lost track of where
        // the body begins, it would answer this one too.
        const QByteArray smuggled = "GET /api/country HTTP/1.1\r\nHost: x\r\n\r\n";
        // 100 KB in a single header line, far beyond an ordinary header block.
        const QByteArray padding = "X-Padding: " + QByteArray(100 * 1024, 'a') + "\r\n";
        QTest::newRow("oversized headers")
            << "POST /o/acme/api/tickets HTTP/1.1\r\nHost: x\r\n" + padding
                + "Content-Type: text/plain\r\nContent-Length: "
                + QByteArray::number(smuggled.size()) + "\r\n\r\n" + smuggled
            << false << 431;
        // The same request for a caller with a valid token: the size of the headers is judged
        // whoever sends it.
        QTest::newRow("oversized headers, valid token")
            << "POST /o/acme/api/tickets HTTP/1.1\r\nHost: x\r\n" + padding
                + "Content-Type: text/plain\r\nContent-Length: "
                + QByteArray::number(smuggled.size()) + "\r\n\r\n" + smuggled
            << true << 431;
        // Announces 104857600 bytes, which is 100 MB, and sends none of them. An answer can only
        // come from the announced length.
        QTest::newRow("body over the route's limit")
            << QByteArray("POST /o/acme/api/tickets HTTP/1.1\r\nHost: x\r\n"
                          "Content-Type: application/json\r\nContent-Length: 104857600\r\n\r\n")
            << true << 413;
        // Without a token the answer is 401, given before the announced 900000 bytes arrive. A
        // server that waited for the body would time out here, because the test does not send it.
        QTest::newRow("large body, no token")
            << QByteArray("POST /o/acme/api/tickets HTTP/1.1\r\nHost: x\r\n"
                          "Content-Type: application/json\r\nContent-Length: 900000\r\n\r\n")
            << false << 401;
        // Uploads are authorised by the signature in the address and not by a token, so a wrong
        // signature gets 403 here.
        QTest::newRow("large upload, bad signature")
            << QByteArray("PUT /storage/uploads/x?expires=1&sig=00 HTTP/1.1\r\nHost: x\r\n"
                          "Content-Length: 40000000\r\n\r\n")
            << false << 403;
        // A chunked body does not state its length in the head, so the server asks for one with
        // 411 even from a signed-in user.
        QTest::newRow("chunked body")
            << QByteArray("POST /o/acme/api/tickets HTTP/1.1\r\nHost: x\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
            << true << 411;
    }
    // Works on a plain TCP connection, because an HTTP client would correct the headers or wait to
    // send the body.
    void requestsRefusedFromTheirHead()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        // The rows mark the Host line as the place for the Authorization header, which is added
        // there when the row asks for a valid token.
        if (withToken)
            head.replace("Host: x\r\n", "Host: x\r\nAuthorization: Bearer " + m_demo.access.toLatin1() + "\r\n");
        const RawAnswer answer = rawExchange(m_base, head);
        QCOMPARE(answer.status(), status);
        // The server must end the connection itself. Bytes left over from the refused request
        // could otherwise be taken for the start of the next one.
        QVERIFY(answer.closed);
        QCOMPARE(answer.bytes.count("HTTP/1.1 "), 1); // nothing in the body was taken as a request
        QVERIFY(answer.bytes.contains("\r\nConnection: close\r\n"));
        // The server goes on serving.
        QCOMPARE(m_http.get(url(u"/api/country"_s)).status, 200);
    }

    // Values of the wrong JSON type are refused, not turned into text; lone UTF-16 surrogates
    // become U+FFFD and keep the character after them; a huge limit is capped.
    void looseInputIsRefusedOrMended_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title"); // stored title when created
        // A value that converts easily to text, such as 123, must still be refused, so the type is
        // checked before any conversion.
        QTest::newRow("number title") << QByteArray(R"({"title":123})") << 422 << QString();
        QTest::newRow("bool title") << QByteArray(R"({"title":true})") << 422 << QString();
        QTest::newRow("array title") << QByteArray(R"({"title":["a"]})") << 422 << QString();
        QTest::newRow("number description")
            << QByteArray(R"({"title":"ok","description":5})") << 422 << QString();
        // The raw string sends the escape as it is written, and the server's JSON reader has to
        // deal with it. The letter b right after the lone half is the interesting part: it must
        // still be there after the replacement.
        QTest::newRow("lone high surrogate")
            << QByteArray(R"({"title":"a\ud800bc"})") << 201 << u"a\uFFFDbc"_s;
        QTest::newRow("lone low surrogate")
            << QByteArray(R"({"title":"a\udc00bc"})") << 201 << u"a\uFFFDbc"_s;
        QTest::newRow("high surrogate at the end")
            << QByteArray(R"({"title":"ab\ud800"})") << 201 << u"ab\uFFFD"_s;
        // A correct pair must stay intact: d83d and de00 combine to 0x10000 + (0x3d << 10) + 0x200
        // = 0x1F600, one character between a and b.
        QTest::newRow("surrogate pair") << QByteArray(R"({"title":"a\ud83d\ude00b"})") << 201
                                        << u"a\U0001F600b"_s;
    }
    void looseInputIsRefusedOrMended()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, title);
        const HttpResult r = m_http.send("POST", QUrl(acme(u"/tickets"_s)), body,
            { { "Authorization", "Bearer " + m_demo.access.toLatin1() },
                { "Content-Type", "application/json" } });
        QCOMPARE(r.status, status);
        if (status == 422) {
            QVERIFY(!r.json()[u"errors"_s][u"fields"_s].toObject().isEmpty());
            // No ticket was created, so there is nothing to read back.
            return;
        }
        const QString id = r.json()[u"data"_s][u"id"_s].toString();
        QCOMPARE(r.json()[u"data"_s][u"title"_s].toString(), title);
        // Reads the ticket again, because the answer to the creation could show a mended title
        // while something else was stored.
        const HttpResult stored = m_http.get(QUrl(acme(u"/tickets/"_s + id)), m_demo.access);
        QCOMPARE(stored.json()[u"data"_s][u"title"_s].toString(), title);
    }

    void listLimitIsCapped_data()
    {
        QTest::addColumn<QString>("path");
        // Most lists are called items, but notifications use their own name, so the rows say where
        // to look.
        QTest::addColumn<QString>("items"); // where the list is in data
        QTest::newRow("tickets") << u"/tickets?page=1"_s << u"items"_s;
        QTest::newRow("ticket search") << u"/tickets/search?q=e"_s << u"items"_s;
        QTest::newRow("unread") << u"/tickets/unread?page=1"_s << u"items"_s;
        QTest::newRow("contacts") << u"/contacts/search?page=1"_s << u"items"_s;
        QTest::newRow("notifications") << u"/notifications?page=1"_s << u"notifications"_s;
    }
    void listLimitIsCapped()
    {
        QFETCH(QString, path);
        QFETCH(QString, items);
        // Each path in the rows already has a query, so the limit can be added with an ampersand.
        // The oversized value is accepted with 200 and lowered, not refused.
        const HttpResult r
            = m_http.get(QUrl(acme(path + u"&limit=100000000"_s)), m_demo.access);
        QCOMPARE(r.status, 200);
        const QJsonObject data = r.json()[u"data"_s].toObject();
        const int limit = data[u"pagination"_s][u"limit"_s].toInt();
        // The answer has to state the limit actually used, from 1 to 200.
        QVERIFY2(limit >= 1 && limit <= 200, qPrintable(QString::number(limit)));
        QVERIFY(data[items].toArray().size() <= limit);
        // The demo inbox holds more tickets than one page may.
        if (path.startsWith(u"/tickets?"_s)) {
            QVERIFY(data[u"pagination"_s][u"total"_s].toInt() > limit);
            // With more tickets than the limit, the page must be full. A server that capped the
            // number but returned fewer entries would fail here.
            QCOMPARE(data[items].toArray().size(), limit);
        }
    }

    // Opens the hub first and then changes a ticket step by step: create, assign, resolve. After
    // each request the matching event is expected on the hub, and the end compares history and
    // conversation with what was done.
    void hubAnnouncesTicketChanges()
    {
        Socket hub;
        // The socket has to be open before the ticket is created, since the event is sent at the
        // moment of the change.
        QVERIFY(hub.open(
            wsUrl(u"/o/acme/api/tickets/ws?organization_id="_s + m_acmeId, m_demo.access)));
        const QString id = createTicket(u"Hub test ticket"_s);
        QVERIFY(!id.isEmpty());
        // Matches type and id together. The hub reports on the whole organisation, so other events
        // may lie in between.
        const QJsonObject created = hub.waitFor([&](const QJsonObject &o) {
            return o[u"type"_s] == u"NEW_TICKET"_s && o[u"data"_s][u"id"_s] == id;
        });
        QCOMPARE(created[u"data"_s][u"title"_s].toString(), u"Hub test ticket"_s);

        const QJsonArray agents
            = m_http
                  .get(QUrl(acme(u"/organizations/"_s + m_acmeId + u"/agent/assignable?q=priya"_s)),
                      m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        QCOMPARE(agents.size(), 1);
        QCOMPARE(
            m_http
                .send("PUT",
                    QUrl(acme(u"/tickets/"_s + id + u"/assign/"_s + agents[0][u"id"_s].toString())),
                    {}, { { "Authorization", "Bearer " + m_demo.access.toLatin1() } })
                .status,
            200);
        const QJsonObject assigned = hub.waitFor([&](const QJsonObject &o) {
            return o[u"type"_s] == u"TICKET_ASSIGNED"_s && o[u"data"_s][u"ticket_id"_s] == id;
        });
        // Two ids are involved: the request names the agent record by id, and the event names the
        // person by user id.
        QCOMPARE(assigned[u"data"_s][u"assigned_agent_user_id"_s], agents[0][u"user_id"_s]);

        const QJsonArray statuses
            = m_http.get(QUrl(acme(u"/ticket-status?page=1&limit=100"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        // Found by name because the id is needed in the path. It stays empty if the status is
        // missing, and the request then fails.
        QString resolved;
        for (const QJsonValue &s : statuses) {
            if (s[u"name"_s] == u"Resolved"_s) resolved = s[u"id"_s].toString();
        }
        QCOMPARE(statuses[0][u"system_status"_s].toString().toLower(), u"open"_s);
        HttpResult r
            = m_http.send("PUT", QUrl(acme(u"/tickets/"_s + id + u"/status/"_s + resolved)), {},
                { { "Authorization", "Bearer " + m_demo.access.toLatin1() } });
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()[u"data"_s][u"ticket_status_name"_s].toString(), u"Resolved"_s);
        QVERIFY(!r.json()[u"data"_s][u"sla_resolution_reached_at"_s].isNull());
        const QJsonObject status = hub.waitFor([&](const QJsonObject &o) {
            return o[u"type"_s] == u"TICKET_STATUS"_s && o[u"data"_s][u"id"_s] == id;
        });
        // The event also names the status before the change, so a client can report the change
        // without having kept the old value.
        QCOMPARE(status[u"data"_s][u"previous_status_name"_s].toString(), u"Open"_s);

        const QJsonArray history
            = m_http.get(QUrl(acme(u"/tickets/"_s + id + u"/status-history"_s)), m_demo.access)
                  .json()[u"data"_s]
                  .toArray();
        // Only one status change was made here, so the other entry goes back to the creation of
        // the ticket. Assigning an agent adds none.
        QCOMPARE(history.size(), 2);
        const QJsonArray messages
            = m_http.get(QUrl(acme(u"/chat/"_s + id + u"/messages"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        // Messages come newest first, so the line written by the last change is at position 0.
        QCOMPARE(messages[0][u"content"_s].toString(), u"Status changed from Open to Resolved"_s);
        QCOMPARE(messages[0][u"type"_s].toInt(), 5);
    }

    // Two sockets on one conversation and one on the hub must all hear of a message. A fourth
    // belongs to a user outside the organisation and has to be turned away.
    void conversationFrameReachesEverySocket()
    {
        const QString id = createTicket(u"Chat test ticket"_s);
        Socket a, b, hub, intruder;
        QVERIFY(a.open(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_demo.access)));
        QVERIFY(b.open(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_demo.access)));
        QVERIFY(hub.open(wsUrl(u"/o/acme/api/tickets/ws"_s, m_demo.access)));

        // Three frames in a row: one that cannot be read, an internal remark and an ordinary
        // message. The first must not cost the socket its connection, or the other two would not
        // arrive.
        a.ws.sendTextMessage(u"this is not json"_s);
        a.ws.sendTextMessage(uR"({"content":"Internal remark","type":1,"view_type":1})"_s);
        a.ws.sendTextMessage(uR"({"content":"Hello **there**","type":1})"_s);
        auto isHello = [](const QJsonObject &o) { return o[u"content"_s] == u"Hello **there**"_s; };
        // The sender waits for its own message as well. The server returns it with an id, which
        // the frame that was sent did not contain.
        const QJsonObject atA = a.waitFor(isHello);
        const QJsonObject atB = b.waitFor(isHello);
        QVERIFY(!atA[u"id"_s].toString().isEmpty());
        // The same id on both sides shows that one stored message was sent out twice, not two
        // messages.
        QCOMPARE(atA[u"id"_s], atB[u"id"_s]);
        // The frame named no sender; the server takes it from the token that the socket was opened
        // with.
        QCOMPARE(atA[u"sender_id"_s], claimsOf(m_demo.access)[u"user_id"_s]);
        QCOMPARE(atA[u"type"_s].toInt(), 1);
        const QJsonObject note = b.waitFor(
            [](const QJsonObject &o) { return o[u"content"_s] == u"Internal remark"_s; });
        QCOMPARE(note[u"view_type"_s].toInt(), 1);
        const QJsonObject event = hub.waitFor([&](const QJsonObject &o) {
            return o[u"type"_s] == u"NEW_MESSAGE"_s && o[u"data"_s][u"ticket_id"_s] == id;
        });
        QVERIFY(!event.isEmpty());

        const QJsonArray stored
            = m_http.get(QUrl(acme(u"/chat/"_s + id + u"/messages"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        QCOMPARE(stored.size(), 2); // the malformed frame was dropped
        // Newest first, so the ordinary message, sent last, is in front of the internal remark.
        QCOMPARE(stored[0][u"id"_s], atA[u"id"_s]);

        // A stranger's socket is refused with the policy-violation code.
        QSignalSpy closed(&intruder.ws, &QWebSocket::disconnected);
        // Opened without Socket::open, because the event to wait for here is the end of the
        // connection. The spy is already in place when the attempt starts.
        intruder.ws.open(QUrl(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_sam.access)));
        QVERIFY(closed.wait(10000));
        QCOMPARE(intruder.ws.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    }

    // A conversation frame is a message of type 1 only: any other type, or none, is dropped
    // rather than stored as type 1.
    void chatFramesOtherThanTypeOneAreDropped()
    {
        // A new ticket has an empty conversation, so the list at the end contains only what this
        // test wrote.
        const QString id = createTicket(u"Frame type ticket"_s);
        Socket chat;
        QVERIFY(chat.open(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_demo.access)));
        // Each frame has its own content, so a frame that is stored by mistake can be recognised
        // in the comparison. Near misses are included: the text "1", the number 1.5, and a correct
        // type with a view type given as text.
        const QStringList refused { uR"({"content":"t-abc","type":"abc"})"_s,
            uR"({"content":"t-null","type":null})"_s, uR"({"content":"t-true","type":true})"_s,
            uR"({"content":"t-none"})"_s, uR"({"content":"t-two","type":2})"_s,
            uR"({"content":"t-text","type":"1"})"_s, uR"({"content":"t-frac","type":1.5})"_s,
            uR"({"content":"t-view","type":1,"view_type":"1"})"_s };
        for (const QString &frame : refused)
            chat.ws.sendTextMessage(frame);
        // The correct frame goes last. Frames on one connection keep their order, so once it comes
        // back the refused ones have been dealt with too, and no fixed pause is needed.
        chat.ws.sendTextMessage(uR"({"content":"t-one","type":1})"_s);
        QVERIFY(!chat.waitFor([](const QJsonObject &o) { return o[u"content"_s] == u"t-one"_s; })
                     .isEmpty());
        const QJsonArray stored
            = m_http.get(QUrl(acme(u"/chat/"_s + id + u"/messages"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        QStringList contents;
        for (const QJsonValue &m : stored)
            contents.append(m[u"content"_s].toString());
        QCOMPARE(contents, QStringList { u"t-one"_s });
    }

    // A socket that stops reading is closed once its unsent output passes the cap, instead of
    // the server holding every later frame for it.
    void socketThatStopsReadingIsClosed()
    {
        const QString id = createTicket(u"Slow reader ticket"_s);
        // A plain TCP socket, because QWebSocket reads whatever arrives and could not play a
        // client that has stopped reading.
        QTcpSocket slow;
        // Set before connecting. A small receive buffer means that little data can hide in the
        // system and the server's output backs up sooner.
        slow.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        const QUrl u(m_base);
        slow.connectToHost(u.host(), quint16(u.port()));
        QVERIFY(slow.waitForConnected(5000));
        // The upgrade request is written by hand, with the headers a WebSocket handshake requires.
        slow.write("GET /o/acme/api/chat/" + id.toLatin1() + "/ws?token="
            + QUrl::toPercentEncoding(m_demo.access)
            + " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray handshake;
        QDeadlineTimer deadline(10000);
        // Reads one byte at a time and stops exactly at the empty line that ends the headers, so
        // no part of a later frame is taken along.
        while (!handshake.contains("\r\n\r\n") && !deadline.hasExpired()) {
            slow.waitForReadyRead(100);
            handshake += slow.read(1);
            while (slow.bytesAvailable() && !handshake.contains("\r\n\r\n"))
                handshake += slow.read(1);
        }
        QVERIFY2(handshake.startsWith("HTTP/1.1 101"), handshake.constData());
        // Qt now holds at most one byte and leaves the rest in the system's buffer. When that is
        // full, TCP tells the server to wait and the output collects on its side.
        slow.setReadBufferSize(1); // from here on it reads (almost) nothing

        Socket writer;
        QVERIFY(writer.open(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_demo.access)));
        const QString filler(15000, u'x');
        constexpr int frames = 1000; // about 15 MB: more than the socket buffers and the cap
        // In batches that the writer reads back, so that only the slow socket falls behind.
        for (int i = 0; i < frames; ++i) {
            // The number at the end makes each message different, so the wait below can tell the
            // latest from the earlier ones.
            const QString content = filler + QString::number(i);
            writer.ws.sendTextMessage(QString::fromUtf8(
                QJsonDocument(QJsonObject { { u"content"_s, content }, { u"type"_s, 1 } })
                    .toJson(QJsonDocument::Compact)));
            // Waits after 20 messages, at i = 19, 39 and so on up to 999. The second condition
            // matters only if the number of frames is changed to one that 20 does not divide.
            if (i % 20 == 19 || i == frames - 1) {
                QVERIFY2(!writer.waitFor([&](const QJsonObject &o) { return o[u"content"_s] == content; })
                              .isEmpty(),
                    qPrintable(QString::number(i)));
                // waitFor starts at the oldest kept frame. Without clearing, each batch would
                // parse all the large messages before it again.
                writer.frames.clear();
            }
        }

        // Reading again, the slow socket gets what was in flight and then the end.
        slow.setReadBufferSize(0);
        qint64 received = 0;
        deadline.setRemainingTime(20000);
        while (slow.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            slow.waitForReadyRead(100);
            received += slow.readAll().size();
        }
        // The loop also ends at the deadline. The state tells whether the server closed the
        // connection or the time simply ran out.
        QCOMPARE(slow.state(), QAbstractSocket::UnconnectedState);
        // The filler alone makes 1000 * 15000 = 15000000 bytes. A server that had kept everything
        // for this socket would deliver at least that much, so less means that it gave up earlier.
        QVERIFY2(received < qint64(frames) * 15000, qPrintable(QString::number(received)));
    }

    // Follows a file through three steps: ask for an upload address, put the file there, then
    // report it as complete, which creates the message. In between the test changes the address,
    // uploads twice and completes twice; none of that may lead to a second message.
    void uploadGrantPutCompleteMakesOneMessage()
    {
        const QString id = createTicket(u"Upload test ticket"_s);
        Socket chat;
        QVERIFY(chat.open(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_demo.access)));
        // The eight bytes that open a PNG file and 500 bytes of filler, 508 in total. It is not a
        // picture that could be shown; the test only needs bytes it can compare.
        const QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(500, 'x');
        // The file name contains a path that leads out of a folder, to see what becomes of it
        // further on.
        HttpResult grant = m_http.postJson(QUrl(acme(u"/chat/"_s + id + u"/upload-grant"_s)),
            { { u"files"_s,
                QJsonArray { QJsonObject { { u"file_name"_s, u"../../etc/passwd.png"_s },
                    { u"size_bytes"_s, file.size() }, { u"mime_type"_s, u"image/png"_s } } } } },
            m_demo.access);
        QCOMPARE(grant.status, 200);
        const QJsonObject g = grant.json()[u"data"_s][u"grants"_s][0].toObject();
        const QUrl uploadUrl(g[u"upload_url"_s].toString());
        QVERIFY(uploadUrl.toString().startsWith(m_base + u"/storage/"_s));

        // Only the expiry is changed and the signature is kept. A 403 shows that the signature
        // covers the time, so an address cannot be prolonged by editing it.
        QUrl tampered = uploadUrl;
        QUrlQuery tq(tampered);
        tq.removeQueryItem(u"expires"_s);
        tq.addQueryItem(u"expires"_s, QString::number(QDateTime::currentSecsSinceEpoch() + 999999));
        tampered.setQuery(tq);
        QCOMPARE(
            m_http.send("PUT", tampered, file, { { "Content-Type", "image/png" } }).status, 403);
        // The correct address still works after the failed attempt with the changed one, and no
        // token is needed for it.
        QCOMPARE(
            m_http.send("PUT", uploadUrl, file, { { "Content-Type", "image/png" } }).status, 200);
        const HttpResult again
            = m_http.send("PUT", uploadUrl, file, { { "Content-Type", "image/png" } });
        // An address is good for one upload. The second is refused even though the content is the
        // same.
        QCOMPARE(again.status, 409);
        QVERIFY(again.body.contains("<Code>"));

        const QJsonObject completeBody { { u"content"_s, u"Image"_s },
            { u"files"_s,
                QJsonArray { QJsonObject { { u"key"_s, g[u"key"_s] },
                    { u"file_name"_s, u"../../etc/passwd.png"_s },
                    { u"mime_type"_s, u"image/png"_s } } } } };
        // The message is created here and not by the upload. The key from the grant links the two.
        const HttpResult complete = m_http.postJson(
            QUrl(acme(u"/chat/"_s + id + u"/upload-complete"_s)), completeBody, m_demo.access);
        QCOMPARE(complete.status, 201);
        const QJsonObject pushed
            = chat.waitFor([](const QJsonObject &o) { return o[u"content"_s] == u"Image"_s; });
        QCOMPARE(pushed[u"attachments"_s].toArray().size(), 1);
        const QJsonObject attachment = pushed[u"attachments"_s][0].toObject();
        QCOMPARE(attachment[u"file_type"_s].toInt(), 3);
        // Only the last part of the name is left; the folders in front of it are dropped.
        QCOMPARE(attachment[u"file_name"_s].toString(), u"passwd.png"_s);
        // The address in the message can be fetched without a token and gives back the same 508
        // bytes.
        QCOMPARE(m_http.get(QUrl(attachment[u"file_url"_s].toString())).body, file);
        // The key has been used for a message, so completing it again is refused as invalid.
        QCOMPARE(m_http
                     .postJson(QUrl(acme(u"/chat/"_s + id + u"/upload-complete"_s)), completeBody,
                         m_demo.access)
                     .status,
            422);

        const QJsonArray stored
            = m_http.get(QUrl(acme(u"/chat/"_s + id + u"/messages"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        // One message in spite of the repeated upload and the repeated completion.
        QCOMPARE(stored.size(), 1);

        // The multipart fallback stores the files the same way.
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart content;
        content.setHeader(
            QNetworkRequest::ContentDispositionHeader, u"form-data; name=\"content\""_s);
        content.setBody("Voice Message");
        QHttpPart audio;
        // The field name attachments marks the file, and the file name and content type travel in
        // the headers of the part.
        audio.setHeader(QNetworkRequest::ContentDispositionHeader,
            u"form-data; name=\"attachments\"; filename=\"note.wav\""_s);
        audio.setHeader(QNetworkRequest::ContentTypeHeader, u"audio/wav"_s);
        audio.setBody(QByteArray("RIFF....WAVE"));
        multi->append(content);
        multi->append(audio);
        QNetworkRequest request(QUrl(acme(u"/chat/"_s + id + u"/upload"_s)));
        request.setRawHeader("Authorization", "Bearer " + m_demo.access.toLatin1());
        // Goes through the manager directly, since TestHttp has no method for multipart bodies.
        QNetworkReply *reply = m_http.manager().post(request, multi);
        // The parts must exist until the request has been sent. Making the reply their parent ties
        // both together, and deleteLater on the reply then frees them.
        multi->setParent(reply);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        const QJsonObject msg
            = QJsonDocument::fromJson(reply->readAll()).object()[u"data"_s].toObject();
        QCOMPARE(msg[u"attachments"_s][0][u"file_type"_s].toInt(), 2);
        reply->deleteLater();
    }

    // Password hashes, e-mail addresses, tickets and uploads are the owner's only: every folder
    // 0700 and every file 0600 or stricter (runs after the upload test, so uploads are there).
    void dataFolderIsTheOwnersOnly()
    {
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The folder itself is tested on its own, because the walk below visits only what is
        // inside it.
        QCOMPARE(QFileInfo(m_dir.path()).permissions() & others, QFile::Permissions());
        QStringList checked;
        // Hidden entries are included, so a file whose name begins with a dot cannot escape the
        // check.
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            QVERIFY2((info.permissions() & others) == QFile::Permissions(),
                qPrintable(info.filePath()));
            checked.append(QDir(m_dir.path()).relativeFilePath(info.filePath()));
        }
        // Proves that the walk reached the data. An empty folder would pass the loop without a
        // single check.
        QVERIFY(checked.contains(u"devserver.sqlite"_s));
        // Also requires at least one uploaded file in the list. It looks for a path with four
        // slashes and no suffix, the shape storage/uploads/a/b/c.
        QVERIFY(std::any_of(checked.cbegin(), checked.cend(), [](const QString &f) {
            return f.startsWith(u"storage/uploads/"_s) && QFileInfo(f).suffix().isEmpty()
                && f.count(u'/') == 4;
        }));

        // A data folder left open by an older version is closed at start.
        QTemporaryDir open;
        const QString data = open.filePath(u"data"_s);
        QVERIFY(QDir().mkpath(data));
        // Qt writes permissions as hexadecimal digits for owner, user, group and others, so 0x7755
        // lets group and others read and enter the folder.
        QVERIFY(QFile::setPermissions(data, QFile::Permissions(0x7755)));
        DevServerProcess server;
        QVERIFY(server.start(data, { u"--seed"_s, u"empty"_s }));
        QCOMPARE(QFileInfo(data).permissions() & others, QFile::Permissions());
        QCOMPARE(QFileInfo(data + u"/devserver.sqlite"_s).permissions() & others,
            QFile::Permissions());
    }

    // --tickets N tops acme's demo inbox up to N tickets.
    void demoSeedTakesATicketCount()
    {
        // Starts a server with the given options in a new folder and returns acme's ticket count,
        // or -1 if the server does not start or the count is missing. The first page is fetched
        // only if the caller passes a place for it.
        auto acmeTickets = [](const QStringList &args, QJsonArray *firstPage) {
            QTemporaryDir dir;
            DevServerProcess server;
            if (!server.start(dir.path(), args)) return -1;
            TestHttp http;
            const QString token = http.signIn(server.baseUrl(), u"demo@ombrel.test"_s).access;
            if (firstPage)
                *firstPage = http.get(QUrl(server.baseUrl()
                                          + u"/o/acme/api/tickets?page=1&limit=100"_s),
                                     token)
                                 .json()[u"data"_s][u"items"_s]
                                 .toArray();
            return http.get(QUrl(server.baseUrl() + u"/o/acme/api/tickets/counts"_s), token)
                .json()[u"data"_s][u"all_tickets"_s]
                .toInt(-1);
        };
        const int demo = acmeTickets({ u"--seed"_s, u"demo"_s }, nullptr);
        QVERIFY(demo > 0);
        QJsonArray page;
        // The number given is the total to reach, not a number to add to the usual demo tickets.
        QCOMPARE(acmeTickets({ u"--seed"_s, u"demo"_s, u"--tickets"_s, u"1200"_s }, &page),
            1200);
        QCOMPARE(page.size(), 100);
        // A percent sign would mean that a title was made from a pattern whose placeholder was not
        // filled in.
        for (const QJsonValue &t : page)
            QVERIFY(!t[u"title"_s].toString().isEmpty() && !t[u"title"_s].toString().contains(u'%'));
    }

    // Sam creates a ticket in globex and demo, a member there too, gets a notification. The test
    // then reads one, reads the rest and deletes the lot, comparing the unread number after the
    // first two steps. It leaves demo's list in globex empty.
    void notificationsFollowEvents()
    {
        // Sam is not in acme; priya is not signed in: a ticket assigned to demo by nobody else
        // leaves demo's own list alone, so check the owner's list after another member acts in
        // globex instead.
        const QString globex = m_base + u"/o/globex/api"_s;
        const HttpResult created = m_http.postJson(
            QUrl(globex + u"/tickets"_s), { { u"title"_s, u"For everyone"_s } }, m_sam.access);
        QCOMPARE(created.status, 201);
        const HttpResult list
            = m_http.get(QUrl(globex + u"/notifications?page=1&limit=50"_s), m_demo.access);
        QCOMPARE(list.status, 200);
        const QJsonArray items = list.json()[u"data"_s][u"notifications"_s].toArray();
        QVERIFY(!items.isEmpty());
        // The newest notification comes first, so it must be about the ticket just created.
        QCOMPARE(items[0][u"ticket_id"_s], created.json()[u"data"_s][u"id"_s]);
        const int unread = list.json()[u"data"_s][u"unread_count"_s].toInt();
        QVERIFY(unread > 0);
        QCOMPARE(m_http
                     .postJson(QUrl(globex + u"/notifications/"_s + items[0][u"id"_s].toString()
                                   + u"/read"_s),
                         {}, m_demo.access)
                     .status,
            200);
        // Exactly one less, so that marking a single entry does not touch the others.
        QCOMPARE(m_http.get(QUrl(globex + u"/notifications"_s), m_demo.access)
                     .json()[u"data"_s][u"unread_count"_s]
                     .toInt(),
            unread - 1);
        QCOMPARE(
            m_http
                .postJson(QUrl(globex + u"/notifications/read-all?organization_id="_s + m_globexId),
                    {}, m_demo.access)
                .status,
            200);
        QCOMPARE(m_http.get(QUrl(globex + u"/notifications"_s), m_demo.access)
                     .json()[u"data"_s][u"unread_count"_s]
                     .toInt(),
            0);
        QCOMPARE(
            m_http
                .send("DELETE", QUrl(globex + u"/notifications?organization_id="_s + m_globexId),
                    {}, { { "Authorization", "Bearer " + m_demo.access.toLatin1() } })
                .status,
            200);
        QVERIFY(m_http.get(QUrl(globex + u"/notifications"_s), m_demo.access)
                    .json()[u"data"_s][u"notifications"_s]
                    .toArray()
                    .isEmpty());
    }

    // Tests two kinds of hub events that do not come from a change to the ticket itself. The clock
    // warnings are triggered through a development route, so the test need not wait for a timer.
    void hubAnnouncesSlaClocksAndParticipants()
    {
        Socket hub;
        QVERIFY(hub.open(
            wsUrl(u"/o/acme/api/tickets/ws?organization_id="_s + m_acmeId, m_demo.access)));
        // Tighten the urgent policy so that a new urgent ticket is at once within its warning time.
        const QJsonArray policies
            = m_http.get(QUrl(acme(u"/sla-policies"_s)), m_demo.access).json()[u"data"_s].toArray();
        // Priority 3 is the urgent one; its policy is looked up because the id is needed in the
        // path.
        QString urgent;
        for (const QJsonValue &p : policies) {
            if (p[u"priority"_s].toInt() == 3) urgent = p[u"id"_s].toString();
        }
        // A resolution sooner than the first response is refused, and the answer says why.
        const HttpResult backwards = m_http.putJson(QUrl(acme(u"/sla-policies/"_s + urgent)),
            { { u"response_time"_s, 60 }, { u"resolution_time"_s, 30 } }, m_demo.access);
        QCOMPARE(backwards.status, 422);
        QCOMPARE(backwards.json()[u"message"_s].toString(),
            u"Resolution time cannot be shorter than the response time"_s);
        // With a warning time of 60 minutes, targets of 5 and 30 minutes are both inside the
        // warning from the first moment. The change stays in place on the shared server after this
        // slot.
        QCOMPARE(m_http
                     .putJson(QUrl(acme(u"/sla-policies/"_s + urgent)),
                         { { u"response_time"_s, 5 }, { u"resolution_time"_s, 30 },
                             { u"warn_before_minutes"_s, 60 } },
                         m_demo.access)
                     .status,
            200);
        const HttpResult created = m_http.postJson(QUrl(acme(u"/tickets"_s)),
            { { u"title"_s, u"Urgent outage"_s }, { u"priority"_s, 3 } }, m_demo.access);
        QCOMPARE(created.status, 201);
        const QString id = created.json()[u"data"_s][u"id"_s].toString();
        QCOMPARE(created.json()[u"data"_s][u"sla_response_status"_s].toString(), u"running"_s);
        QCOMPARE(created.json()[u"data"_s][u"sla_response_target_minutes"_s].toInt(), 5);

        // At least 2, because the new ticket has a response clock and a resolution clock and both
        // are due for a warning. Other tickets may add more.
        QVERIFY(m_http.postJson(url(u"/__dev/sla-scan"_s), {}).json()[u"data"_s][u"sent"_s].toInt()
            >= 2);
        const QJsonObject nearing = hub.waitFor([&](const QJsonObject &o) {
            return o[u"type"_s] == u"SLA_NEARING"_s && o[u"data"_s][u"ticket_id"_s] == id
                && o[u"data"_s][u"breach_type"_s] == u"response"_s;
        });
        // The target is 5 minutes after creation, so no more than that can be left.
        QVERIFY(nearing[u"data"_s][u"minutes_left"_s].toInt() <= 5);
        QCOMPARE(
            m_http.postJson(url(u"/__dev/sla-scan"_s), {}).json()[u"data"_s][u"sent"_s].toInt(),
            0); // once per clock

        const QJsonArray agents = m_http
                                      .get(QUrl(acme(u"/organizations/"_s + m_acmeId
                                               + u"/participants/agents?search=mei"_s)),
                                          m_demo.access)
                                      .json()[u"data"_s]
                                      .toArray();
        // The search has to single out one person, as the requests below use the first entry.
        QCOMPARE(agents.size(), 1);
        const QString participants
            = acme(u"/organizations/"_s + m_acmeId + u"/tickets/"_s + id + u"/participants"_s);
        QCOMPARE(
            m_http
                .postJson(QUrl(participants),
                    { { u"type"_s, 2 }, { u"user_id"_s, agents[0][u"user_id"_s] } }, m_demo.access)
                .status,
            201);
        // Adding the same person again is a conflict, and the list read at the end must still hold
        // one entry.
        QCOMPARE(
            m_http
                .postJson(QUrl(participants),
                    { { u"type"_s, 2 }, { u"user_id"_s, agents[0][u"user_id"_s] } }, m_demo.access)
                .status,
            409);
        const QJsonObject added = hub.waitFor([&](const QJsonObject &o) {
            return o[u"type"_s] == u"PARTICIPANT_ADDED"_s && o[u"data"_s][u"ticket_id"_s] == id;
        });
        QCOMPARE(added[u"data"_s][u"participant_user_id"_s], agents[0][u"user_id"_s]);
        QCOMPARE(
            m_http.get(QUrl(participants), m_demo.access).json()[u"data"_s].toArray().size(), 1);
    }

    // Tests the switches that let other tests provoke failures, delays and lost connections. They
    // act on the whole shared server, so the reset at the end is part of the test: a switch left
    // on would disturb the slots that follow.
    void faultSwitches()
    {
        const QString t = m_demo.access;
        QCOMPARE(m_http
                     .postJson(url(u"/__dev/fail"_s),
                         { { u"status"_s, 503 }, { u"count"_s, 2 },
                             { u"path_prefix"_s, u"/o/acme/api/tickets"_s } })
                     .status,
            200);
        QCOMPARE(m_http.get(QUrl(acme(u"/permissions/me"_s)), t).status,
            200); // other paths are untouched
        // The prefix covers both the list and the counts, and the two failures are used up across
        // them. The request to another path before did not use one up, so the third matching
        // request succeeds.
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets"_s)), t).status, 503);
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets/counts"_s)), t).status, 503);
        QCOMPARE(m_http.get(QUrl(acme(u"/tickets"_s)), t).status, 200);

        // A delayed answer comes after one sent later without delay.
        QCOMPARE(
            m_http
                .postJson(url(u"/__dev/delay"_s),
                    { { u"ms"_s, 400 }, { u"path_prefix"_s, u"/o/acme/api/tickets/counts"_s } })
                .status,
            200);
        QNetworkRequest slow(QUrl(acme(u"/tickets/counts"_s)));
        slow.setRawHeader("Authorization", "Bearer " + t.toLatin1());
        QNetworkRequest fast(QUrl(acme(u"/permissions/me"_s)));
        fast.setRawHeader("Authorization", "Bearer " + t.toLatin1());
        QStringList order;
        // Both requests are under way together, with the delayed one sent first. If the server
        // handled them strictly one after another, the fast one would have to finish last.
        QNetworkReply *r1 = m_http.manager().get(slow);
        QNetworkReply *r2 = m_http.manager().get(fast);
        connect(r1, &QNetworkReply::finished, this, [&] { order.append(u"slow"_s); });
        connect(r2, &QNetworkReply::finished, this, [&] { order.append(u"fast"_s); });
        // Runs the event loop until both replies have been noted, for 10 seconds at most.
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 10000);
        QCOMPARE(order, (QStringList { u"fast"_s, u"slow"_s }));
        r1->deleteLater();
        r2->deleteLater();

        Socket hub;
        QVERIFY(hub.open(wsUrl(u"/o/acme/api/tickets/ws"_s, t)));
        // The spy is set up before the request, because the connection may be gone by the time the
        // answer is read.
        QSignalSpy gone(&hub.ws, &QWebSocket::disconnected);
        const HttpResult drop
            = m_http.postJson(url(u"/__dev/drop-sockets"_s), { { u"kind"_s, u"hub"_s } });
        QCOMPARE(drop.status, 200);
        QVERIFY(drop.json()[u"data"_s][u"dropped"_s].toInt() >= 1);
        // The signal may already have been counted while the request was running. wait() only
        // notices new signals, so the count is looked at first.
        QVERIFY(!gone.isEmpty() || gone.wait(10000));

        // 200 is not a failure, so the switch refuses it.
        QCOMPARE(m_http.postJson(url(u"/__dev/fail"_s), { { u"status"_s, 200 } }).status, 422);
        QCOMPARE(m_http.postJson(url(u"/__dev/reset"_s), {}).status, 200);
    }

    // The shared server was started without update options or a web push key. The routes then
    // answer 404, which updateFeedVerifiesWithMinisign contrasts with a server that has them.
    void noUpdateFeedUnlessAsked()
    {
        for (const QString &path :
            { u"/updates/latest.json"_s, u"/updates/package"_s, u"/updates/public-key"_s })
            QCOMPARE(m_http.get(url(path)).status, 404);
        QCOMPARE(m_http.get(QUrl(acme(u"/devices/webpush-key"_s)), m_demo.access).status, 404);
    }

    void mapTiles_data()
    {
        // A path is zoom level, column and row. Level z has 2 to the power of z columns and rows,
        // so level 2 has columns 0 to 3, and column 4 is the first one outside.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("the whole world") << u"/tiles/0/0/0.png"_s << 200;
        QTest::newRow("deepest level served") << u"/tiles/7/90/55.png"_s << 200;
        QTest::newRow("past the deepest level") << u"/tiles/8/0/0.png"_s << 404;
        QTest::newRow("x outside the world") << u"/tiles/2/4/0.png"_s << 404;
        QTest::newRow("negative y") << u"/tiles/2/0/-1.png"_s << 404;
        // Text in place of numbers is a malformed request and gets 400, while well-formed numbers
        // outside the map get 404.
        QTest::newRow("not numbers") << u"/tiles/a/b/c.png"_s << 400;
        QTest::newRow("not a picture name") << u"/tiles/0/0/0.jpg"_s << 404;
    }
    void mapTiles()
    {
        QFETCH(QString, path);
        const HttpResult r = m_http.get(url(path));
        QFETCH(int, status);
        QCOMPARE(r.status, status);
        // Only a delivered tile has a picture to look at.
        if (r.status != 200) return;
        QCOMPARE(r.header("content-type"), QByteArray("image/png"));
        const QImage tile = QImage::fromData(r.body, "PNG");
        QCOMPARE(tile.size(), QSize(256, 256));
        // Drawn, not blank: central Africa is land, the South Atlantic sea.
        if (path == u"/tiles/0/0/0.png"_s) {
            // The tile shows the whole world in 256 pixels. Column 146 lies at 146 / 256 * 360 -
            // 180, about 25 degrees east, and row 124 just above the equator, which is land.
            // Column 110 is about 25 degrees west and row 139 south of the equator, which is sea.
            QCOMPARE(tile.pixelColor(146, 124), QColor(0xf2, 0xef, 0xe9));
            QCOMPARE(tile.pixelColor(110, 139), QColor(0xaa, 0xd3, 0xdf));
        }
    }

    // Publishes an update package and checks its signature with the real minisign program, so the
    // format is judged by the tool that defines it and not by the server's own code.
    void updateFeedVerifiesWithMinisign()
    {
        const QString minisign = QStandardPaths::findExecutable(u"minisign"_s);
        // A missing tool fails the test and does not skip it, so the signature check cannot drop
        // out unnoticed.
        if (minisign.isEmpty()) QFAIL("minisign is not installed (scripts/setup-deps installs it)");
        QTemporaryDir dir;
        const QString packagePath = dir.filePath(u"ombrel-desk-2.0.0.tar.gz"_s);
        // Numbers with gaps between them give content that differs from place to place, so a
        // shifted or shortened download would not compare equal.
        QByteArray package;
        for (int i = 0; i < 5000; ++i)
            package += QByteArray::number(i * 7919) + ' ';
        QFile packageFile(packagePath);
        QVERIFY(packageFile.open(QIODevice::WriteOnly));
        packageFile.write(package);
        packageFile.close();
        // One byte 0x04 and 64 more make 65 bytes, the form of an uncompressed public key on the
        // P-256 curve. It is not a real key; the server only has to hand it out as given. The text
        // has no padding, so it is 87 characters long.
        const QString webPushKey = QString::fromLatin1(
            (QByteArray(1, 0x04) + QByteArray(64, 'k'))
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const QStringList args { u"--seed"_s, u"demo"_s, u"--update-version"_s, u"2.0.0"_s,
            u"--update-package"_s, packagePath, u"--update-notes"_s, u"Faster inbox"_s,
            u"--webpush-public-key"_s, webPushKey };

        DevServerProcess server;
        QVERIFY2(server.start(dir.filePath(u"data"_s), args), qPrintable(server.errorOutput()));
        TestHttp http;
        const HttpResult manifest = http.get(QUrl(server.baseUrl() + u"/updates/latest.json"_s));
        QCOMPARE(manifest.status, 200);
        const QJsonObject m = manifest.json();
        QCOMPARE(m[u"version"_s].toString(), u"2.0.0"_s);
        QCOMPARE(m[u"notes"_s].toString(), u"Faster inbox"_s);
        QVERIFY(QDateTime::fromString(m[u"pub_date"_s].toString(), Qt::ISODate).isValid());
        // The manifest names platforms such as linux-x86_64. Qt's names for Windows and for 64-bit
        // ARM differ from those used there and are translated.
        QString os = QSysInfo::kernelType();
        if (os == u"winnt"_s) os = u"windows"_s;
        QString arch = QSysInfo::currentCpuArchitecture();
        if (arch == u"arm64"_s) arch = u"aarch64"_s;
        const QJsonObject entry = m[u"platforms"_s][os + u'-' + arch].toObject();
        QCOMPARE(entry[u"url"_s].toString(), server.baseUrl() + u"/updates/package"_s);

        const HttpResult download = http.get(QUrl(entry[u"url"_s].toString()));
        QCOMPARE(download.status, 200);
        QCOMPARE(download.body, package);
        const HttpResult key = http.get(QUrl(server.baseUrl() + u"/updates/public-key"_s));
        QCOMPARE(key.status, 200);
        // The answer is a whole key file in base64: a comment line, then the key itself on the
        // second line.
        const QByteArray publicKeyFile = QByteArray::fromBase64(key.body.trimmed());
        const QList<QByteArray> keyLines = publicKeyFile.split('\n');
        QVERIFY(keyLines[0].startsWith("untrusted comment: "));
        QCOMPARE(QByteArray::fromBase64(keyLines[1]).size(), 42); // "Ed" + key id + key
        const QByteArray signature
            = QByteArray::fromBase64(entry[u"signature"_s].toString().toLatin1());
        QVERIFY(signature.startsWith("untrusted comment: "));
        // The line break in front matters: "trusted comment: " also occurs inside "untrusted
        // comment: ", so without it the first line alone would satisfy the check.
        QVERIFY(signature.contains("\ntrusted comment: "));

        // Writes data and signature to files and lets minisign compare them using the published
        // key. Both files are overwritten on each call, so nothing of an earlier call remains.
        auto verify = [&](const QByteArray &data) {
            QFile f(dir.filePath(u"downloaded"_s));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(data);
            f.close();
            QFile sig(dir.filePath(u"downloaded.minisig"_s));
            sig.open(QIODevice::WriteOnly | QIODevice::Truncate);
            sig.write(signature);
            sig.close();
            QProcess p;
            p.start(minisign,
                { u"-V"_s, u"-P"_s, QString::fromLatin1(keyLines[1]), u"-m"_s, f.fileName(),
                    u"-x"_s, sig.fileName() });
            p.waitForFinished(30000);
            // The exit code means something only if the program ended normally, so both are
            // required. A crash or a timeout counts as not verified.
            return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QVERIFY(verify(download.body));
        QByteArray tampered = download.body;
        // Changes a single bit of byte 100. The signature has to fail for the smallest possible
        // change, which also shows that verify can return false.
        tampered[100] = char(tampered[100] ^ 1);
        QVERIFY(!verify(tampered));

        const QJsonObject vapid
            = http.get(QUrl(server.baseUrl() + u"/o/acme/api/devices/webpush-key"_s),
                      http.signIn(server.baseUrl(), u"demo@ombrel.test"_s).access)
                  .json();
        QCOMPARE(vapid[u"data"_s][u"public_key"_s].toString(), webPushKey);

        // The signing key is made once and kept from the owner's eyes only.
        QFile secret(dir.filePath(u"data/secrets/minisign.key"_s));
        QCOMPARE(
            secret.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // The first process has to end before the second one opens the same folder.
        server.stop();
        QVERIFY(server.start(dir.filePath(u"data"_s), args));
        // The port may have changed, so the address is asked for again. An unchanged key means
        // that installed clients could still check updates after a restart.
        QCOMPARE(http.get(QUrl(server.baseUrl() + u"/updates/public-key"_s)).body, key.body);
    }

    void updateOptionsAreChecked_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // what the server says as it refuses to start
        QTest::newRow("not a version") << QStringList { u"--update-version"_s, u"1.2"_s }
                                       << u"--update-version must be a version"_s;
        QTest::newRow("missing package") << QStringList { u"--update-version"_s, u"1.2.0"_s,
            u"--update-package"_s, u"/nonexistent/pkg"_s }
                                         << u"--update-package must name a readable file"_s;
        // The server's own program file serves as a package that exists and can be read, so the
        // missing version is the only thing wrong in this row.
        QTest::newRow("package without version")
            << QStringList { u"--update-package"_s, QStringLiteral(OMBREL_DEVSERVER_BIN) }
            << u"--update-package and --update-notes need --update-version"_s;
        QTest::newRow("bad interval") << QStringList { u"--simulate-customers"_s, u"0"_s }
                                      << u"--simulate-customers must be a positive number"_s;
        QTest::newRow("bad web push key") << QStringList { u"--webpush-public-key"_s, u"abc"_s }
                                          << u"--webpush-public-key must be"_s;
        QTest::newRow("tickets without the demo")
            << QStringList { u"--tickets"_s, u"10"_s } << u"--tickets needs --seed demo"_s;
        QTest::newRow("bad ticket count")
            << QStringList { u"--seed"_s, u"demo"_s, u"--tickets"_s, u"many"_s }
            << u"--tickets must be a number"_s;
        QTest::newRow("bad login delay") << QStringList { u"--login-delay-ms"_s, u"0"_s }
                                         << u"--login-delay-ms must be"_s;
    }
    void updateOptionsAreChecked()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        DevServerProcess server;
        // start() returns false because no listening line appears. The reason is then read from
        // the error output.
        QVERIFY(!server.start(dir.path(), args));
        const QString said = server.errorOutput();
        // Looks for the program name followed by the beginning of the message, so a failure of
        // another kind is not mistaken for the refusal.
        QVERIFY2(said.contains(u"ombrel-devserver: "_s + message), qPrintable(said));
    }

    // Lets the simulator act as a customer three times: it opens a ticket, writes a message and
    // makes an enquiry. After each step the test compares the answer, the hub event and the stored
    // ticket, which must agree on customer, title and number.
    void simulatedCustomerWritesLikeACustomer()
    {
        Socket hub;
        QVERIFY(hub.open(
            wsUrl(u"/o/acme/api/tickets/ws?organization_id="_s + m_acmeId, m_demo.access)));
        // The development route needs no token, and the organisation is chosen by nick name.
        const HttpResult opened = m_http.postJson(url(u"/__dev/simulate-customer"_s),
            { { u"kind"_s, u"ticket"_s }, { u"organization"_s, u"acme"_s } });
        QCOMPARE(opened.status, 200);
        const QJsonObject o = opened.json()[u"data"_s].toObject();
        const QString id = o[u"ticket_id"_s].toString();
        const QString contactId = o[u"message"_s][u"sender_id"_s].toString();
        QCOMPARE(o[u"nick_name"_s].toString(), u"acme"_s);
        const QJsonObject newTicket = hub.waitFor([&](const QJsonObject &e) {
            return e[u"type"_s] == u"NEW_TICKET"_s && e[u"data"_s][u"id"_s] == id;
        });
        QCOMPARE(newTicket[u"data"_s][u"sender_id"_s].toString(), contactId);
        const QJsonObject ticket = m_http.get(QUrl(acme(u"/tickets/"_s + id)), m_demo.access)
                                       .json()[u"data"_s]
                                       .toObject();
        // The ticket belongs to the person who wrote the opening message.
        QCOMPARE(ticket[u"contact_id"_s].toString(), contactId);
        // The fields compared below are there, so that equal means equal, not both missing.
        QVERIFY(!contactId.isEmpty());
        QVERIFY(!ticket[u"contact_name"_s].toString().isEmpty());
        QVERIFY(!ticket[u"title"_s].toString().isEmpty());
        QVERIFY(!ticket[u"ticket_number"_s].toVariant().toString().isEmpty());
        QVERIFY(!ticket[u"sla_response_status"_s].toString().isEmpty());
        QCOMPARE(newTicket[u"data"_s][u"created_by_name"_s], ticket[u"contact_name"_s]);
        QCOMPARE(newTicket[u"data"_s][u"contact_name"_s], ticket[u"contact_name"_s]);
        // The opening message comes from the customer, so it is unread for the agent from the
        // start.
        QCOMPARE(ticket[u"unread_count"_s].toInt(), 1);

        Socket chat;
        QVERIFY(chat.open(wsUrl(u"/o/acme/api/chat/"_s + id + u"/ws"_s, m_demo.access)));
        const HttpResult wrote = m_http.postJson(url(u"/__dev/simulate-customer"_s),
            { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s },
                { u"ticket_id"_s, id } });
        QCOMPARE(wrote.status, 200);
        const QJsonObject message = wrote.json()[u"data"_s][u"message"_s].toObject();
        QVERIFY(!message[u"id"_s].toString().isEmpty());
        QVERIFY(!message[u"content"_s].toString().isEmpty());
        QCOMPARE(message[u"sender_id"_s].toString(), contactId);
        const QJsonObject pushed
            = chat.waitFor([&](const QJsonObject &m) { return m[u"id"_s] == message[u"id"_s]; });
        QCOMPARE(pushed[u"content"_s], message[u"content"_s]);
        // A customer's message is visible to both sides, unlike the internal remarks with view
        // type 1.
        QCOMPARE(pushed[u"view_type"_s].toInt(), 0);
        const QJsonObject event = hub.waitFor([&](const QJsonObject &e) {
            return e[u"type"_s] == u"NEW_MESSAGE"_s && e[u"data"_s][u"ticket_id"_s] == id;
        });
        QCOMPARE(event[u"data"_s][u"sender_id"_s].toString(), contactId);
        QCOMPARE(event[u"data"_s][u"sender_name"_s], ticket[u"contact_name"_s]);
        QCOMPARE(event[u"data"_s][u"ticket_number"_s], ticket[u"ticket_number"_s]);
        QCOMPARE(event[u"data"_s][u"ticket_title"_s], ticket[u"title"_s]);
        QCOMPARE(event[u"data"_s][u"content"_s], message[u"content"_s]);
        QVERIFY(!event[u"data"_s][u"preview"_s].toString().isEmpty());

        const QJsonArray stored
            = m_http.get(QUrl(acme(u"/chat/"_s + id + u"/messages"_s)), m_demo.access)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        // The opening message and the one just written. The newest is first, so it stands at
        // position 0.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0][u"id"_s], message[u"id"_s]);
        const QJsonObject after = m_http.get(QUrl(acme(u"/tickets/"_s + id)), m_demo.access)
                                      .json()[u"data"_s]
                                      .toObject();
        // Reading the ticket and its messages through these requests did not mark anything as
        // read, so the number goes from 1 to 2.
        QCOMPARE(after[u"unread_count"_s].toInt(), 2);
        // A second message from the customer is not a response, so the response clock stays in the
        // state it had.
        QCOMPARE(after[u"sla_response_status"_s], ticket[u"sla_response_status"_s]); // no reply yet

        const HttpResult asked = m_http.postJson(url(u"/__dev/simulate-customer"_s),
            { { u"kind"_s, u"enquiry"_s }, { u"organization"_s, u"acme"_s },
                { u"ticket_id"_s, id } });
        QCOMPARE(asked.status, 200);
        const QJsonObject enquiry = hub.waitFor([&](const QJsonObject &e) {
            return e[u"type"_s] == u"CUSTOMER_ENQUIRY"_s && e[u"data"_s][u"ticket_id"_s] == id;
        });
        QCOMPARE(enquiry[u"data"_s][u"contact_name"_s], ticket[u"contact_name"_s]);
        QCOMPARE(enquiry[u"data"_s][u"ticket_title"_s], ticket[u"title"_s]);
        QCOMPARE(enquiry[u"data"_s][u"ticket_number"_s], ticket[u"ticket_number"_s]);

        // Nobody works the ticket yet, so the whole team hears of it.
        const QJsonArray notes = m_http.get(QUrl(acme(u"/notifications?limit=5"_s)), m_demo.access)
                                     .json()[u"data"_s][u"notifications"_s]
                                     .toArray();
        QCOMPARE(notes[0][u"type"_s].toString(), u"CUSTOMER_ENQUIRY"_s);
        QCOMPARE(notes[0][u"ticket_id"_s].toString(), id);

        // Without choices the simulator still does something sensible.
        const HttpResult any = m_http.postJson(url(u"/__dev/simulate-customer"_s), {});
        QCOMPARE(any.status, 200);
        QVERIFY(QStringList({ u"message"_s, u"enquiry"_s, u"ticket"_s })
                    .contains(any.json()[u"data"_s][u"kind"_s].toString()));
    }

    void simulateSwitchRefusesBadChoices_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown kind") << u"{\"kind\":\"shout\"}"_s << 422;
        QTest::newRow("kind not a string") << u"{\"kind\":[1]}"_s << 422;
        QTest::newRow("unknown organisation") << u"{\"organization\":\"nobody\"}"_s << 404;
        // The ticket id contains SQL text. Used as a plain value it matches no ticket, hence 404.
        QTest::newRow("unknown ticket")
            << u"{\"kind\":\"message\",\"organization\":\"acme\",\"ticket_id\":\"x' OR 1=1 --\"}"_s
            << 404;
        // A real ticket, but asked for under the wrong organisation. It must look the same as one
        // that does not exist.
        QTest::newRow("ticket of another organisation")
            << u"{\"kind\":\"message\",\"organization\":\"globex\",\"ticket_id\":\"ACME_TICKET\"}"_s
            << 404;
        QTest::newRow("not json") << u"{kind"_s << 400;
    }
    void simulateSwitchRefusesBadChoices()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        // Puts in a real ticket id of acme. The rows without the placeholder are not changed by
        // it.
        body.replace(u"ACME_TICKET"_s, anyTicket(m_demo.access));
        const HttpResult r = m_http.send("POST", url(u"/__dev/simulate-customer"_s), body.toUtf8(),
            { { "Content-Type", "application/json" } });
        QCOMPARE(r.status, status);
        QCOMPARE(r.json()[u"success"_s].toBool(), false);
        if (status == 422) QVERIFY(r.json()[u"errors"_s][u"fields"_s].isObject());
    }

    // Checks pages, filters and counters of the notifications against each other. It creates three
    // tickets first, so that two pages of two entries exist however many the earlier slots left.
    void notificationPagesAndUnreadCount()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_http
                         .postJson(url(u"/__dev/simulate-customer"_s),
                             { { u"kind"_s, u"ticket"_s }, { u"organization"_s, u"acme"_s } })
                         .status,
                200);
        const HttpResult first
            = m_http.get(QUrl(acme(u"/notifications?page=1&limit=2&organization_id="_s + m_acmeId)),
                m_demo.access);
        QCOMPARE(first.status, 200);
        const QJsonObject data = first.json()[u"data"_s].toObject();
        QCOMPARE(data[u"notifications"_s].toArray().size(), 2);
        const int total = data[u"pagination"_s][u"total"_s].toInt();
        QVERIFY(total >= 3);
        // With 2 entries to a page the division is rounded up: 5 entries give (5 + 1) / 2 = 3
        // pages.
        QCOMPARE(data[u"pagination"_s][u"totalPages"_s].toInt(), (total + 1) / 2);
        const HttpResult second
            = m_http.get(QUrl(acme(u"/notifications?page=2&limit=2"_s)), m_demo.access);
        const QJsonArray secondPage = second.json()[u"data"_s][u"notifications"_s].toArray();
        QCOMPARE(secondPage.size(), std::min(2, total - 2)); // total >= 3: never empty
        // The ids of the first page are kept to show that the second page continues the list and
        // repeats nothing.
        QStringList firstIds;
        for (const QJsonValue &n : data[u"notifications"_s].toArray())
            firstIds.append(n[u"id"_s].toString());
        for (const QJsonValue &n : secondPage) {
            QVERIFY(!n[u"id"_s].toString().isEmpty());
            QVERIFY(!firstIds.contains(n[u"id"_s].toString()));
        }
        const int unread = data[u"unread_count"_s].toInt();
        QVERIFY(unread >= 3);
        const HttpResult count
            = m_http.get(QUrl(acme(u"/notifications/unread-count"_s)), m_demo.access);
        QCOMPARE(count.json()[u"data"_s][u"unread_count"_s].toInt(), unread);
        // The unread number is obtained in three ways: beside the list, from its own route, and as
        // the total of the filtered list. They have to be equal.
        QCOMPARE(m_http.get(QUrl(acme(u"/notifications?unread=true&limit=200"_s)), m_demo.access)
                     .json()[u"data"_s][u"pagination"_s][u"total"_s]
                     .toInt(),
            unread);
        QCOMPARE(
            m_http.get(QUrl(acme(u"/notifications?unread=maybe"_s)), m_demo.access).status, 400);
        QCOMPARE(m_http.get(QUrl(acme(u"/notifications/unread-count"_s))).status, 401);
        QCOMPARE(
            m_http.get(QUrl(acme(u"/notifications/unread-count"_s)), m_sam.access).status, 403);
        // Someone else's notification cannot be read or removed.
        const QString mine = data[u"notifications"_s][0][u"id"_s].toString();
        // Sam has access to globex, but the notification is demo's and lies in acme. The answer is
        // 404 and not 403, so it does not reveal that the id exists.
        QCOMPARE(m_http
                     .postJson(QUrl(m_base + u"/o/globex/api/notifications/"_s + mine + u"/read"_s),
                         {}, m_sam.access)
                     .status,
            404);
        QCOMPARE(del(QUrl(acme(u"/notifications?read=sometimes"_s)), m_demo.access).status, 400);
        // The delete request with an unknown value was refused as a whole. Had it been read as "no
        // filter", the list would be empty now.
        QCOMPARE(m_http.get(QUrl(acme(u"/notifications/unread-count"_s)), m_demo.access)
                     .json()[u"data"_s][u"unread_count"_s]
                     .toInt(),
            unread);
    }

    // A registration belongs to a user within an organisation. The test uses the same token for
    // two people, removes one of the registrations and looks at the other. It removes everything
    // demo registered in acme, which deviceRequestsAreChecked relies on.
    void devicesBelongToTheirUserAndOrganisation()
    {
        const QString devices = acme(u"/devices"_s);
        const QString token = u"fcm:abc/def+ghi=="_s; // characters that need encoding in a path
        HttpResult r = m_http.postJson(QUrl(devices),
            { { u"platform"_s, u"android"_s }, { u"token"_s, token },
                { u"organization_id"_s, m_acmeId } },
            m_demo.access);
        QCOMPARE(r.status, 201);
        const QString id = r.json()[u"data"_s][u"id"_s].toString();
        QCOMPARE(r.json()[u"data"_s][u"platform"_s].toString(), u"android"_s);
        r = m_http.postJson(QUrl(devices),
            { { u"platform"_s, u"android"_s }, { u"token"_s, token },
                { u"organization_id"_s, m_acmeId } },
            m_demo.access);
        // The first request gave 201, the repeated one gives 200 with the same id.
        QCOMPARE(r.status, 200); // registering again keeps one record
        QCOMPARE(r.json()[u"data"_s][u"id"_s].toString(), id);
        // The same device token, but another user and another organisation: this counts as a new
        // record, not as a repeat.
        QCOMPARE(m_http
                     .postJson(QUrl(m_base + u"/o/globex/api/devices"_s),
                         { { u"platform"_s, u"ios"_s }, { u"token"_s, token } }, m_sam.access)
                     .status,
            201);
        const QJsonArray list
            = m_http.get(QUrl(devices), m_demo.access).json()[u"data"_s].toArray();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0][u"token"_s].toString(), token);

        // The token contains a slash, which would split the path into more parts if it were not
        // encoded.
        const QUrl byToken(devices + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(token)));
        QCOMPARE(del(byToken, m_sam.access).status, 403); // sam is not in acme
        QCOMPARE(del(byToken, m_demo.access).status, 200);
        // The second removal finds nothing, which shows that the first one really deleted the
        // record.
        QCOMPARE(del(byToken, m_demo.access).status, 404);
        QCOMPARE(m_http.get(QUrl(devices), m_demo.access).json()[u"data"_s].toArray().size(), 0);
        QCOMPARE(m_http.get(QUrl(m_base + u"/o/globex/api/devices"_s), m_sam.access)
                     .json()[u"data"_s]
                     .toArray()
                     .size(),
            1); // sam's own registration is untouched

        // For a browser the token is a whole JSON text. The unregister route takes it in the body,
        // so it need not fit into a path.
        const QString subscription = u"{\"endpoint\":\"https://push.example/x\",\"keys\":{}}"_s;
        QCOMPARE(
            m_http
                .postJson(QUrl(devices),
                    { { u"platform"_s, u"web"_s }, { u"token"_s, subscription } }, m_demo.access)
                .status,
            201);
        QCOMPARE(m_http
                     .postJson(QUrl(devices + u"/unregister"_s), { { u"token"_s, subscription } },
                         m_demo.access)
                     .status,
            200);
        QCOMPARE(m_http
                     .postJson(QUrl(devices + u"/unregister"_s), { { u"token"_s, subscription } },
                         m_demo.access)
                     .status,
            404);
    }

    void deviceRequestsAreChecked_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        // A body without faults, used in the rows where the fault is the user or the query.
        const QString good = u"{\"platform\":\"ios\",\"token\":\"t1\"}"_s;
        QTest::newRow("no token") << u"none"_s << u"/devices"_s << good << 401 << QString();
        QTest::newRow("not a member") << u"sam"_s << u"/devices"_s << good << 403 << QString();
        QTest::newRow("unknown platform")
            << u"demo"_s << u"/devices"_s << u"{\"platform\":\"desktop\",\"token\":\"t1\"}"_s << 422
            << u"platform"_s;
        QTest::newRow("empty token")
            << u"demo"_s << u"/devices"_s << u"{\"platform\":\"ios\",\"token\":\" \"}"_s << 422
            << u"token"_s;
        QTest::newRow("token not a string")
            << u"demo"_s << u"/devices"_s << u"{\"platform\":\"ios\",\"token\":5}"_s << 422
            << u"token"_s;
        // An organisation named in the body is reported as a wrong field with 422, whereas in the
        // query it is a wrong request with 400.
        QTest::newRow("other organisation in body")
            << u"demo"_s << u"/devices"_s
            << u"{\"platform\":\"ios\",\"token\":\"t1\",\"organization_id\":\"GLOBEX\"}"_s << 422
            << u"organization_id"_s;
        QTest::newRow("other organisation in query")
            << u"demo"_s << u"/devices?organization_id=GLOBEX"_s << good << 400 << QString();
        QTest::newRow("not json") << u"demo"_s << u"/devices"_s << u"[1"_s << 400 << QString();
        QTest::newRow("unregister without token")
            << u"demo"_s << u"/devices/unregister"_s << u"{}"_s << 422 << u"token"_s;
        QTest::newRow("unregister not a member")
            << u"sam"_s << u"/devices/unregister"_s << u"{\"token\":\"t1\"}"_s << 403 << QString();
    }
    // Sends one faulty registration per row. The field column is empty when the status alone tells
    // what was wrong.
    void deviceRequestsAreChecked()
    {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, field);
        body.replace(u"GLOBEX"_s, m_globexId);
        path.replace(u"GLOBEX"_s, m_globexId);
        QList<std::pair<QByteArray, QByteArray>> headers { { "Content-Type", "application/json" } };
        if (who != u"none"_s)
            headers.append({ "Authorization",
                "Bearer " + (who == u"sam"_s ? m_sam.access : m_demo.access).toLatin1() });
        const HttpResult r = m_http.send("POST", QUrl(acme(path)), body.toUtf8(), headers);
        QCOMPARE(r.status, status);
        if (!field.isEmpty())
            QVERIFY(r.json()[u"errors"_s][u"fields"_s].toObject().contains(field));
        // Asked as demo after each row: the refused request must not have stored a device. This
        // holds only because the slot before cleaned up after itself.
        QVERIFY(m_http.get(QUrl(acme(u"/devices"_s)), m_demo.access)
                    .json()[u"data"_s]
                    .toArray()
                    .isEmpty());
    }

    // Goes through checking in and out in acme and compares demo's state in globex before and
    // after. It expects that nobody has set demo's state in acme before, so a slot that does so
    // must come later.
    void availabilityIsKeptPerOrganisation()
    {
        const QUrl mine(acme(u"/me/availability"_s));
        const QUrl theirs(m_base + u"/o/globex/api/me/availability"_s);
        // The demo data checks some globex agents in; whatever it says must not move.
        const QJsonObject globexBefore = m_http.get(theirs, m_demo.access).json()[u"data"_s].toObject();
        HttpResult r = m_http.get(mine, m_demo.access);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()[u"data"_s][u"available"_s].toBool(), false);
        QCOMPARE(r.json()[u"data"_s][u"reason"_s].toString(), u"manual"_s);
        // Before the first change there is no time to show.
        QVERIFY(r.json()[u"data"_s][u"changed_at"_s].isNull());

        r = m_http.putJson(mine, { { u"available"_s, true } }, m_demo.access);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json()[u"data"_s][u"available"_s].toBool(), true);
        QCOMPARE(r.json()[u"data"_s][u"reason"_s].toString(), u"manual"_s);
        const QString checkedIn = r.json()[u"data"_s][u"changed_at"_s].toString();
        QVERIFY(QDateTime::fromString(checkedIn, Qt::ISODateWithMs).isValid());
        r = m_http.putJson(
            mine, { { u"available"_s, true }, { u"reason"_s, u"manual"_s } }, m_demo.access);
        // Setting the state it already has keeps the old time, so the time says since when someone
        // is available and not when the last request came.
        QCOMPARE(r.json()[u"data"_s][u"changed_at"_s].toString(), checkedIn); // nothing changed
        QCOMPARE(m_http.get(mine, m_demo.access).json()[u"data"_s][u"available"_s].toBool(), true);

        r = m_http.putJson(
            mine, { { u"available"_s, false }, { u"reason"_s, u"idle"_s } }, m_demo.access);
        QCOMPARE(r.json()[u"data"_s][u"available"_s].toBool(), false);
        QCOMPARE(r.json()[u"data"_s][u"reason"_s].toString(), u"idle"_s);
        // Times in the same ISO format can be compared as text, since the larger units come first.
        QVERIFY(r.json()[u"data"_s][u"changed_at"_s].toString() >= checkedIn);

        // The other organisation and the other user keep their own state.
        QCOMPARE(m_http.get(theirs, m_demo.access).json()[u"data"_s].toObject(), globexBefore);
        const bool samWas = m_http.get(theirs, m_sam.access).json()[u"data"_s][u"available"_s].toBool();
        // Sets the opposite of whatever sam had, so this is a real change regardless of the demo
        // data.
        QCOMPARE(m_http.putJson(theirs, { { u"available"_s, !samWas } }, m_sam.access).status, 200);
        QCOMPARE(m_http.get(theirs, m_demo.access).json()[u"data"_s].toObject(), globexBefore);
    }

    void availabilityRequestsAreChecked_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        QTest::newRow("no token") << u"none"_s << u"{\"available\":true}"_s << 401 << QString();
        QTest::newRow("not a member") << u"sam"_s << u"{\"available\":true}"_s << 403 << QString();
        QTest::newRow("no state") << u"demo"_s << u"{\"reason\":\"manual\"}"_s << 422
                                  << u"available"_s;
        QTest::newRow("state as text")
            << u"demo"_s << u"{\"available\":\"yes\"}"_s << 422 << u"available"_s;
        QTest::newRow("unknown reason")
            << u"demo"_s << u"{\"available\":false,\"reason\":\"lunch\"}"_s << 422 << u"reason"_s;
        // "offline" is a reason that a client may not give itself; it is refused like an unknown
        // one.
        QTest::newRow("service-only reason")
            << u"demo"_s << u"{\"available\":false,\"reason\":\"offline\"}"_s << 422 << u"reason"_s;
        QTest::newRow("not json") << u"demo"_s << u"available=true"_s << 400 << QString();
    }
    void availabilityRequestsAreChecked()
    {
        QFETCH(QString, who);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, field);
        const QUrl mine(acme(u"/me/availability"_s));
        // The state before the request, whatever the earlier slot left. The comparison at the end
        // needs no fixed value.
        const QJsonObject before = m_http.get(mine, m_demo.access).json()[u"data"_s].toObject();
        QList<std::pair<QByteArray, QByteArray>> headers { { "Content-Type", "application/json" } };
        if (who != u"none"_s)
            headers.append({ "Authorization",
                "Bearer " + (who == u"sam"_s ? m_sam.access : m_demo.access).toLatin1() });
        const HttpResult r = m_http.send("PUT", mine, body.toUtf8(), headers);
        QCOMPARE(r.status, status);
        if (!field.isEmpty())
            QVERIFY(r.json()[u"errors"_s][u"fields"_s].toObject().contains(field));
        // Read as demo in every row. The refused request must leave the state as it was, whoever
        // sent it.
        QCOMPARE(m_http.get(mine, m_demo.access).json()[u"data"_s].toObject(), before);
        // Reading needs the same rights as writing, so the two users without access are refused
        // here too.
        if (who == u"none"_s) QCOMPARE(m_http.get(mine).status, 401);
        if (who == u"sam"_s) QCOMPARE(m_http.get(mine, m_sam.access).status, 403);
    }

    // Runs two processes one after the other on one folder. The second starts with the demo option
    // again and a different demo password, to show that existing data is neither filled up again
    // nor changed.
    void dataSurvivesRestart()
    {
        QTemporaryDir dir;
        DevServerProcess first;
        QVERIFY(first.start(dir.path()));
        TestHttp http;
        TestHttp::Tokens tokens = http.signIn(first.baseUrl(), u"sam@ombrel.test"_s);
        const QString globex = first.baseUrl() + u"/o/globex/api"_s;
        const HttpResult created = http.postJson(QUrl(globex + u"/tickets"_s),
            { { u"title"_s, u"Kept across restarts"_s } }, tokens.access);
        QCOMPARE(created.status, 201);
        const int total = http.get(QUrl(globex + u"/tickets/counts"_s), tokens.access)
                              .json()[u"data"_s][u"all_tickets"_s]
                              .toInt();
        // The folder must be free before the second server opens it, and what was written so far
        // has to be on disk by then.
        first.stop();

        DevServerProcess second;
        QVERIFY(second.start(
            dir.path(), { u"--seed"_s, u"demo"_s, u"--demo-password"_s, u"changed-later"_s }));
        // Signs in with the default password of signIn, not with the one given to the second
        // server.
        tokens = http.signIn(second.baseUrl(), u"sam@ombrel.test"_s); // the stored hash still holds
        QVERIFY(!tokens.access.isEmpty());
        // The second process may listen on another port, so addresses from the first one cannot be
        // reused.
        const QString again = second.baseUrl() + u"/o/globex/api"_s;
        // The same total as before the restart: the ticket created here is still counted, and the
        // demo tickets were not added a second time.
        QCOMPARE(http.get(QUrl(again + u"/tickets/counts"_s), tokens.access)
                     .json()[u"data"_s][u"all_tickets"_s]
                     .toInt(),
            total);
        QCOMPARE(
            http.get(QUrl(again + u"/tickets/"_s + created.json()[u"data"_s][u"id"_s].toString()),
                    tokens.access)
                .json()[u"data"_s][u"title"_s]
                .toString(),
            u"Kept across restarts"_s);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; QImage, the one graphical class
// used here, works without it. The event loop that sockets and network replies depend on is
// available.
QTEST_GUILESS_MAIN(TestDevServer)
#include "tst_devserver.moc"
