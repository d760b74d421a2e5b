// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"
#include "core/UserStore.h"
#include "host/bridge/HostBridge.h"
#include "session/LandingViewModel.h"
#include "session/MessageCatalogue.h"
#include "session/SessionController.h"
#include "session/SessionRules.h"
#include "session/organisations/CreateOrganisationViewModel.h"
#include "session/organisations/OrganisationService.h"
#include "session/signin/LoginViewModel.h"
#include "session/signin/SignInController.h"
#include "session/signin/SignInFlow.h"
#include "support/ServiceHarness.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <qcorotimer.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs sign-in, sign-out, organisation switching and creation, and the landing page against fake
// servers owned by ServiceHarness. A test first sets the answers on h.identity or h.org, then
// starts the action and drives its coroutine to the end with ServiceHarness::wait, and last checks
// the router's path, the stores and the requests the servers received. Work that nobody awaits,
// such as an emitted deep link or the logout request, is polled with QTRY_COMPARE instead. Answers
// must be in place before the action starts, because the request goes out during it.
const QString AppId = u"6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s;
// Built from AppId, so it has to stay below it: constants in one source file are initialised from
// top to bottom.
const QString OrgsPath = u"/api/organization/app/"_s + AppId;

// The name is the nick in capitals, and serverUrl decides which fake server the organisation's own
// requests reach.
QJsonObject orgRecord(const QString &nick, const QString &id, const QString &serverUrl)
{
    return { { u"id"_s, id }, { u"nick_name"_s, nick }, { u"name"_s, nick.toUpper() },
        { u"server_url"_s, serverUrl }, { u"logo_url"_s, QString() } };
}

/// The session's objects on the harness, wired as the application wires them.
struct Session {
    // Members are built in this order and destroyed in reverse. The harness comes first because
    // the objects below keep using its stores, client and state; moving it down would hand them
    // objects that do not exist yet.
    ServiceHarness h;
    // Time moves only when a test calls advance, so the sign-in time limit can be passed without
    // waiting.
    ManualClock clock;
    UserStore users { *h.persisted };
    SignInFlow flow { *h.persisted, *h.api, { h.identity.baseUrl(), u"ombrelesk-front"_s }, clock };
    SignInController controller { flow, *h.api, *h.state, users, AppId };
    SessionController session { *h.api, *h.state, AppId, u"ombrelesk-front"_s };
    OrganisationService organisations { *h.api, *h.state, AppId };
    HostBridge bridge;
    QList<QUrl> opened;
    // Read on each call of the opener, so a test can make the browser fail halfway through.
    bool openerWorks = true;

    // The long default keeps a slow machine from causing timeouts; the offline test passes 300 ms
    // because it wants one.
    explicit Session(int transferTimeoutMs = 60'000)
        : h(transferTimeoutMs)
    {
        // Stands in for the system browser. The handler keeps a pointer to this Session, so the
        // object has to stay where it was built for as long as the bridge can call it.
        bridge.registerCommand(
            u"opener"_s, u"open_url"_s, [this](QJsonObject args) -> QCoro::Task<BridgeResult> {
                if (!openerWorks) co_return BridgeResult::failure(u"no browser"_s);
                opened << QUrl(args.value(u"url").toString());
                co_return BridgeResult::answer();
            });
    }

    // Answers the token endpoint with a fresh pair and the user and organisation lists.
    void serveSignIn(const QJsonArray &orgs)
    {
        // Accepts any code and verifier; tests that care about the exchange read the received form
        // themselves.
        h.identity.setHandler("POST", u"/oauth/token"_s, [](const FakeService::Received &) {
            return FakeService::Answer::json(200,
                QJsonObject { { u"access_token"_s, ServiceHarness::accessToken(u"new") },
                    { u"refresh_token"_s, u"r-new"_s } });
        });
        // The id is a number and phone is an extra field on purpose: completing the sign-in is
        // expected to store the id as text and to leave the phone out.
        h.identity.setDefault("GET", u"/api/auth/user"_s,
            FakeService::Answer::ok(QJsonObject { { u"id"_s, 7 }, { u"first_name"_s, u"Dee"_s },
                { u"last_name"_s, u"Mo"_s }, { u"username"_s, u"demo"_s },
                { u"email"_s, u"demo@ombrel.test"_s }, { u"phone"_s, u"123"_s } }));
        h.identity.setDefault("GET", OrgsPath, FakeService::Answer::ok(orgs));
    }

    // The default code is the one the token request is later compared with, so changing it here
    // breaks that check.
    QUrlQuery callbackFor(const QString &state, const QString &code = u"c0de"_s)
    {
        QUrlQuery q;
        q.addQueryItem(u"code"_s, code);
        q.addQueryItem(u"state"_s, state);
        return q;
    }
};
} // namespace

