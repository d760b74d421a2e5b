// SPDX-License-Identifier: GPL-3.0-or-later
// The live channel end to end: a customer writes through the dev server, the
// client's hub raises a toast and the bell's badge; a dropped socket comes back.

#include "DevServerProcess.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/NotificationBellViewModel.h"
#include "shell/live/NotificationStore.h"
#include "support/DevServerClient.h"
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
        // The client signs in and refreshes at the dev server, as the program does.
        DevServerClient client(server.baseUrl(), m_root.path());
        QVERIFY(client.signIn(http, server.baseUrl(), u"demo@ombrel.test"_s));
        QVERIFY(client.state.organisation(u"acme"_s));
        client.router.navigate(u"/acme/dashboard"_s);

        LiveRig rig(client.api, client.state, client.router);
        NotificationStore &store = rig.store;
        LiveNotifications &live = *rig.live;
        QList<LiveToast> toasts;
        rig.onToast([&toasts](const LiveToast &t) { toasts << t; });
        NotificationBellViewModel bell(store, client.state, client.router);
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
        // The reload 1.5 s later puts the service's list in place of the local
        // entry: the same records, in the same order, none left local.
        QTRY_VERIFY_WITH_TIMEOUT(!store.entries().isEmpty() && !store.entries().first().local, 10000);
        const ApiResponse listed = QCoro::waitFor(client.api.orgCall(
            u"acme"_s, u"/api/notifications"_s, { { u"page"_s, 1 }, { u"limit"_s, 50 } }));
        QVERIFY(listed.isSuccess());
        QStringList serviceIds;
        for (const QJsonValue &v : listed.data()[u"notifications"_s].toArray())
            serviceIds << v[u"id"_s].toString();
        QVERIFY(!serviceIds.isEmpty()); // the demo data and this message's record
        QStringList shownIds;
        for (const Notification &n : store.entries()) {
            QVERIFY(!n.local);
            shownIds << n.id;
        }
        QCOMPARE(shownIds, serviceIds);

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
