// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket hub channel against a real WebSocket server in the test process:
// back-off, the hidden and offline rules, frames in and the connected flag.

#include "shell/live/LiveSources.h"
#include "shell/live/LiveTimers.h"
#include "shell/live/TicketHubChannel.h"
#include "support/ServiceHarness.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace Qt::Literals::StringLiterals;

namespace {
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(double v)
        : value(v)
    { }
    double uniform() override { return value; }
    double value;
};

/// A hub that accepts every socket, remembers it and can drop them all.
class HubServer : public QObject {
public:
    QWebSocketServer server { u"hub"_s, QWebSocketServer::NonSecureMode };
    QList<QWebSocket *> sockets;
    QList<QUrl> urls;
    int accepted = 0;

    bool listen(quint16 port = 0)
    {
        if (!server.listen(QHostAddress::LocalHost, port)) return false;
        QObject::connect(&server, &QWebSocketServer::newConnection, this, [this] {
            while (auto *s = server.nextPendingConnection()) {
                ++accepted;
                urls << s->requestUrl();
                sockets << s;
            }
        });
        return true;
    }
    void dropAll()
    {
        for (auto *s : std::as_const(sockets)) {
            s->close(QWebSocketProtocol::CloseCodeGoingAway);
            s->deleteLater();
        }
        sockets.clear();
    }
    void sendAll(const QString &text)
    {
        for (auto *s : std::as_const(sockets))
            s->sendTextMessage(text);
    }
};
} // namespace

class TestShellHub : public QObject {
    Q_OBJECT

    struct Rig {
        Rig(double random = 0.5)
            : random(random)
        { }
        ServiceHarness h;
        ManualClock clock;
        ManualScheduler scheduler { clock };
        FixedRandom random;
        VisibilitySource visibility { true };
        ReachabilitySource reachability { true };
        std::unique_ptr<TicketHubChannel> channel;
        void make(const QString &serverUrl)
        {
            h.addOrganisation(u"acme"_s, u"org-1"_s, serverUrl);
            h.signIn();
            h.router.navigate(u"/acme/tickets"_s);
            channel = std::make_unique<TicketHubChannel>(
                *h.state, visibility, reachability, scheduler, random);
        }
    };

private Q_SLOTS:
    void addressCarriesTokenAndOrganisation_data()
    {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain")
            << u"http://h.test:8080/o/acme"_s
            << u"ws://h.test:8080/o/acme/api/tickets/ws?token=a%2Bb%3D&organization_id=o%201"_s;
        QTest::newRow("tls")
            << u"https://h.test/o/acme/"_s
            << u"wss://h.test/o/acme/api/tickets/ws?token=a%2Bb%3D&organization_id=o%201"_s;
    }
    void addressCarriesTokenAndOrganisation()
    {
        QFETCH(QString, serverUrl);
        QFETCH(QString, expected);
        QCOMPARE(
            TicketHubChannel::hubUrl(serverUrl, u"a+b="_s, u"o 1"_s).toString(QUrl::FullyEncoded),
            expected);
    }

