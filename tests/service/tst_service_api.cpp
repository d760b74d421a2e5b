// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Logging.h"
#include "service/AbortToken.h"
#include "service/ApiClient.h"
#include "support/LogCapture.h"
#include "support/ServiceHarness.h"

#include <QHttpMultiPart>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {
const QString AcmeId = u"7c1e0a52-aaaa-4b1e-9d3f-000000000001"_s;
const QString BetaId = u"7c1e0a52-bbbb-4b1e-9d3f-000000000002"_s;
// The fake identity service answers Refresh, while the fake organisation service answers Validate
// and Tickets. An answer set up on the other fake would not be used.
const QString Refresh = u"/api/auth/refresh"_s;
const QString Validate = u"/api/auth/validate-user-details"_s;
const QString Tickets = u"/api/tickets"_s;

// Both fields are needed for a refresh to count as successful. failedRefresh and refresherReasons
// show that a 2xx body holding just access_token is treated as malformed.
Answer tokens(const QString &access, const QString &refresh)
{
    return Answer::json(
        200, QJsonObject { { u"access_token"_s, access }, { u"refresh_token"_s, refresh } });
}

Answer orgTokenAnswer(const QString &token)
{
    return Answer::json(200, QJsonObject { { u"success"_s, true }, { u"token"_s, token } });
}

// A harness signed in as user "a1", on acme's ticket list.
struct SignedIn : ServiceHarness {
    // The default of 60 seconds leaves room for tests that hold an answer back on purpose, and
    // tests about stalls pass 200 or 300 ms instead. signIn() without arguments leaves access
    // token "a1" and refresh token "r1" in place, which later checks rely on.
    explicit SignedIn(int transferTimeoutMs = 60'000)
        : ServiceHarness(transferTimeoutMs)
    {
        addOrganisation(u"acme"_s, AcmeId);
        addOrganisation(u"beta"_s, BetaId);
        signIn();
        router.navigate(u"/acme/tickets"_s);
    }
    // The result of orgUrl() is dereferenced unchecked, and it is empty for an unknown nick, so
    // pass only a nick that has been registered with addOrganisation().
    QUrl tickets(const QString &nick = u"acme"_s) const { return *api->orgUrl(nick, Tickets); }
};

// Returns a new form without a parent on each call, so whoever calls it takes ownership. Tests
// pass the function itself to RequestOptions::form(), which lets a request build a second form
// when it has to be sent again.
QHttpMultiPart *makeForm()
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QVariant(u"form-data; name=\"file\"; filename=\"note.txt\""_s));
    part.setBody("hello form");
    form->append(part);
    return form;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test builds its own harness, scripts the two fake services, calls
