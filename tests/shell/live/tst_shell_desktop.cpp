// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications against a real session bus: a private dbus-daemon
// with a stand-in notification server on it. The host's permission answer
// follows the server, and each live event kind reaches the server as its
// rule says for a window that is shown, closed to the tray or minimised.

#include "host/MainWindow.h"
#include "host/bridge/HostBridge.h"
#include "host/bridge/HostPlugins.h"
#include "shell/live/AlertOutputs.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/NotificationStore.h"
#include "support/BusStandIn.h"
#include "support/PrivateBus.h"
#include "support/ServiceHarness.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QIcon>
#include <QMutex>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ServerName = u"org.freedesktop.Notifications"_s;

/// org.freedesktop.Notifications as a desktop's server offers it, keeping
/// what it was asked to show. Lives in a thread of its own, on a connection
/// of its own, as a separate process would.
class StandInServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Called from the test's thread while Notify() may run in the server's, so the copy is made
    // under the lock.
    QStringList summaries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_summaries;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_summaries.clear();
    }

public Q_SLOTS:
    // Qt derives the D-Bus signature from these parameters, so their types and order must stay as
    // the notification interface defines them, even though only replaces and summary are used.
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        QMutexLocker lock(&m_mutex);
        m_summaries << summary;
        // A replaced notification keeps its id. A new one gets the length of the list after the
        // append, so the first is 1 and an id is not 0, which callers use for "replaces nothing".
        return replaces ? replaces : uint(m_summaries.size());
    }
    QStringList GetCapabilities() { return { u"body"_s }; }
    // Does nothing, but has to exist so that a caller gets a reply and not an unknown method
    // error.
    void CloseNotification(uint) { }

private:
    // Mutable because summaries() is const and still has to lock it.
    mutable QMutex m_mutex;
    QStringList m_summaries;
};

// Wraps the data in the envelope that LiveNotifications::handle() is given: a type and its data.
QJsonObject hubEvent(const QString &type, const QJsonObject &data)
{
    return { { u"type"_s, type }, { u"data"_s, data } };
}

} // namespace

class TestShellDesktop : public QObject {
    Q_OBJECT

    BusStandIn<StandInServer> m_stand { ServerName, u"/org/freedesktop/Notifications"_s };

    bool serverUp() const { return m_stand.isUp(); }
    // Exporting the slots makes Notify() and the others callable over the bus. A failed QVERIFY
    // leaves only this helper, so a caller that depends on the server has to ask whether the test
    // has failed.
    void startServer() { QVERIFY(m_stand.start(QDBusConnection::ExportAllSlots)); }
    void stopServer() { QVERIFY(m_stand.stop()); }

    // Anything but a plain true counts as not granted, a failed call included. The plugins must be
    // registered on the bridge first, as the command is one of theirs.
    static bool granted(HostBridge &bridge)
    {
        const BridgeResult r = QCoro::waitFor(
            bridge.invoke(u"plugin:notification|is_permission_granted"_s, QJsonObject()));
        return r.ok && r.value.isBool() && r.value.toBool();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here stops the run before the first test, since QTest skips the tests when
        // initTestCase() fails.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no private session bus");
        QVERIFY(m_stand.open());
    }
    void cleanupTestCase()
    {
        m_stand.close();
    }

    void permissionFollowsTheServer()
    {
        // One bridge answers all three questions, so the permission has to be looked up each time
        // and not remembered from the first answer.
        HostBridge bridge;
        HostPlugins::registerAll(bridge, HostPluginDeps());
        QVERIFY(!serverUp());
        QVERIFY(!granted(bridge));
        startServer();
        QVERIFY(granted(bridge));
        stopServer();
        QVERIFY(!granted(bridge));
    }