    // Five drops in a row: waits 1-2, 2-4, 4-8, 8-16 and then 15-30 s; an
    // open resets the counter so the next drop waits 1-2 s again.
    void backoffGrowsAndResetsOnOpen_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<QList<qint64>>("waits"); // of retries 1 to 5
        QTest::newRow("shortest") << 0.0 << QList<qint64> { 1000, 2000, 4000, 8000, 15000 };
        QTest::newRow("longest") << 0.99999 << QList<qint64> { 2000, 4000, 8000, 16000, 30000 };
    }
    void backoffGrowsAndResetsOnOpen()
    {
        QFETCH(double, random);
        QFETCH(QList<qint64>, waits);
        Rig rig(random);
        HubServer hub;
        QVERIFY(hub.listen());
        const quint16 port = hub.server.serverPort();
        rig.make(u"http://127.0.0.1:"_s + QString::number(port));

        rig.channel->open();
        QTRY_VERIFY(rig.channel->isConnected());
        hub.server.close(); // from now on connections are refused
        hub.dropAll();
        QTRY_VERIFY(rig.channel->isRetryScheduled());
        // The first wait after an open is the first retry's: 1 to 2 s.
        QCOMPARE(rig.channel->scheduledDelayMs(), waits.at(0));
        for (int drop = 2; drop <= 5; ++drop) {
            rig.scheduler.advance(rig.channel->scheduledDelayMs());
            QTRY_VERIFY(rig.channel->isRetryScheduled());
            QCOMPARE(rig.channel->retries(), drop);
            QCOMPARE(rig.channel->scheduledDelayMs(), waits.at(drop - 1));
        }
        // Further drops wait no longer than the fifth: 30 s at most.
        rig.scheduler.advance(rig.channel->scheduledDelayMs());
        QTRY_COMPARE(rig.channel->retries(), 6);
        QTRY_VERIFY(rig.channel->isRetryScheduled());
        QCOMPARE(rig.channel->scheduledDelayMs(), waits.at(4));

        QVERIFY(hub.listen(port));
        rig.scheduler.advance(rig.channel->scheduledDelayMs());
        QTRY_VERIFY(rig.channel->isConnected());
        QCOMPARE(rig.channel->retries(), 0);
        hub.dropAll();
        QTRY_VERIFY(rig.channel->isRetryScheduled());
        QCOMPARE(rig.channel->scheduledDelayMs(), waits.at(0));
        QVERIFY(hub.urls.last().query(QUrl::FullyDecoded).contains(u"organization_id=org-1"_s));
    }

    // Hidden window or no network: a drop schedules nothing; coming back
    // reconnects at once, without waiting.
    void hiddenOrOfflineHoldsRetriesAndWakeReconnects_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("window hidden") << true;
        QTest::newRow("network offline") << false;
    }
    void hiddenOrOfflineHoldsRetriesAndWakeReconnects()
    {
        QFETCH(bool, hide);
        Rig rig;
        HubServer hub;
        QVERIFY(hub.listen());
        rig.make(u"http://127.0.0.1:"_s + QString::number(hub.server.serverPort()));
        QSignalSpy flag(rig.channel.get(), &TicketHubChannel::connectedChanged);
        rig.channel->open();
        QTRY_VERIFY(rig.channel->isConnected());

        hide ? rig.visibility.setVisible(false) : rig.reachability.setOnline(false);
        hub.dropAll();
        QTRY_VERIFY(!rig.channel->isConnected());
        QVERIFY(!rig.channel->isRetryScheduled());
        QCOMPARE(rig.scheduler.pending(), 0);

        hide ? rig.visibility.setVisible(true) : rig.reachability.setOnline(true);
        QTRY_COMPARE(hub.accepted, 2);
        QTRY_VERIFY(rig.channel->isConnected());
        QCOMPARE(flag.count(), 3); // true, false, true
    }

    void closeStopsReconnectingAndMissingRecordPreventsConnecting()
    {
        Rig rig;
        HubServer hub;
        QVERIFY(hub.listen());
        rig.make(u"http://127.0.0.1:"_s + QString::number(hub.server.serverPort()));
        rig.channel->open();
        QTRY_VERIFY(rig.channel->isConnected());
        rig.channel->close();
        QVERIFY(!rig.channel->isConnected());
        QTRY_VERIFY(hub.sockets.isEmpty()
            || hub.sockets.first()->state() != QAbstractSocket::ConnectedState);
        QVERIFY(!rig.channel->isRetryScheduled());

        rig.channel->open(u"unknown"_s);
        QTest::qWait(50);
        QCOMPARE(hub.accepted, 1);
        QVERIFY(!rig.channel->isConnected());
    }

    // Signing out, or the identity server refusing to renew the tokens (a
    // forced sign-out), closes the channel for good: no retry, and coming
    // back into view does not open it again.
    void sessionEndClosesTheChannel_data()
    {
        QTest::addColumn<bool>("refreshRefused");
        QTest::newRow("signed out") << false;
        QTest::newRow("refresh refused") << true;
    }
    void sessionEndClosesTheChannel()
    {
        QFETCH(bool, refreshRefused);
        Rig rig;
        HubServer hub;
        QVERIFY(hub.listen());
        rig.make(u"http://127.0.0.1:"_s + QString::number(hub.server.serverPort()));
        rig.channel->open();
        QTRY_VERIFY(rig.channel->isConnected());
        QTRY_COMPARE(hub.sockets.size(), 1);
        QSignalSpy gone(hub.sockets.first(), &QWebSocket::disconnected);

        if (refreshRefused) {
            // Any request refused, and the refresh refused too.
            rig.h.identity.setDefault("GET", u"/api/user"_s, FakeService::Answer::empty(401));
            rig.h.identity.setDefault(
                "POST", u"/api/auth/refresh"_s, FakeService::Answer::empty(401));
            QCOMPARE(ServiceHarness::wait(rig.h.api->identityRequest(u"/api/user"_s)).status(),
                401);
            QVERIFY(rig.h.state->accessToken().isEmpty());
        } else {
            rig.h.state->clearSession();
        }
        QVERIFY(!rig.channel->isConnected());
        QTRY_COMPARE(gone.count(), 1);
        QVERIFY(!rig.channel->isRetryScheduled());
        rig.visibility.setVisible(false);
        rig.visibility.setVisible(true);
        QTest::qWait(50);
        QCOMPARE(hub.accepted, 1);
    }

    // The hub's token travels in its address, so no 401 ever reaches the
    // request rules: a token at or near its expiry is renewed first, and the
    // hub is offered the new one. A refresh that fails for the network waits
    // for the next retry; one the identity server refuses ends the session.
    void expiringTokenIsRenewedBeforeItIsOffered_data()
    {
        QTest::addColumn<qint64>("expiresInS"); // of the stored access token
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("offered"); // label of the token the hub got; empty: none
        QTest::newRow("expired") << qint64(-10) << 200 << 1 << u"a2"_s;
        QTest::newRow("inside the margin") << qint64(10) << 200 << 1 << u"a2"_s;
        QTest::newRow("fresh") << qint64(3600) << 200 << 0 << u"a1"_s;
        QTest::newRow("refresh unreachable") << qint64(-10) << 503 << 1 << QString();
        QTest::newRow("refresh refused") << qint64(-10) << 401 << 1 << QString();
    }
    void expiringTokenIsRenewedBeforeItIsOffered()
    {
        QFETCH(qint64, expiresInS);
        QFETCH(int, refreshStatus);
        QFETCH(int, refreshes);
        QFETCH(QString, offered);
        Rig rig;
        HubServer hub;
        QVERIFY(hub.listen());
        rig.make(u"http://127.0.0.1:"_s + QString::number(hub.server.serverPort()));
        const auto token = [&](const QString &label, qint64 inS) {
            return FakeService::jwt({ { u"sub"_s, u"user-1"_s }, { u"label"_s, label },
                { u"exp"_s, double(rig.clock.nowMs() / 1000 + inS) } });
        };
        const QString a1 = token(u"a1"_s, expiresInS);
        const QString a2 = token(u"a2"_s, 3600);
        rig.h.signIn(a1);
        const auto answer = refreshStatus == 200
            ? FakeService::Answer::json(200,
                QJsonObject { { u"access_token"_s, a2 }, { u"refresh_token"_s, u"r2"_s } })
            : FakeService::Answer::empty(refreshStatus);
        rig.h.identity.setDefault("POST", u"/api/auth/refresh"_s, answer);
        rig.channel->setTokenRenewal([&] { return rig.h.api->renewTokens(); }, rig.clock);

        rig.channel->open();
        if (!offered.isEmpty()) {
            QTRY_VERIFY(rig.channel->isConnected());
            QCOMPARE(QUrlQuery(hub.urls.last()).queryItemValue(u"token"_s),
                offered == u"a1" ? a1 : a2);
        } else {
            QTRY_COMPARE(rig.h.identity.count("POST", u"/api/auth/refresh"_s), 1);
            QTest::qWait(50);
            QCOMPARE(hub.accepted, 0);
            // Unreachable: tried again later; refused: the session is over.
            QCOMPARE(rig.channel->isRetryScheduled(), refreshStatus != 401);
            QCOMPARE(rig.h.state->accessToken().isEmpty(), refreshStatus == 401);
        }
        QCOMPARE(rig.h.identity.count("POST", u"/api/auth/refresh"_s), refreshes);
    }

    void framesThatAreNotObjectsAreIgnored()
    {
        Rig rig;
        HubServer hub;
        QVERIFY(hub.listen());
        rig.make(u"http://127.0.0.1:"_s + QString::number(hub.server.serverPort()));
        QSignalSpy frames(rig.channel.get(), &TicketHubChannel::messageReceived);
        rig.channel->open();
        QTRY_VERIFY(rig.channel->isConnected());
        hub.sendAll(u"not json"_s);
        hub.sendAll(u"[1,2]"_s);
        hub.sendAll(u"{\"type\":\"NEW_TICKET\",\"data\":{\"id\":\"t1\"}}"_s);
        QTRY_COMPARE(frames.count(), 1);
        QCOMPARE(
            frames.first().first().toJsonObject().value(u"type"_s).toString(), u"NEW_TICKET"_s);
        QVERIFY(rig.channel->isConnected());
    }
};

QTEST_GUILESS_MAIN(TestShellHub)
#include "tst_shell_hub.moc"
