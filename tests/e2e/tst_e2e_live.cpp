// SPDX-License-Identifier: GPL-3.0-or-later
// The live channel end to end: a customer writes through the dev server, the
// client's hub raises a toast and the bell's badge; a dropped socket comes back.

#include "DevServerProcess.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/NotificationBellViewModel.h"
#include "shell/live/NotificationStore.h"
#include "support/LiveRig.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestE2eLive : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

private Q_SLOTS:
    void customerMessageRaisesToastAndBadge()
    {
        DevServerProcess server;
        QVERIFY2(server.start(m_root.filePath(u"data"_s)), qPrintable(server.errorOutput()));
        TestHttp http;
        const TestHttp::Tokens tokens = http.signIn(server.baseUrl(), u"demo@ombrel.test"_s);
        QVERIFY(!tokens.access.isEmpty());
        const HttpResult orgs
            = http.get(QUrl(server.baseUrl()
                           + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                tokens.access);
        QCOMPARE(orgs.status, 200);

        ServiceHarness h;
        for (const QJsonValue &o : orgs.json().value(u"data"_s).toArray())
            QVERIFY(h.state->saveOrganisation(o.toObject()));
        QVERIFY(h.state->organisation(u"acme"_s));
        h.signIn(tokens.access, tokens.refresh);
        h.router.navigate(u"/acme/dashboard"_s);

        LiveRig rig(h);
        NotificationStore &store = rig.store;
        LiveNotifications &live = *rig.live;
        QList<LiveToast> toasts;
        rig.onToast([&toasts](const LiveToast &t) { toasts << t; });
        NotificationBellViewModel bell(store, *h.state, h.router);
        QSignalSpy hub(&live, &LiveNotifications::ticketHubMessage);

        live.start(u"acme"_s);
        QTRY_VERIFY(live.isHubConnected());
        QTRY_VERIFY(!store.isLoading());
        const int before = bell.unreadCount();

        const HttpResult step
            = http.postJson(QUrl(server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } });
        QCOMPARE(step.status, 200);
        const QString number = step.json()[u"data"_s][u"ticket_number"_s].toString();
        QTRY_COMPARE(toasts.size(), 1);
        QVERIFY2(
            toasts.first().title.startsWith(number + u" · "_s), qPrintable(toasts.first().title));
        QVERIFY(bell.unreadCount() > before);
        QVERIFY(!bell.badgeText().isEmpty());
        QCOMPARE(hub.last().first().toJsonObject()[u"type"_s].toString(), u"NEW_MESSAGE"_s);
        // The reload 1.5 s later puts the service's list in place of the local entry.
        QTRY_VERIFY_WITH_TIMEOUT(
            store.entries().isEmpty() || !store.entries().first().local, 10000);

        // The service drops the socket: the channel comes back after its wait.
        const HttpResult drop = http.postJson(
            QUrl(server.baseUrl() + u"/__dev/drop-sockets"_s), { { u"kind"_s, u"hub"_s } });
        QCOMPARE(drop.status, 200);
        QTRY_VERIFY(!live.isHubConnected());
        QTRY_VERIFY_WITH_TIMEOUT(live.isHubConnected(), 10000);
        live.stop();
        QVERIFY(!live.isHubConnected());
    }
};

QTEST_GUILESS_MAIN(TestE2eLive)
#include "tst_e2e_live.moc"