// There are no init or cleanup slots. Tests build their objects on the stack, so leaving the
// function also ends its servers and stores, and nothing carries over to the next test or row.
class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two attempts are begun so that the second can be seen to replace the first.
    void beginBuildsThePkceRequest()
    {
        Session s;
        const auto first = s.flow.begin(u"/acme/tickets"_s);
        const auto second = s.flow.begin();
        const QUrlQuery q(second.authorizeUrl);
        QCOMPARE(second.authorizeUrl.path(), u"/oauth/authorize"_s);
        QStringList names;
        for (const auto &[k, v] : q.queryItems())
            names << k;
        // The comparison covers the order of the parameters as well as their names, because
        // queryItems returns them as they stand in the URL.
        QCOMPARE(names,
            QStringList({ u"response_type"_s, u"client_id"_s, u"redirect_uri"_s, u"state"_s,
                u"scope"_s, u"code_challenge"_s, u"code_challenge_method"_s }));
        // Decoded fully, since the colon and slashes of the URI may be percent-encoded inside the
        // query.
        QCOMPARE(q.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded),
            u"io.ombrel.ombreldesk://oauth/callback"_s);
        QCOMPARE(q.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"openid profile"_s);
        QCOMPARE(second.state.size(), 32);

        // Only the newest attempt is kept; its verifier matches the challenge sent.
        QVERIFY(!s.h.persisted->contains(u"oauth:flow:"_s + first.state));
        const auto record = s.h.persisted->jsonObject(u"oauth:flow:"_s + second.state);
        // The record is an optional; this check has to come before the first access to it.
        QVERIFY(record);
        const QString verifier = record->value(u"verifier").toString();
        // 43 characters is the shortest verifier that the PKCE standard, RFC 7636, permits.
        QCOMPARE(verifier.size(), 43);
        QCOMPARE(q.queryItemValue(u"code_challenge"_s), SignInFlow::challengeFor(verifier));
    }

    // The other tests compare challengeFor with its own result, so a mistake in it would appear on
    // both sides and cancel out. This fixed pair from the standard ties it to an outside value.
    void pkceChallengeMatchesTheRfcExample()
    {
        QCOMPARE(SignInFlow::challengeFor(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s),
            u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s);
    }

    // kind names the one thing that goes wrong, and error is the exact text the user gets for it.
    void finishFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("denied") << u"denied"_s << u"Authorization failed: access_denied"_s;
        QTest::newRow("denied with text")
            << u"denied-text"_s << u"Authorization failed: access_denied — User said no"_s;
        QTest::newRow("no code") << u"no-code"_s << u"Missing code or state on callback URL"_s;
        QTest::newRow("superseded")
            << u"superseded"_s << u"Login state expired or unknown — please try again"_s;
        QTest::newRow("too slow") << u"slow"_s << u"Login took too long — please try again"_s;
        QTest::newRow("token 400 without body") << u"400"_s << u"Token exchange failed (400)"_s;
        QTest::newRow("token error text") << u"invalid"_s << u"Code was already used"_s;
    }
    void finishFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        Session s;
        // Each row starts from a valid attempt and a matching callback, then spoils a single part,
        // so the error can be traced to that part.
        const auto first = s.flow.begin();
        QUrlQuery callback = s.callbackFor(first.state);
        if (kind.startsWith(u"denied")) {
            // The refusal carries neither code nor state, so error has to be looked at before the
            // check for missing parameters, or the user would read the wrong message.
            callback = QUrlQuery();
            callback.addQueryItem(u"error"_s, u"access_denied"_s);
            if (kind == u"denied-text")
                callback.addQueryItem(u"error_description"_s, u"User said no"_s);
        } else if (kind == u"no-code") {
            // The state stays valid, which shows that the code is required as well.
            callback.removeQueryItem(u"code"_s);
        } else if (kind == u"superseded") {
            // The new attempt drops the record of the first, so the state in the callback is no
            // longer known.
            s.flow.begin(); // a second sign-in before the first one finished
        } else if (kind == u"slow") {
            // 601,000 ms is ten minutes and one second, which the flow has to treat as too late.
            s.clock.advance(601'000);
        } else if (kind == u"400") {
            // With no body there is no text to quote, so the message falls back to the status.
            s.h.identity.enqueue("POST", u"/oauth/token"_s, FakeService::Answer::empty(400));
        } else if (kind == u"invalid") {
            // The description is meant for people and wins over the bare code invalid_grant.
            s.h.identity.enqueue("POST", u"/oauth/token"_s,
                FakeService::Answer::json(400,
                    QJsonObject { { u"error"_s, u"invalid_grant"_s },
                        { u"error_description"_s, u"Code was already used"_s } }));
        }
        const auto result = ServiceHarness::wait(s.flow.finish(callback));
        QCOMPARE(result.error, error);
        QVERIFY(!s.h.state->readTokens()); // tokens only after a successful exchange
    }

    // Follows one sign-in through all its stages: token exchange, profile, choice of organisation
    // and the screen that opens.
    void completeSignsInAndOpensTheFirstOrganisation()
    {
        Session s;
        // Order matters: with no usable return path the first entry is opened, so acme has to lead
        // the list.
        s.serveSignIn({ orgRecord(u"acme"_s, u"A"_s, s.h.org.baseUrl()),
            orgRecord(u"globex"_s, u"G"_s, s.h.org.baseUrl()) });
        const auto begun = s.flow.begin(u"//evil.example/steal"_s);
        QStringList progress;
        // The callback writes to a local list by reference, which holds because wait returns only
        // after complete has ended.
        const QString error = ServiceHarness::wait(s.controller.complete(
            s.callbackFor(begun.state), [&](const QString &p) { progress << p; }));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // first() needs at least one entry; the error check above has already shown that the
        // exchange took place.
        const auto token = s.h.identity.received("POST", u"/oauth/token"_s).first();
        QCOMPARE(token.header("Content-Type"), "application/x-www-form-urlencoded"_ba);
        const QUrlQuery form(QString::fromUtf8(token.body));
        QCOMPARE(form.queryItemValue(u"grant_type"_s), u"authorization_code"_s);
        QCOMPARE(form.queryItemValue(u"code"_s), u"c0de"_s);
        // The server can link the two requests only if the verifier sent now hashes to the
        // challenge sent at the start, so both ends are taken from what really went out.
        QCOMPARE(SignInFlow::challengeFor(form.queryItemValue(u"code_verifier"_s)),
            QUrlQuery(begun.authorizeUrl).queryItemValue(u"code_challenge"_s));

        QCOMPARE(s.h.state->refreshToken(), u"r-new"_s);
        QCOMPARE(
            progress, QStringList({ u"Loading your profile…"_s, u"Choosing your workspace…"_s }));
        const auto user = s.h.persisted->jsonObject(u"user"_s);
        // QJsonObject returns its keys sorted, hence the alphabetical list. The phone the server
        // sent is not among them.
        QCOMPARE(user->keys(),
            QStringList({ u"email"_s, u"first_name"_s, u"id"_s, u"last_name"_s, u"username"_s }));
        QCOMPARE(user->value(u"id").toString(), u"7"_s);
        QVERIFY(s.h.state->organisation(u"acme"_s));
        // Only the organisation that was opened is stored; the rest of the list is not saved along
        // with it.
        QVERIFY(!s.h.state->organisation(u"globex"_s));
        QCOMPARE(s.h.router.path(), u"/acme/dashboard"_s); // "//..." is not a local path
    }

    // The remembered path /acme/tickets is ignored here, since a user without organisations has no
    // acme to open.
    void completeWithoutOrganisationsGoesToCreation()
    {
        Session s;
        s.serveSignIn({});
        const auto begun = s.flow.begin(u"/acme/tickets"_s);
        QVERIFY(ServiceHarness::wait(s.controller.complete(s.callbackFor(begun.state))).isEmpty());
        QCOMPARE(s.h.router.path(), u"/organization/create"_s);
    }

    void deepLinksAreHandledOncePerUrl()
    {
        Session s;
        s.serveSignIn({ orgRecord(u"acme"_s, u"A"_s, s.h.org.baseUrl()) });
        const auto begun = s.flow.begin(u"/acme/tickets/9"_s);
        // The first link has the right scheme but another host, the second the right host but
        // another scheme. Both are refused, so the two parts are checked separately.
        QVERIFY(!s.controller.handleDeepLink(
            u"io.ombrel.ombreldesk://other/callback?code=x&state=y"_s));
        QVERIFY(!s.controller.handleDeepLink(u"https://oauth/callback?code=x&state=y"_s));
        const QString url
            = u"io.ombrel.ombreldesk://oauth/callback?code=c0de&state="_s + begun.state;

        // The launch link and the event carry the same URL: one exchange.
        s.bridge.registerCommand(
            u"deep-link"_s, u"get_current"_s, [url](QJsonObject) -> QCoro::Task<BridgeResult> {
                // The launch link is returned as an array, the same shape the event uses. The
                // command has to be registered before startListening, which asks for it.
                co_return BridgeResult::answer(QJsonArray { url });
            });
        ServiceHarness::wait(s.controller.startListening(s.bridge));
        // The same URL arrives a second time by the other route; a second exchange would raise the
        // count checked below to 2.
        s.bridge.emitEvent(u"deep-link://new-url"_s, QJsonArray { url });
        // Nothing awaits the event's handler, so the path is polled. The return path given to
        // begin is followed this time because it is local and acme is in the list.
        QTRY_COMPARE(s.h.router.path(), u"/acme/tickets/9"_s);
        QCOMPARE(s.h.identity.count("POST", u"/oauth/token"_s), 1);
        QVERIFY(s.controller.callbackError().isEmpty());

        // A stale callback ends in the error holder the sign-in screen shows.
        s.bridge.emitEvent(u"deep-link://new-url"_s, QJsonArray { url + u"&again=1"_s });
        // The added parameter makes this a different URL, so it gets past the once-per-URL rule,
        // but the state inside it was used up by the first exchange.
        QTRY_COMPARE(
            s.controller.callbackError(), u"Login state expired or unknown — please try again"_s);
    }

    void loginScreenStates()
    {
        Session s;
        // The last argument is only the host name shown in the text; the address that opens comes
        // from the flow.
        LoginViewModel login(s.flow, s.controller, s.bridge, u"id.example"_s);
        QCOMPARE(login.heading(), u"Redirecting to sign-in…"_s);
        QCOMPARE(login.text(), u"One moment — sending you to id.example"_s);
        ServiceHarness::wait(login.startTask(u"/acme/tickets"_s));
        QCOMPARE(s.opened.size(), 1);
        QCOMPARE(s.opened.first().path(), u"/oauth/authorize"_s);
        QCOMPARE(login.heading(), u"Finish signing in in your browser"_s);
        // The task has ended, yet the screen stays busy, because the sign-in now continues in the
        // browser and ends with a deep link.
        QVERIFY(login.busy());

        // The error is set on the controller, not on the view model, which shows that the screen
        // reads its state from there.
        s.controller.setCallbackError(u"Sign-in failed"_s);
        QCOMPARE(login.heading(), u"Sign-in didn't finish"_s);
        QCOMPARE(login.text(), u"Sign-in failed"_s);
        QCOMPARE(login.actionText(), u"Try again"_s);

        // Set after an error is already showing, so the next start has to clear the old text
        // before the opener's own failure can appear.
        s.openerWorks = false;
        ServiceHarness::wait(login.startTask(QString()));
        QVERIFY(s.controller.callbackError().isEmpty()); // cleared on every start
        QCOMPARE(login.text(), u"no browser"_s);
    }

    // The server lists acme first and globex second, so a row that ends on globex proves that
    // something other than list order decided.
    void openDashboardGoesWhereTheUserBelongs_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("shownLast"); // whose screens were open last time
        QTest::addColumn<int>("listStatus"); // the identity server's answer to the organisation list
        QTest::addColumn<QString>("opened");
        QTest::newRow("stored globex") << true << QStringList { u"globex"_s } << QString() << 200
                                       << u"/globex/dashboard"_s;
        // A stored organisation counts only if the server still lists it; initech is not listed,
        // so the first listed one opens.
        QTest::newRow("stored one not in the list")
            << true << QStringList { u"initech"_s } << QString() << 200 << u"/acme/dashboard"_s;
        QTest::newRow("nothing stored") << true << QStringList() << QString() << 200 << u"/acme/dashboard"_s;
        // Both stored: the one shown last wins, not the first record of the store.
        QTest::newRow("last used globex") << true << QStringList { u"acme"_s, u"globex"_s } << u"globex"_s
                                          << 200 << u"/globex/dashboard"_s;
        QTest::newRow("last used acme") << true << QStringList { u"acme"_s, u"globex"_s } << u"acme"_s << 200
                                        << u"/acme/dashboard"_s;
        // globex is stored and listed, but it was not the one used last. When the last used one is
        // gone, the choice goes to the head of the list and not to another stored record.
        QTest::newRow("last used no longer a member")
            << true << QStringList { u"globex"_s, u"initech"_s } << u"initech"_s << 200 << u"/acme/dashboard"_s;
        QTest::newRow("no session: sign in, nothing asked")
            << false << QStringList() << QString() << 200 << u"/login"_s;
        // A 500 counts as an answer without organisations and leads to creation, unlike the 503 in
        // the offline test, which keeps the user where they are.
        QTest::newRow("list refused") << true << QStringList() << QString() << 500 << u"/organization/create"_s;
    }
    void openDashboardGoesWhereTheUserBelongs()
    {
        QFETCH(bool, signedIn);
        QFETCH(QStringList, stored);
        QFETCH(QString, shownLast);
        QFETCH(int, listStatus);
        QFETCH(QString, opened);
        Session s;
        if (signedIn)
            s.h.signIn();
        // The ids are the nicks in capitals, matching the served list. The last check relies on
        // this: it cuts "globex" out of "/globex/dashboard" and expects GLOBEX as the last used
        // id.
        for (const QString &nick : stored)
            s.h.state->saveOrganisation(orgRecord(nick, nick.toUpper(), s.h.org.baseUrl()));
        if (!shownLast.isEmpty()) {
            // Visiting a screen is what marks an organisation as last used. The records are saved
            // before this, so the nick in the path already has an id behind it.
            s.h.router.navigate(u'/' + shownLast + u"/tickets"_s);
            s.h.router.navigate(u"/"_s); // and back on the landing page, as after a restart
        }
        s.h.identity.setDefault("GET", OrgsPath,
            listStatus == 200
                ? FakeService::Answer::ok(QJsonArray { orgRecord(u"acme"_s, u"ACME"_s, s.h.org.baseUrl()),
                      orgRecord(u"globex"_s, u"GLOBEX"_s, s.h.org.baseUrl()) })
                : FakeService::Answer::json(listStatus, QJsonObject {}));
        ServiceHarness::wait(s.session.openDashboardTask());
        QCOMPARE(s.h.router.path(), opened);
        // received() without arguments covers all requests to this server, not just the list.
        if (!signedIn)
            QCOMPARE(s.h.identity.received().size(), 0); // nothing asked without a session
        // What opened is what opens next time.
        if (opened.endsWith(u"/dashboard"))
            QCOMPARE(s.h.state->lastOrganisationId(), opened.section(u'/', 1, 1).toUpper());
    }

    void openDashboardOfflineKeepsTheSession_data()
    {
        // The organisation list's status (0: no answer), then the refresh's when asked.
        QTest::addColumn<QList<int>>("statuses");
        // Three ways of being offline, with one expected outcome: the user stays on the landing
        // page, still signed in, with a text saying so.
        QTest::newRow("no answer") << QList<int> { 0 };
        QTest::newRow("gateway unavailable") << QList<int> { 503 };
        // The 401 makes the client try a refresh, and the refresh gets no reply. An unanswered
        // refresh says nothing about the session, so the tokens must be kept.
        QTest::newRow("expired, refresh unreachable") << QList<int> { 401, 0 };
    }
    void openDashboardOfflineKeepsTheSession()
    {
        QFETCH(QList<int>, statuses);
        // Status 0 becomes a reply that never arrives, so only the client's own timeout can end
        // the request.
        const auto answer = [](int status) {
            return status == 0 ? FakeService::Answer::empty(200).never()
                               : FakeService::Answer::empty(status);
        };
        // 300 ms keeps the rows that wait for a timeout short.
        Session s(300);
        s.h.signIn();
        s.h.identity.enqueue("GET", OrgsPath, answer(statuses.at(0)));
        // Only the 401 row has a second entry; the size check keeps at(1) within the list.
        if (statuses.size() > 1)
            s.h.identity.enqueue("POST", u"/api/auth/refresh"_s, answer(statuses.at(1)));
        ServiceHarness::wait(s.session.openDashboardTask());
        QCOMPARE(s.h.router.path(), u"/"_s); // not "Create Organization"
        QCOMPARE(s.session.openError(), SessionController::UnreachableText);
        // The flag has to drop after a failure too, not just after success.
        QVERIFY(!s.session.opening());
        QVERIFY(s.h.state->readTokens()); // never signed out for the network
        QCOMPARE(s.h.identity.count("POST", u"/oauth/logout"_s), 0);

        // Trying again once the server answers opens the dashboard.
        s.h.identity.setDefault("GET", OrgsPath,
            FakeService::Answer::ok(QJsonArray { orgRecord(u"acme"_s, u"ACME"_s, s.h.org.baseUrl()) }));
        // The queued answers are used up by now, so this attempt gets the default set above.
        ServiceHarness::wait(s.session.openDashboardTask());
        QCOMPARE(s.h.router.path(), u"/acme/dashboard"_s);
        QVERIFY(s.session.openError().isEmpty());
    }

    void landingWaitsForALateTokenStore()
    {
        // Tokens are in the store's file, but the store answers only later
        // (as a keychain does): until then the page shows neither state.
        ServiceHarness h;
        // The objects are wired by hand in this test, so that the opening of the token store can
        // be held back until a chosen moment.
        const QString path = h.dir.filePath(u"late.json"_s);
        {
            // The inner scope ends the writing store before another one opens the same file, so
            // the reader finds the finished contents.
            PersistedStore file(path);
            file.setValue(u"access_token"_s, ServiceHarness::accessToken(u"late"));
            file.setValue(u"refresh_token"_s, u"r"_s);
            file.setJson(u"user"_s, { { u"first_name"_s, u"Dee"_s }, { u"email"_s, u"d@x"_s } });
        }
        PersistedStore persisted(path);
        SecretStore late(persisted);
        Router router;
        ClientState state(persisted, late, router);
        // A separate client is needed because the requests have to use the late token store; only
        // the network manager and the server address come from the harness.
        ApiClient api(h.nam, state, ApiClient::Settings { h.identity.baseUrl(), 60'000 });
        UserStore users(persisted);
        SessionController session(api, state, AppId, u"ombrelesk-front"_s);
        h.identity.setDefault("GET", u"/api/auth/profile"_s,
            FakeService::Answer::ok(QJsonObject { { u"first_name"_s, u"Deirdre"_s } }));
        LandingViewModel landing(api, state, users, session);
        // Attached before enter, so that no early change of the button texts goes uncounted.
        QSignalSpy buttons(&landing, &LandingViewModel::buttonsChanged);
        landing.enter();
        // Loading is a third state next to signed in and signed out. Reporting signed out here
        // would flash the wrong button at a user who has a session.
        QVERIFY(landing.loading());
        QVERIFY(!landing.signedIn());
        QVERIFY(!landing.signedOut()); // no "Sign In" on screen
        // The event loop runs during this pause, giving a request sent too early the time to
        // arrive; without it the zero below would prove little.
        QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(50)));
        QCOMPARE(h.identity.count("GET", u"/api/auth/profile"_s), 0);

        // Opening the store is enough to settle the page: enter is not called again.
        QCoro::waitFor(late.open(false));
        QVERIFY(!landing.loading());
        QVERIFY(landing.signedIn());
        QCOMPARE(landing.mainButtonText(), u"Go to Dashboard"_s);
        QCOMPARE(landing.headerButtonText(), u"Go to Dashboard"_s);
        QVERIFY(buttons.count() > 0); // the texts told the page they changed
        // The profile refresh that the page's entry asked for follows.
        QTRY_COMPARE(h.identity.count("GET", u"/api/auth/profile"_s), 1);
        QTRY_COMPARE(landing.name(), u"Deirdre"_s);
    }

    // Sign-out has a strict order: the added steps run first, then the local data goes, and the
    // server hears about it without the user waiting.
    void signOutClearsAndTellsTheIdentityServer()
    {
        Session s;
        s.h.signIn(ServiceHarness::accessToken(u"a"), u"refresh-1"_s);
        s.h.state->saveOrganisation(orgRecord(u"acme"_s, u"A"_s, s.h.org.baseUrl()));
        s.users.setUser({ { u"first_name"_s, u"Dee"_s } });
        s.h.router.navigate(u"/acme/dashboard"_s);
        QStringList order;
        // Notes whether tokens can still be read when the step runs, since a step that calls the
        // server needs them.
        s.session.addSignOutStep([&] {
            order << (s.h.state->readTokens() ? u"push, tokens still there"_s : u"too late"_s);
        });
        // Not awaited: the checks directly below require the local clearing to be finished when
        // this call returns, even if the server is slow.
        s.session.signOut();
        QCOMPARE(order, QStringList { u"push, tokens still there"_s });
        QVERIFY(!s.h.state->readTokens());
        QVERIFY(!s.users.hasUser());
        QVERIFY(s.h.state->organisation(u"acme"_s)); // organisation records stay
        QCOMPARE(s.h.router.path(), u"/"_s);
        QCOMPARE(s.h.router.history(), QStringList { u"/"_s }); // replaced, not pushed
        // This request is not tied to the return of signOut, so it is polled.
        QTRY_COMPARE(s.h.identity.count("POST", u"/oauth/logout"_s), 1);
        const auto logout = s.h.identity.received("POST", u"/oauth/logout"_s).first();
        const QUrlQuery form(QString::fromUtf8(logout.body));
        QCOMPARE(form.queryItemValue(u"client_id"_s), u"ombrelesk-front"_s);
        // The tokens are already gone from the state, so the refresh token must have been read
        // before the clearing for it to appear here.
        QCOMPARE(form.queryItemValue(u"refresh_token"_s), u"refresh-1"_s);
    }

    void switchToValidatesAndOpens()
    {
        Session s;
        s.h.signIn();
        const QJsonObject acme = orgRecord(u"acme"_s, u"A"_s, s.h.org.baseUrl());
        // Set on the organisation's server, not the identity server, because the record's
        // server_url points there.
        s.h.org.setDefault("GET", u"/api/auth/validate-user-details"_s,
            FakeService::Answer::json(
                200, QJsonObject { { u"token"_s, ServiceHarness::orgToken(u"A"_s) } }));
        ServiceHarness::wait(s.organisations.switchTo(acme));
        QCOMPARE(s.h.router.path(), u"/acme/dashboard"_s);
        QCOMPARE(s.h.org.count("GET", u"/api/auth/validate-user-details"_s), 1);
        // The token from the validation answer must be kept, as it is the app access token for the
        // organisation's requests.
        QVERIFY(!s.h.state->appAccessToken().isEmpty());
        ServiceHarness::wait(s.organisations.switchTo(acme)); // already current: nothing
        QCOMPARE(s.h.org.count("GET", u"/api/auth/validate-user-details"_s), 1);
    }

    // Takes one form through its whole life: loading, a refusal by the form itself, a refusal by
    // the server, and success. The same object is used throughout, so each stage also checks that
    // the one before left the form usable.
    void createOrganisationForm()
    {
        Session s;
        s.h.signIn();
        s.users.setUser({ { u"email"_s, u"demo@ombrel.test"_s } });
        // The two countries differ in region type and number length, so switching between them has
        // to change both the region field and the phone hint.
        s.h.identity.setDefault("GET", u"/api/country/address_phone_filter"_s,
            FakeService::Answer::ok(QJsonArray {
                QJsonObject { { u"id"_s, 1 }, { u"name"_s, u"Jordan"_s },
                    { u"phone_number_code"_s, u"+962"_s }, { u"region_type"_s, u"NoRegion"_s },
                    { u"phone_digit_count"_s, 9 } },
                QJsonObject { { u"id"_s, 2 }, { u"name"_s, u"Canada"_s },
                    { u"phone_number_code"_s, u"+1"_s }, { u"region_type"_s, u"Province"_s },
                    { u"phone_digit_count"_s, 10 } } }));
        // Work is second in the list, so picking it shows a choice by name and not by position.
        s.h.identity.setDefault("GET", u"/api/attribute/type"_s,
            FakeService::Answer::ok(
                QJsonArray { QJsonObject { { u"id"_s, 5 }, { u"name"_s, u"Home"_s } },
                    QJsonObject { { u"id"_s, 6 }, { u"name"_s, u"Work"_s } } }));
        CreateOrganisationViewModel form(
            *s.h.api, s.organisations, s.session, s.users, s.h.router, AppId);
        // Has to finish before the properties are read: it fills in the stored user's email and
        // the address type.
        ServiceHarness::wait(form.loadTask());
        QCOMPARE(form.property("email").toString(), u"demo@ombrel.test"_s);
        QCOMPARE(form.property("addressTypeId").toString(), u"6"_s); // "Work" preferred

        form.setCountryId(u"1"_s);
        QVERIFY(!form.showRegion());
        QCOMPARE(form.phonePlaceholder(), u"Enter 9-digit phone number"_s);
        form.setCountryId(u"2"_s);
        QVERIFY(form.showRegion());
        QCOMPARE(form.regionLabel(), u"Province"_s);

        form.setProperty("nickName", u"abc"_s); // 3 characters: refused before sending
        form.setProperty("name", u"Acme Corp"_s);
        // Ten digits, the length Canada asks for, so the short nick is the only thing wrong with
        // the form.
        form.setProperty("phoneNumber", u"5551234567"_s);
        ServiceHarness::wait(form.submitTask());
        QVERIFY(form.fieldErrors().contains(u"nickName"_s));
        QCOMPARE(s.h.identity.count("POST", u"/api/organization/create"_s), 0);

        form.setProperty("nickName", u"acmeco"_s);
        // Now the form's own check passes and the server refuses. The message becomes the
        // headline, and the entries under errors.fields become the details, written as "name:
        // text".
        s.h.identity.enqueue("POST", u"/api/organization/create"_s,
            FakeService::Answer::json(422,
                QJsonObject { { u"success"_s, false }, { u"message"_s, u"Nick name is taken"_s },
                    { u"errors"_s,
                        QJsonObject { { u"fields"_s,
                            QJsonObject { { u"nick_name"_s, u"already used"_s } } } } } }));
        ServiceHarness::wait(form.submitTask());
        QCOMPARE(form.errorText(), u"Nick name is taken"_s);
        QCOMPARE(form.errorDetails(), u"nick_name: already used"_s);
        // Were the form still busy after a refusal, the user could not send it again.
        QVERIFY(!form.busy());

        const QJsonObject created = orgRecord(u"acmeco"_s, u"NEW"_s, s.h.org.baseUrl());
        // The answer holds nothing but the new id. The nick and the server address come from the
        // organisation list, which therefore has to contain the new record before the form is
        // submitted.
        s.h.identity.enqueue("POST", u"/api/organization/create"_s,
            FakeService::Answer::ok(QJsonObject { { u"id"_s, u"NEW"_s } }));
        s.h.identity.setDefault("GET", OrgsPath, FakeService::Answer::ok(QJsonArray { created }));
        ServiceHarness::wait(form.submitTask());
        // last() is needed because the refused attempt is in the list of received requests too.
        const QJsonObject sent
            = s.h.identity.received("POST", u"/api/organization/create"_s).last().json().toObject();
        QCOMPARE(sent.value(u"app_id").toString(), AppId);
        QCOMPARE(sent.value(u"address").toObject().value(u"attribute_id").toString(), u"6"_s);
        QCOMPARE(sent.value(u"address").toObject().value(u"latitude").toString(), QString());
        // Creating an organisation also stores it and opens its dashboard, with no separate switch
        // by the user.
        QVERIFY(s.h.state->organisation(u"acmeco"_s));
        QCOMPARE(s.h.router.path(), u"/acmeco/dashboard"_s);
    }

    void landingSummary()
    {
        Session s;
        QVERIFY(!LandingViewModel::summaryFrom(*s.h.state)); // no session
        // No user is stored yet, so name and email can only come from the claims inside the access
        // token.
        s.h.signIn(FakeService::jwt({ { u"sub"_s, u"1"_s }, { u"username"_s, u"sam"_s },
                       { u"email"_s, u"sam@x"_s } }),
            u"r"_s);
        auto fromClaims = LandingViewModel::summaryFrom(*s.h.state);
        QCOMPARE(fromClaims->name, u"sam"_s);
        QCOMPARE(fromClaims->email, u"sam@x"_s);
        // Once a user is stored, it replaces the claims altogether: with only an email to go by,
        // the name becomes that email and not "sam" from the token.
        s.users.setUser({ { u"email"_s, u"only@mail"_s } });
        QCOMPARE(LandingViewModel::summaryFrom(*s.h.state)->name, u"only@mail"_s);

        // The profile refresh merges into the stored user and keeps other fields.
        s.users.setUser({ { u"first_name"_s, u"Sam"_s }, { u"theme"_s, u"dark"_s } });
        s.h.identity.setDefault("GET", u"/api/auth/profile"_s,
            FakeService::Answer::ok(
                QJsonObject { { u"id"_s, u"u1"_s }, { u"first_name"_s, u"Samuel"_s },
                    { u"last_name"_s, u"Ng"_s }, { u"avatar_url"_s, u"https://x/a.png"_s } }));
        LandingViewModel landing(*s.h.api, *s.h.state, s.users, s.session);
        // Called directly instead of through enter, so the test can await the refresh and needs no
        // polling.
        ServiceHarness::wait(landing.refreshProfile());
        QCOMPARE(landing.name(), u"Samuel Ng"_s);
        // One letter each from the first and the last name: Samuel Ng gives SN.
        QCOMPARE(landing.initials(), u"SN"_s);
        QCOMPARE(landing.avatarUrl(), u"https://x/a.png"_s);
        // The profile answer has no theme, so the value survives only if the answer is merged into
        // the stored user rather than written over it.
        QCOMPARE(s.h.persisted->jsonObject(u"user"_s)->value(u"theme").toString(), u"dark"_s);
    }

    void landingProfileRejectedSessionEndsQuietly()
    {
        Session s;
        s.h.signIn();
        s.users.setUser({ { u"first_name"_s, u"Dee"_s } });
        s.h.identity.setDefault("GET", u"/api/auth/profile"_s, FakeService::Answer::empty(401));
        // The refresh is refused as well, and that is a real answer: the session is over. In the
        // offline test the refresh gets no reply, and there the tokens stay.
        s.h.identity.setDefault("POST", u"/api/auth/refresh"_s, FakeService::Answer::empty(401));
        LandingViewModel landing(*s.h.api, *s.h.state, s.users, s.session);
        // Confirms the starting state, so that the later change can only come from the refresh.
        QVERIFY(landing.signedIn());
        ServiceHarness::wait(landing.refreshProfile());
        QVERIFY(!landing.signedIn());
        QCOMPARE(s.h.router.path(), u"/"_s); // no trip to the sign-in screen
    }

    // The nick in front never shows up in a title; the part after it decides. A list, a single
    // entry and a "new" page under the same section each have their own title.
    void pageTitles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("root") << u"/"_s << u"Ombrel Desk"_s;
        QTest::newRow("login") << u"/login"_s << u"Login | Ombrel Desk"_s;
        QTest::newRow("create org")
            << u"/organization/create"_s << u"Create Organization | Ombrel Desk"_s;
        QTest::newRow("dashboard") << u"/acme/dashboard"_s << u"Dashboard | Ombrel Desk"_s;
        QTest::newRow("tickets") << u"/acme/tickets"_s << u"Tickets | Ombrel Desk"_s;
        QTest::newRow("ticket") << u"/acme/tickets/12"_s << u"Ticket | Ombrel Desk"_s;
        QTest::newRow("new contact")
            << u"/acme/contacts/new"_s << u"Create Contact | Ombrel Desk"_s;
        // Any last part other than "new" is expected to name a single contact, here "view" instead
        // of a number.
        QTest::newRow("contact") << u"/acme/contacts/view"_s << u"Contact | Ombrel Desk"_s;
        QTest::newRow("organisations")
            << u"/acme/organizations"_s << u"Organizations | Ombrel Desk"_s;
        QTest::newRow("sla") << u"/acme/sla-policies/3"_s << u"SLA Policy | Ombrel Desk"_s;
        // The longer settings paths need their own titles; matching on "settings" alone would call
        // them all Settings.
        QTest::newRow("ticket fields")
            << u"/acme/settings/ticket/custom-fields"_s << u"Ticket Custom Fields | Ombrel Desk"_s;
        QTest::newRow("badges") << u"/acme/settings/ticket/badges"_s
                                << u"Ticket Badges | Ombrel Desk"_s;
        QTest::newRow("attributes")
            << u"/acme/settings/attribute"_s << u"Attributes | Ombrel Desk"_s;
        QTest::newRow("settings") << u"/acme/settings"_s << u"Settings | Ombrel Desk"_s;
        // A section without a title of its own gets one from its path: hyphens and underscores
        // become spaces and each word a capital, so knowledge-base_items reads Knowledge Base
        // Items.
        QTest::newRow("other") << u"/acme/knowledge-base_items"_s
                               << u"Knowledge Base Items | Ombrel Desk"_s;
    }
    void pageTitles()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(SessionRules::pageTitle(path), title);
    }

    void catalogue()
    {
        SessionStore store;
        // Stored before the catalogue is built, which picks its locale up from the store. The
        // country part is cut off, so ar_JO selects ar.
        store.setValue(u"language"_s, u"ar_JO"_s);
        MessageCatalogue arabic(store);
        QCOMPARE(arabic.locale(), u"ar"_s);
        QVERIFY(arabic.rightToLeft());
        QCOMPARE(arabic.t(u"back"_s), u"رجوع"_s);
        // An unknown key comes back as it is, so a missing translation shows the key on screen and
        // not a blank.
        QCOMPARE(arabic.t(u"missing"_s), u"missing"_s);
        arabic.setLocale(u"fr"_s); // unsupported: English
        QCOMPARE(arabic.t(u"back"_s), u"Back"_s);
        QVERIFY(!arabic.rightToLeft());
    }
};

// Runs on QCoreApplication: the tests need its event loop for the servers, timers and polling, but
// no display.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