    void eventsReachTheDesktop_data()
    {
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<QString>("window"); // shown, tray, minimised
        QTest::addColumn<QString>("summary"); // empty: no notification

        // An empty summary means no notification in any window state; whenHiddenOnly means none
        // while the window is shown.
        struct Kind {
            const char *name;
            QJsonObject event;
            QString summary;
            bool whenHiddenOnly;
        };
        // The user under test is "me", so "sam" and "c1" are other people. That separates an
        // assignment to the user from one to somebody else, and an incoming message from the
        // user's own.
        const QList<Kind> kinds {
            { "new ticket",
                hubEvent(u"NEW_TICKET"_s,
                    { { u"id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"title"_s, u"Printer"_s } }),
                u"New ticket T-7"_s, true },
            { "status",
                hubEvent(u"TICKET_STATUS"_s,
                    { { u"id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"ticket_status_name"_s, u"Closed"_s } }),
                u"T-7 → Closed"_s, false },
            { "assigned to me",
                hubEvent(u"TICKET_ASSIGNED"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"assigned_agent_user_id"_s, u"me"_s } }),
                u"T-7 assigned to you"_s, false },
            { "assigned to another",
                hubEvent(u"TICKET_ASSIGNED"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"assigned_agent_user_id"_s, u"sam"_s } }),
                QString(), false },
            { "sla breach",
                hubEvent(u"SLA_BREACH"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"breach_type"_s, u"Response"_s } }),
                u"⚠ SLA Breached"_s, true },
            { "sla nearing",
                hubEvent(u"SLA_NEARING"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"breach_type"_s, u"Response"_s } }),
                u"⏳ SLA due soon"_s, false },
            { "customer message",
                hubEvent(u"NEW_MESSAGE"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"sender_id"_s, u"c1"_s }, { u"sender_name"_s, u"Ann"_s },
                        { u"preview"_s, u"Hello"_s } }),
                u"T-7 · Ann"_s, false },
            { "own message",
                hubEvent(u"NEW_MESSAGE"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"sender_id"_s, u"me"_s },
                        { u"preview"_s, u"Hello"_s } }),
                QString(), false },
            { "customer enquiry",
                hubEvent(u"CUSTOMER_ENQUIRY"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s } }),
                u"T-7 · customer enquiry"_s, false },
            { "participant added",
                hubEvent(u"PARTICIPANT_ADDED"_s,
                    { { u"ticket_id"_s, u"7"_s }, { u"ticket_number"_s, u"T-7"_s },
                        { u"participant_user_id"_s, u"me"_s } }),
                u"T-7 added you"_s, false },
        };
        // Combines each kind with each window state: 10 kinds in 3 states give 30 rows.
        for (const Kind &k : kinds) {
            for (const QString &window : { u"shown"_s, u"tray"_s, u"minimised"_s }) {
                const bool hidden = window != u"shown"_s;
                // For example, "new ticket, shown" expects nothing, while "new ticket, tray"
                // expects "New ticket T-7". A status change is expected in all three states.
                QTest::addRow("%s, %s", k.name, qPrintable(window))
                    << k.event << window
                    << (k.whenHiddenOnly && !hidden ? QString() : k.summary);
            }
        }
    }

    void eventsReachTheDesktop()
    {
        QFETCH(QJsonObject, event);
        QFETCH(QString, window);
        QFETCH(QString, summary);

        startServer();
        // A failed check inside startServer() returns only from there, so without this line the
        // test would carry on with no server.
        if (QTest::currentTestFailed()) return;
        m_stand.object()->clear();
        // Stops the server on every way out, including a failed check. Declared before the objects
        // below, it runs after they are destroyed, so they have the server for their whole life.
        auto cleanup = qScopeGuard([this] { stopServer(); });

        ServiceHarness h;
        QVERIFY(h.isReady());
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.signIn();
        h.router.navigate(u"/acme/dashboard"_s);

        // The main window as the program makes it; closing it goes to the tray.
        QQmlEngine engine;
        MainWindow mainWindow(&engine, u"Ombrel Desk"_s, QIcon());
        mainWindow.show();
        // The window must really be on screen first, so that the tray and minimised cases start
        // from a visible window and test a change.
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        WindowVisibility visibility(&mainWindow);
        QVERIFY(visibility.isVisible());
        if (window == u"tray"_s) {
            mainWindow.close();
            QTRY_VERIFY(!mainWindow.isVisible());
        } else if (window == u"minimised"_s) {
            mainWindow.showMinimized();
        }
        // Waits until the watcher has caught up with the window, because the rules for shown and
        // hidden windows depend on what it reports.
        QTRY_COMPARE(visibility.isVisible(), window == u"shown"_s);

        HostBridge bridge;
        HostPlugins::registerAll(bridge, HostPluginDeps());
        ManualClock clock;
        ManualScheduler scheduler { clock };
        RandomSource random;
        ReachabilitySource reachability { true };
        NotificationStore store(*h.api, *h.state, clock, scheduler);
        DBusDesktopNotifier desktop;
        // The dependencies are plain pointers to the locals above. LiveNotifications is declared
        // after them all, so it is destroyed first and does not outlive what it points to.
        LiveNotifications::Deps d;
        d.state = h.state.get();
        d.api = h.api.get();
        d.router = &h.router;
        d.visibility = &visibility;
        d.reachability = &reachability;
        d.store = &store;
        d.bridge = &bridge;
        d.desktop = &desktop;
        d.scheduler = &scheduler;
        d.random = &random;
        // Must be the same id as in the rows' events, or "own message" and "assigned to me" would
        // be judged as somebody else's.
        d.ownUserId = [] { return u"me"_s; };
        LiveNotifications live(d);

        // Returns before a notification is shown, as the check for a server goes over the bus
        // first.
        live.handle(event);
        // Then an event that always notifies. Its check may overtake the first
        // one's, so first let the first one's check go through the bus (a
        // question of ours, answered after it); from then on the connection
        // keeps the order, and once the fence is there anything sent before
        // is there too.
        for (int i = 0; i < 2; ++i)
            QVERIFY(QCoro::waitFor(HostPlugins::notificationServerAvailable()));
        // This status event carries no status name, so its summary ends in "updated". Its kind
        // notifies in every window state, so it can serve as the fence for all rows.
        live.handle(hubEvent(u"TICKET_STATUS"_s,
            { { u"id"_s, u"8"_s }, { u"ticket_number"_s, u"FENCE"_s } }));
        QTRY_VERIFY(m_stand.object()->summaries().contains(u"FENCE → updated"_s));
        // The full list in order: a silent event leaves only the fence, any other stands before
        // it. An extra or repeated notification fails the row too.
        QStringList expected;
        if (!summary.isEmpty()) expected << summary;
        expected << u"FENCE → updated"_s;
        // Joined into one string, so a failed comparison prints both lists whole.
        QCOMPARE(m_stand.object()->summaries().join(u" | "_s), expected.join(u" | "_s));
    }
};

int main(int argc, char **argv)
{
    // The bus must be ours before Qt connects to any.
    PrivateBus bus;
    // A missing daemon fails the run with 1 and does not pass as skipped. The bus is declared
    // before the application and the test, so it outlives both.
    if (!bus.startAsSessionBus()) {
        qCritical("could not start a private dbus-daemon (package dbus)");
        return 1;
    }
    QGuiApplication app(argc, argv);
    TestShellDesktop test;
    // Sets the source path as QTEST_MAIN would; this main() is written by hand because the bus
    // must come first.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_desktop.moc"