// the API, waits for the result and then reads back what the fakes received. enqueue() scripts
// answers that are used up in order, setDefault() one that repeats, and setHandler() one computed
// from the request.
class TestServiceApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orgRequestHeadersAndToken_data()
    {
        // Column names and types must match the QFETCH lines in the test, and each row must stream
        // its values in this order.
        QTest::addColumn<bool>("withOrgToken");
        QTest::addColumn<bool>("multipart");
        QTest::newRow("user token, JSON") << false << false;
        QTest::newRow("organisation token, JSON") << true << false;
        QTest::newRow("user token, multipart") << false << true;
    }
    void orgRequestHeadersAndToken()
    {
        QFETCH(bool, withOrgToken);
        QFETCH(bool, multipart);
        SignedIn h;
        QVERIFY(h.isReady());
        const QString orgToken = ServiceHarness::orgToken(AcmeId);
        // The stored token was issued for acme and the request goes to acme, so it takes the place
        // of the user's access token as bearer.
        if (withOrgToken) h.state->storeAppAccessToken(orgToken);
        h.org.enqueue("POST", Tickets, Answer::json(201, QJsonObject { { u"success"_s, true } }));

        RequestOptions options = multipart
            ? RequestOptions::form("POST", makeForm)
            : RequestOptions::json("POST", QJsonObject { { u"a"_s, 1 } });
        // Without this header the client sends "application/json", as the identity test shows. The
        // check below therefore proves that a caller's header replaces the default.
        options.headers.append(RequestOptions::Header { "Accept", "application/vnd.test+json" });
        const ApiResponse res = ServiceHarness::wait(h.api->orgRequest(h.tickets(), options));

        QCOMPARE(res.status(), 201);
        QVERIFY(res.isSuccess());
        const auto sent = h.org.received("POST", Tickets);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].query.queryItemValue(u"organization_id"_s), AcmeId);
        QCOMPARE(sent[0].header("Accept"), QByteArray("application/vnd.test+json"));
        QCOMPARE(sent[0].bearer(), withOrgToken ? orgToken : ServiceHarness::accessToken(u"a1"));
        if (multipart) {
            // The boundary is generated for each form, so only the fixed start of the header can
            // be compared.
            QVERIFY(sent[0].header("Content-Type").startsWith("multipart/form-data; boundary="));
            QVERIFY(sent[0].body.contains("hello form"));
        } else {
            QCOMPARE(sent[0].header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(sent[0].json().toObject().value(u"a").toInt(), 1);
        }
    }

    void urlsCarryOrganisationAndEncodedInput()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        h.org.setDefault("GET", Tickets, Answer::ok());
        // These characters have a meaning inside a URL: left unencoded, "&" would start a new
        // parameter and "#" would cut off the rest as a fragment.
        const QString search = u"a+b & c=d #1 é"_s;
        // The current route is acme's, yet the nick passed here decides the organisation. The null
        // status must vanish from the query altogether rather than appear as "status=".
        ServiceHarness::wait(h.api->orgCall(u"beta"_s, Tickets,
            { { u"page"_s, 1 }, { u"limit"_s, 20 }, { u"status"_s, QString() },
                { u"q"_s, search } }));
        const auto sent = h.org.received("GET", Tickets);
        QCOMPARE(sent.size(), 1);
        // Decoding gives back the text as it was passed in. Comparing whole lists also fixes the
        // order, with organization_id first, and would reveal a stray parameter.
        const auto items = sent[0].query.queryItems(QUrl::FullyDecoded);
        const QList<std::pair<QString, QString>> expected { { u"organization_id"_s, BetaId },
            { u"page"_s, u"1"_s }, { u"limit"_s, u"20"_s }, { u"q"_s, search } };
        QCOMPARE(items, expected);
    }

    void missingOrganisationSendsNothing()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        QVERIFY(!h.api->orgUrl(u"ghost"_s, Tickets));
        const ApiResponse res = ServiceHarness::wait(h.api->orgCall(u"ghost"_s, Tickets));
        QVERIFY(!res.isSuccess());
        // The client's own reason wins over the fallback text that the caller passes to message().
        QCOMPARE(res.message(u"Failed to load tickets"_s), u"Organization not found"_s);
        // A record whose server_url is not a web address is no better than none.
        h.addOrganisation(u"odd"_s, u"o-odd"_s, u"file:///etc"_s);
        QCOMPARE(ServiceHarness::wait(h.api->orgCall(u"odd"_s, Tickets)).message({}),
            u"Organization not found"_s);
        // Checked after both failed calls, so neither the unknown nick nor the unusable server_url
        // caused any traffic.
        QVERIFY(h.org.received().isEmpty());
        QVERIFY(h.identity.received().isEmpty());
    }

    void foreignOrganisationTokenIsDropped()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        // This token belongs to acme, while the request below goes to beta.
        h.state->storeAppAccessToken(ServiceHarness::orgToken(AcmeId));
        h.org.setDefault("GET", Tickets, Answer::ok());
        ServiceHarness::wait(h.api->orgRequest(h.tickets(u"beta"_s)));
        QCOMPARE(h.org.received("GET", Tickets).at(0).bearer(), ServiceHarness::accessToken(u"a1"));
        // The mismatched token is removed from the state, not merely passed over for this one
        // request.
        QVERIFY(h.state->appAccessToken().isEmpty());
    }

    void concurrent401sShareOneRefresh()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        const QString a2 = ServiceHarness::accessToken(u"a2");
        const QString acmeToken = ServiceHarness::orgToken(AcmeId, u"after-refresh");
        // Only the new organisation token is accepted. A resend that carried the fresh access
        // token a2 would get another 401, so the test passes only if the validation runs between
        // refresh and resend.
        h.org.setHandler("GET", Tickets, [&](const FakeService::Received &r) {
            return r.bearer() == acmeToken ? Answer::ok() : Answer::json(401, QJsonObject {});
        });
        // Holding the answer keeps the refresh open long enough for the second request to join it.
        h.identity.enqueue("POST", Refresh, tokens(a2, u"r2"_s).held());
        h.org.setDefault("GET", Validate, orgTokenAnswer(acmeToken));

        auto first = h.api->orgRequest(h.tickets());
        auto second = h.api->orgRequest(h.tickets());
        // Both conditions must be met before the release. If the refresh finished before the
        // second request had gone out, that request could start with the new tokens and nothing
        // would be shared.
        QTRY_COMPARE(h.identity.heldCount(), 1);
        QTRY_COMPARE(h.org.count("GET", Tickets), 2);
        h.identity.releaseHeld();
        const ApiResponse r1 = ServiceHarness::wait(std::move(first));
        const ApiResponse r2 = ServiceHarness::wait(std::move(second));

        QCOMPARE(r1.status(), 200);
        QCOMPARE(r2.status(), 200);
        QCOMPARE(h.identity.count("POST", Refresh), 1);
        // The refresh must use the refresh token from sign-in; r2 exists only in its answer.
        QCOMPARE(h.identity.received("POST", Refresh).at(0).json()[u"refresh_token"].toString(),
            u"r1"_s);
        // The exchange for an organisation token is shared as well, and it already uses the
        // refreshed access token.
        QCOMPARE(h.org.count("GET", Validate), 1);
        QCOMPARE(h.org.received("GET", Validate).at(0).bearer(), a2);
        const auto sent = h.org.received("GET", Tickets);
        // Two first sends answered with 401 plus two resends make four. Entries 2 and 3 are the
        // resends.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[2].bearer(), acmeToken);
        QCOMPARE(sent[3].bearer(), acmeToken);
        QCOMPARE(h.state->accessToken(), a2);
        QCOMPARE(h.state->refreshToken(), u"r2"_s);
    }

    void refreshWithoutOrganisationTokenResendsWithNewAccessToken()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        const QString a2 = ServiceHarness::accessToken(u"a2");
        // A stale organisation token goes after a 401; the exchange gives nothing new.
        h.state->storeAppAccessToken(ServiceHarness::orgToken(AcmeId, u"stale"));
        // The queue is used up in order: the first send gets the 401 and the resend gets the 500
        // below.
        h.org.enqueue("GET", Tickets, Answer::json(401, QJsonObject {}));
        h.org.enqueue(
            "GET", Tickets, Answer::json(500, QJsonObject { { u"message"_s, u"Boom"_s } }));
        h.identity.enqueue("POST", Refresh, tokens(a2, u"r2"_s));
        // A refused validation yields no organisation token, so the resend has to fall back on the
        // new access token a2.
        h.org.setDefault("GET", Validate, Answer::json(403, QJsonObject {}));

        const ApiResponse res = ServiceHarness::wait(h.api->orgRequest(h.tickets()));
        // The resend's answer is returned whatever it is.
        QCOMPARE(res.status(), 500);
        QCOMPARE(res.message({}), u"Boom"_s);
        const auto sent = h.org.received("GET", Tickets);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].bearer(), a2);
        // The stale token must be gone, otherwise the next request to acme would send it again.
        QVERIFY(h.state->appAccessToken().isEmpty());
    }

    void forbiddenExchangesOnce_data()
    {
        QTest::addColumn<QString>("inUse"); // an organisation token already sent with the request
        QTest::addColumn<QString>("issued"); // the organisation token the validation hands out
        QTest::addColumn<int>("validations");
        QTest::addColumn<int>("sends");
        // The user token gets a 403, one validation returns a token for acme, and the request is
        // sent once more with it: 1 validation, 2 sends.
        QTest::newRow("token for this organisation")
            << QString() << ServiceHarness::orgToken(AcmeId) << 1 << 2;
        // The validation for acme hands out beta's token. It is of no use for this request, so
        // there is no resend and the count stays at 1.
        QTest::newRow("token for another organisation")
            << QString() << ServiceHarness::orgToken(BetaId) << 1 << 1;
        QTest::newRow("no token") << QString() << QString() << 1 << 1;
        // The first send already carried an organisation token, so nothing is left to exchange.
        // The token "o2" is on offer but must not be fetched.
        QTest::newRow("refused with an organisation token: final")
            << ServiceHarness::orgToken(AcmeId) << ServiceHarness::orgToken(AcmeId, u"o2") << 0 << 1;
    }
    void forbiddenExchangesOnce()
    {
        QFETCH(QString, inUse);
        QFETCH(QString, issued);
        QFETCH(int, validations);
        QFETCH(int, sends);
        SignedIn h;
        QVERIFY(h.isReady());
        if (!inUse.isEmpty())
            h.state->storeAppAccessToken(inUse);
        // Every send is refused, the resend included. A client that kept exchanging after each 403
        // would exceed the expected counts.
        h.org.setDefault(
            "GET", Tickets, Answer::json(403, QJsonObject { { u"message"_s, u"Forbidden"_s } }));
        h.org.setDefault("GET", Validate,
            issued.isEmpty() ? Answer::json(200, QJsonObject { { u"success"_s, true } })
                             : orgTokenAnswer(issued));

        const ApiResponse res = ServiceHarness::wait(h.api->orgRequest(h.tickets()));
        QCOMPARE(res.status(), 403);
        QCOMPARE(res.message(u"No permission"_s), u"Forbidden"_s);
        QCOMPARE(h.org.count("GET", Validate), validations);
        if (validations == 1) {
            const auto validation = h.org.received("GET", Validate).at(0);
            // The exchange is made with the user's access token, since no organisation token is
            // stored in the rows that validate.
            QCOMPARE(validation.bearer(), ServiceHarness::accessToken(u"a1"));
            QCOMPARE(validation.query.queryItemValue(u"organization_id"_s), AcmeId);
        }
        const auto sent = h.org.received("GET", Tickets);
        QCOMPARE(sent.size(), sends);
        QCOMPARE(sent.first().bearer(), inUse.isEmpty() ? ServiceHarness::accessToken(u"a1") : inUse);
        if (sends == 2) QCOMPARE(sent[1].bearer(), issued);
        // A 403 leads to an exchange at most; refreshing is reserved for a 401.
        QCOMPARE(h.identity.count("POST", Refresh), 0);
    }

    void refreshRaceLostKeepsUserSignedIn()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        const QString a2 = ServiceHarness::accessToken(u"a2");
        // Only a2 is accepted, so success proves that the resend picked up the pair stored by the
        // other refresh.
        h.org.setHandler("GET", Tickets, [&](const FakeService::Received &r) {
            return r.bearer() == a2 ? Answer::ok() : Answer::json(401, QJsonObject {});
        });
        // The refresh will be rejected, but its answer is held so that the stored tokens can
        // change while it is under way.
        h.identity.enqueue("POST", Refresh, Answer::json(401, QJsonObject {}).held());
        // With no organisation token from the validation, the resend goes out with a2, the one
        // bearer the handler accepts.
        h.org.setDefault("GET", Validate, Answer::json(404, QJsonObject {}));

        auto task = h.api->orgRequest(h.tickets());
        QTRY_COMPARE(h.identity.heldCount(), 1);
        // Another refresh (another window) stores a newer pair meanwhile.
        h.state->storeTokens(a2, u"r2"_s);
        h.identity.releaseHeld();
        const ApiResponse res = ServiceHarness::wait(std::move(task));

        // The rejection concerned r1, which is no longer the stored refresh token. The client
        // therefore neither signs out nor reports the 401, but resends with what is stored now.
        QCOMPARE(res.status(), 200);
        QCOMPARE(h.org.received("GET", Tickets).last().bearer(), a2);
        QCOMPARE(h.state->accessToken(), a2);
        QCOMPARE(h.router.path(), u"/acme/tickets"_s);
    }

    void failedRefresh_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasRefreshToken");
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<QByteArray>("refreshBody");
        QTest::addColumn<bool>("signedOut");
        // The session ends only when the refresh is answered with 401 or 403, and even then not on
        // the signup, otp and login pages. Other failures leave the tokens and the route alone.
        QTest::newRow("500 keeps the session")
            << u"/acme/tickets"_s << true << 500 << QByteArray("{}") << false;
        // The status is 200, but refresh_token is absent, so the answer cannot replace the stored
        // pair.
        QTest::newRow("malformed answer keeps the session")
            << u"/acme/tickets"_s << true << 200 << QByteArray(R"({"access_token":"x"})") << false;
        QTest::newRow("rejected signs out")
            << u"/acme/tickets"_s << true << 401 << QByteArray("{}") << true;
        QTest::newRow("403 rejected signs out")
            << u"/acme/tickets"_s << true << 403 << QByteArray() << true;
        QTest::newRow("rejected on /signup stays")
            << u"/signup"_s << true << 401 << QByteArray("{}") << false;
        QTest::newRow("rejected on /otp stays")
            << u"/otp/verify"_s << true << 401 << QByteArray("{}") << false;
        QTest::newRow("rejected on /login stays")
            << u"/login"_s << true << 401 << QByteArray("{}") << false;
        // Status and body are placeholders in this row, because no refresh request is expected.
        QTest::newRow("no refresh token: no refresh, no sign-out")
            << u"/acme/tickets"_s << false << 0 << QByteArray() << false;
    }
    void failedRefresh()
    {
        QFETCH(QString, path);
        QFETCH(bool, hasRefreshToken);
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        QFETCH(bool, signedOut);
        SignedIn h;
        QVERIFY(h.isReady());
        if (!hasRefreshToken) h.secrets->remove(u"refresh_token"_s);
        // The route has to be set before the request, as it decides whether a rejected refresh
        // signs the user out.
        h.router.navigate(path);
        h.org.setDefault(
            "GET", Tickets, Answer::json(401, QJsonObject { { u"message"_s, u"Expired"_s } }));
        Answer refresh = Answer::empty(refreshStatus);
        refresh.body = refreshBody;
        h.identity.setDefault("POST", Refresh, refresh);

        const ApiResponse res = ServiceHarness::wait(h.api->orgRequest(h.tickets()));
        // Without new tokens there is no resend, and the caller gets the first 401 with its
        // message, whatever went wrong in the refresh.
        QCOMPARE(res.status(), 401);
        QCOMPARE(res.message({}), u"Expired"_s);
        QCOMPARE(h.org.count("GET", Tickets), 1);
        QCOMPARE(h.identity.count("POST", Refresh), hasRefreshToken ? 1 : 0);
        // In the /login row the path is the same whether or not a sign-out took place, so this
        // check is the one that tells the two apart.
        QCOMPARE(h.state->accessToken().isEmpty(), signedOut);
        QCOMPARE(h.router.path(), signedOut ? u"/login"_s : path);
    }

    void refresherReasons_data()
    {
        QTest::addColumn<int>("status"); // 0: no refresh token stored; -1: the request stalls
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("authRejected");
        QTest::addColumn<QString>("reason");
        // A lacking refresh token counts as rejected here, although failedRefresh shows that a
        // request in that state does not sign the user out. The caller of the refresher makes that
        // decision.
        QTest::newRow("no refresh token") << 0 << QByteArray() << true << u"no refresh token"_s;
        QTest::newRow("401") << 401 << QByteArray() << true << u"refresh rejected"_s;
        QTest::newRow("network") << -1 << QByteArray() << false << u"network"_s;
        QTest::newRow("not JSON") << 200 << QByteArray("ok") << false
                                  << u"malformed refresh response"_s;
        QTest::newRow("no refresh_token") << 201 << QByteArray(R"({"access_token":"n"})") << false
                                          << u"malformed refresh response"_s;
        QTest::newRow("502") << 502 << QByteArray() << false << u"refresh failed with 502"_s;
    }
    void refresherReasons()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, authRejected);
        QFETCH(QString, reason);
        // The stalled row ends only through the transfer timeout, so it gets 200 ms to keep the
        // test short.
        SignedIn h(status == -1 ? 200 : 60'000);
        QVERIFY(h.isReady());
        if (status == 0) h.secrets->remove(u"refresh_token"_s);
        // The marker values 0 and -1 are not HTTP statuses and become 200 here; real statuses such
        // as 401 or 502 pass through unchanged.
        Answer answer = Answer::empty(qMax(status, 200));
        answer.body = body;
        h.identity.setDefault("POST", Refresh, status == -1 ? answer.never() : answer);

        // Calling the refresher directly leaves out the request code around it, which reacts to a
        // rejection by signing out.
        const RefreshResult result = ServiceHarness::wait(h.api->refresher().refresh());
        QVERIFY(!result.ok());
        QCOMPARE(result.isAuthRejected(), authRejected);
        QCOMPARE(result.error->reason, reason);
        // The refresher itself never clears anything.
        QCOMPARE(h.state->accessToken(), ServiceHarness::accessToken(u"a1"));
    }

    void identityRequestUsesUserTokenAndRefreshes()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        // An organisation token is stored on purpose: the identity service must still see the
        // user's access token.
        h.state->storeAppAccessToken(ServiceHarness::orgToken(AcmeId));
        const QString a2 = ServiceHarness::accessToken(u"a2");
        h.identity.enqueue("GET", u"/api/auth/user"_s, Answer::json(401, QJsonObject {}));
        h.identity.enqueue(
            "GET", u"/api/auth/user"_s, Answer::ok(QJsonObject { { u"id"_s, u"user-1"_s } }));
        h.identity.enqueue("POST", Refresh, tokens(a2, u"r2"_s));

        const ApiResponse res = ServiceHarness::wait(h.api->identityRequest(u"/api/auth/user"_s));
        QVERIFY(res.isSuccess());
        QCOMPARE(res.data().toObject().value(u"id").toString(), u"user-1"_s);
        const auto sent = h.identity.received("GET", u"/api/auth/user"_s);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].bearer(), ServiceHarness::accessToken(u"a1"));
        QCOMPARE(sent[1].bearer(), a2);
        QCOMPARE(sent[0].header("Accept"), QByteArray("application/json"));
        QCOMPARE(sent[0].header("Content-Type"), QByteArray("application/json"));
        const auto refresh = h.identity.received("POST", Refresh).at(0);
        QCOMPARE(refresh.header("Content-Type"), QByteArray("application/json"));
        // The refresh token travels in the JSON body, so the access token, possibly expired, is
        // not sent along.
        QVERIFY(!refresh.hasHeader("Authorization"));
        // Identity requests carry the user token, so the refresh is not followed by an exchange
        // for an organisation token.
        QCOMPARE(h.org.count("GET", Validate), 0);
    }

    void uploadIsRebuiltForTheResend()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        const QString path = u"/api/tickets/1/attachments"_s;
        h.org.enqueue("POST", path, Answer::json(401, QJsonObject {}));
        h.org.enqueue("POST", path, Answer::json(201, QJsonObject { { u"success"_s, true } }));
        h.identity.enqueue("POST", Refresh, tokens(ServiceHarness::accessToken(u"a2"), u"r2"_s));
        h.org.setDefault("GET", Validate, Answer::json(404, QJsonObject {}));
        // The factory is passed, not a finished form, because the 401 makes a second send
        // necessary and each send needs a form of its own.
        const ApiResponse res = ServiceHarness::wait(h.api->orgRequest(
            *h.api->orgUrl(u"acme"_s, path), RequestOptions::form("POST", makeForm)));
        QVERIFY(res.isSuccess());
        const auto sent = h.org.received("POST", path);
        QCOMPARE(sent.size(), 2);
        // The resend must carry the full content again; an empty or half-read form would fail on
        // the second pass.
        for (const auto &r : sent) {
            QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
            QVERIFY(r.body.contains("hello form"));
        }
    }

    void validationIsSingleFlightPerOrganisation()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        const QString acmeToken = ServiceHarness::orgToken(AcmeId);
        // The token follows the organisation asked for, so a result delivered to the wrong caller
        // would show up. Held answers keep the validations open together.
        h.org.setHandler("GET", Validate, [&](const FakeService::Received &r) {
            const QString id = r.query.queryItemValue(u"organization_id"_s);
            return orgTokenAnswer(ServiceHarness::orgToken(id)).held();
        });
        const Organisation acme = *h.state->organisation(u"acme"_s);
        const Organisation beta = *h.state->organisation(u"beta"_s);
        auto a = h.api->orgTokens().validateUser(acme);
        auto again = h.api->orgTokens().validateUser(acme);
        auto b = h.api->orgTokens().validateUser(beta);
        // Three calls make two requests: the second call for acme joins the first, while beta gets
        // its own.
        QTRY_COMPARE(h.org.heldCount(), 2);
        h.org.releaseHeld();
        const ValidationResult ra = ServiceHarness::wait(std::move(a));
        const ValidationResult rAgain = ServiceHarness::wait(std::move(again));
        const ValidationResult rb = ServiceHarness::wait(std::move(b));
        QCOMPARE(h.org.count("GET", Validate), 2);
        QCOMPARE(ra.body()[u"token"].toString(), acmeToken);
        QCOMPARE(rAgain.body()[u"token"].toString(), acmeToken);
        QCOMPARE(rb.body()[u"token"].toString(), ServiceHarness::orgToken(BetaId));
        // Both validations store their token in the same place, so this checks only that one is
        // there, not which.
        QVERIFY(!h.state->appAccessToken().isEmpty());

        // Settled: the next call asks again.
        h.org.setDefault("GET", Validate, orgTokenAnswer(acmeToken));
        // An empty handler lets the default answer take over. The old one would hold this reply
        // too, and the wait below would not get its result.
        h.org.setHandler("GET", Validate, {});
        ServiceHarness::wait(h.api->orgTokens().validateUser(acme));
        QCOMPARE(h.org.count("GET", Validate), 3);
        QCOMPARE(h.state->appAccessToken(), acmeToken);
    }

    void validationWithoutTokenSendsNothing()
    {
        // The plain harness is used because nobody may be signed in here.
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.addOrganisation(u"acme"_s, AcmeId);
        const ValidationResult r = ServiceHarness::wait(
            h.api->orgTokens().validateUser(*h.state->organisation(u"acme"_s)));
        // The 401 is made up by the client, since no request went out. The undefined body sets it
        // apart from an answer that contained JSON.
        QCOMPARE(r.status(), 401);
        QVERIFY(r.body().isUndefined());
        QVERIFY(h.org.received().isEmpty());
    }

    void switcherValidation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expectedBody");
        QTest::newRow("body as received")
            << 200 << QByteArray(R"({"token":"t"})") << QByteArray(R"({"token":"t"})");
        // A caller that parses the body gets an empty object instead of a parse error.
        QTest::newRow("no body becomes {}") << 403 << QByteArray() << QByteArray("{}");
        // HTTP allows no content with a 204, so the body stays empty and is not turned into "{}".
        QTest::newRow("204 carries none") << 204 << QByteArray() << QByteArray();
    }
    void switcherValidation()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expectedBody);
        SignedIn h;
        QVERIFY(h.isReady());
        Answer answer = Answer::empty(status);
        answer.body = body;
        h.org.setDefault("GET", Validate, answer);
        const ApiResponse r = ServiceHarness::wait(
            h.api->orgTokens().validateForSwitch(*h.state->organisation(u"beta"_s)));
        QCOMPARE(r.status(), status);
        QCOMPARE(r.body(), expectedBody);
    }

    void switcherValidationSignsOutWhenRefreshRejected()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        h.org.setDefault(
            "GET", Validate, Answer::json(401, QJsonObject { { u"message"_s, u"Expired"_s } }));
        // The validation's 401 triggers a refresh, and its rejection ends the session just as it
        // does for ordinary requests.
        h.identity.setDefault("POST", Refresh, Answer::json(401, QJsonObject {}));
        const ApiResponse r = ServiceHarness::wait(
            h.api->orgTokens().validateForSwitch(*h.state->organisation(u"beta"_s)));
        QCOMPARE(r.status(), 401);
        QVERIFY(h.state->accessToken().isEmpty());
        QCOMPARE(h.router.path(), u"/login"_s);
        // Organisation records survive the sign-out.
        QVERIFY(h.state->organisation(u"beta"_s));
    }

    void abortedRequests()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        h.org.setDefault("GET", Tickets, Answer::ok().held());
        AbortController controller;

        // Aborted in flight.
        auto task = h.api->orgRequest(h.tickets(), RequestOptions::get(controller.token()));
        // The request must have reached the fake first, otherwise this would test an abort before
        // sending.
        QTRY_COMPARE(h.org.heldCount(), 1);
        // renew() aborts the token handed out before and returns a fresh one, so a new request can
        // start while the old one is dropped.
        const AbortToken next = controller.renew();
        const ApiResponse aborted = ServiceHarness::wait(std::move(task));
        QVERIFY(aborted.isAborted());
        // Callers can tell an abort from a connection failure, and so need not show an error for
        // it.
        QVERIFY(!aborted.isNetworkError());
        QVERIFY(!next.isAborted());

        // Aborted before it was sent: nothing goes out.
        controller.abort();
        // The first request is still in the log and has to go before the check that nothing was
        // sent.
        h.org.clearLog();
        const AbortToken stale = next;
        QVERIFY(ServiceHarness::wait(h.api->orgRequest(h.tickets(), RequestOptions::get(stale)))
                    .isAborted());
        QVERIFY(h.org.received().isEmpty());
    }

    void abortDuringRefreshPreventsResend()
    {
        SignedIn h;
        QVERIFY(h.isReady());
        h.org.setDefault("GET", Tickets, Answer::json(401, QJsonObject {}));
        h.identity.enqueue(
            "POST", Refresh, tokens(ServiceHarness::accessToken(u"a2"), u"r2"_s).held());
        h.org.setDefault("GET", Validate, Answer::json(404, QJsonObject {}));
        AbortController controller;
        auto task = h.api->orgRequest(h.tickets(), RequestOptions::get(controller.token()));
        QTRY_COMPARE(h.identity.heldCount(), 1);
        // The abort falls between the 401 and the resend, while this request is waiting for the
        // refresh.
        controller.abort();
        h.identity.releaseHeld();
        QVERIFY(ServiceHarness::wait(std::move(task)).isAborted());
        // One send means that the successful refresh did not bring the aborted request back.
        QCOMPARE(h.org.count("GET", Tickets), 1);
        // The shared refresh still completed for everybody else.
        QCOMPARE(h.state->refreshToken(), u"r2"_s);
    }

    void stalledConnectionEndsWithError()
    {
        SignedIn h(300);
        QVERIFY(h.isReady());
        h.org.setDefault("GET", Tickets, Answer::ok().never());
        const ApiResponse res = ServiceHarness::wait(h.api->orgRequest(h.tickets()));
        QVERIFY(res.isNetworkError());
        QVERIFY(!res.isAborted());
        QVERIFY(!res.isSuccess());
        // There is no server message to show, so the caller's fallback text is returned.
        QCOMPARE(res.message(u"Failed to load tickets"_s), u"Failed to load tickets"_s);
    }

    // No secret reaches the log, not even in part: no run of 8 characters of
    // a token or of a secret query value appears in any message.
    void logsCarryNoSecrets()
    {
        const QString access = ServiceHarness::accessToken(u"a1");
        // Long enough for the search below: 18 characters give 11 overlapping runs of 8. A secret
        // shorter than 8 characters would not be checked at all.
        const QString refresh = u"REFRESH-7f3a9c1e5b"_s;
        const QString query = u"QUERY-SECRET-42"_s;
        // Created before the harness and read after the inner block has ended, so messages logged
        // while the harness is torn down are captured too. The rule switches on debug output.
        const LogCapture log(u"ombrel.api.debug=true"_s);
        {
            SignedIn h(300);
            QVERIFY(h.isReady());
            // Signs in again with known values, so that the search below has the exact tokens to
            // look for.
            h.signIn(access, refresh);
            h.org.setDefault("GET", Tickets, Answer::ok().never());
            h.identity.setDefault("POST", Refresh, Answer::json(500, QJsonObject {}));
            h.org.setDefault("GET", u"/api/x"_s, Answer::json(401, QJsonObject {}));
            // This call ends in a timeout, and the next one in a 401 with a failed refresh, so the
            // log covers error paths, where details are likely to be written out.
            ServiceHarness::wait(h.api->orgCall(u"acme"_s, Tickets, { { u"token"_s, query } }));
            ServiceHarness::wait(h.api->orgCall(u"acme"_s, u"/api/x"_s));
            // Each secret was really sent.
            QCOMPARE(h.org.received("GET", Tickets).size(), 1);
            QCOMPARE(h.org.received("GET", Tickets).first().query.queryItemValue(u"token"_s), query);
            QCOMPARE(h.org.received("GET", u"/api/x"_s).first().bearer(), access);
            QCOMPARE(h.identity.count("POST", Refresh), 1);
        }
        const QString all = log.text();
        // Proves that API messages were captured; with an empty log the search below would pass
        // without testing anything.
        QVERIFY(all.contains(u"[API]"));
        for (const QString &secret : { access, refresh, query }) {
            // Slides a window of 8 characters over each secret, so a shortened token in the log is
            // found as well as a complete one.
            for (qsizetype i = 0; i + 8 <= secret.size(); ++i)
                QVERIFY2(!all.contains(secret.mid(i, 8)), qPrintable(secret.mid(i, 8)));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestServiceApi)
#include "tst_service_api.moc"
