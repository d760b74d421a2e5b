// SPDX-License-Identifier: GPL-3.0-or-later
// The network's reachability as NetworkManager reports it, against a
// stand-in manager on a private bus of the test's own: read when it is on the
// bus, followed through its signal, and online whenever there is none to ask.

#include "shell/live/LiveSources.h"
#include "support/LogCapture.h"
#include "support/BusStandIn.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Service = u"org.freedesktop.NetworkManager"_s;
const QString Path = u"/org/freedesktop/NetworkManager"_s;

/// The part of NetworkManager's manager object that the program reads: its
/// State (StateChanged is sent by the test). Lives in a thread of its own, on
/// a connection of its own, as the daemon would.
class StandInManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
public:
    uint state() const
    {
        QMutexLocker lock(&m_mutex);
        return m_state;
    }
    /// The state read from now on.
    void reset(uint state)
    {
        QMutexLocker lock(&m_mutex);
        m_state = state;
    }

public Q_SLOTS:
    /// Answered after everything asked before it.
    void Ping() { }

private:
    mutable QMutex m_mutex;
    uint m_state = 0;
};

int complaints(const LogCapture &log)
{
    return log.count(QtWarningMsg, u"") + log.count(QtCriticalMsg, u"");
}

} // namespace

class TestShellReachability : public QObject {
    Q_OBJECT

    BusStandIn<StandInManager> m_manager { Service, Path };

    enum class Answers { State, Errors };

    bool managerUp() const { return m_manager.isUp(); }
    void startManager(uint state, Answers answers = Answers::State)
    {
        m_manager.object()->reset(state);
        // Without its properties exported, asking for State gets an error.
        const auto exports = answers == Answers::State
            ? QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
            : QDBusConnection::ExportAllSlots;
        QVERIFY(m_manager.start(exports));
    }
    void stopManager() { QVERIFY(m_manager.stop()); }
    /// What NetworkManager does when its state changes.
    void change(uint state)
    {
        m_manager.object()->reset(state);
        QDBusMessage changed = QDBusMessage::createSignal(Path, Service, u"StateChanged"_s);
        changed << state;
        QVERIFY(m_manager.bus().send(changed));
    }
    /// Once this returns, every answer to what was asked on the session bus
    /// before it has been handed to its receiver: the manager (or the bus, when
    /// there is none) answers in order.
    static void fence()
    {
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(Service, Path, Service, u"Ping"_s));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no private session bus");
        QVERIFY(m_manager.open());
    }
    void cleanupTestCase()
    {
        m_manager.close();
    }
    void cleanup()
    {
        if (managerUp()) stopManager();
    }

    // Each state counts the same read at start and announced later.
    void stateDecidesOnline_data()
    {
        QTest::addColumn<uint>("state");
        QTest::addColumn<bool>("online");
        QTest::newRow("unknown") << 0u << true;
        QTest::newRow("asleep") << 10u << false;
        QTest::newRow("disconnected") << 20u << false;
        QTest::newRow("disconnecting") << 30u << true;
        QTest::newRow("connecting") << 40u << true;
        QTest::newRow("connected, local") << 50u << true;
        QTest::newRow("connected, site") << 60u << true;
        QTest::newRow("connected, global") << 70u << true;
        QTest::newRow("a later value") << 80u << true;
    }
    void stateDecidesOnline()
    {
        QFETCH(uint, state);
        QFETCH(bool, online);
        // Start from the opposite, so that each step has to change something.
        startManager(online ? 20u : 70u);
        // Held at the value the first read changes, so that the read is seen
        // to have come before the state changes.
        SystemReachability followed;
        followed.setOnline(online);
        followed.watch(QDBusConnection::sessionBus());
        QTRY_COMPARE(followed.isOnline(), !online);
        change(state);
        QTRY_COMPARE(followed.isOnline(), online);

        SystemReachability readAtStart;
        readAtStart.setOnline(!online);
        readAtStart.watch(QDBusConnection::sessionBus());
        QTRY_COMPARE(readAtStart.isOnline(), online);
    }

    void followsTheManagerComingAndGoing()
    {
        LogCapture log;
        SystemReachability reachability;
        reachability.watch(QDBusConnection::sessionBus());
        fence();
        QVERIFY(reachability.isOnline());

        startManager(20);
        QTRY_VERIFY(!reachability.isOnline());
        change(70);
        QTRY_VERIFY(reachability.isOnline());
        change(10);
        QTRY_VERIFY(!reachability.isOnline());
        // Gone: nobody to ask, so online; back: asked again.
        stopManager();
        QTRY_VERIFY(reachability.isOnline());
        startManager(20);
        QTRY_VERIFY(!reachability.isOnline());
        QCOMPARE(complaints(log), 0);
    }

    void withoutAnAnswerStaysOnline_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::newRow("no system bus") << u"no bus"_s;
        QTest::newRow("not on the bus") << u"absent"_s;
        QTest::newRow("error answer") << u"errors"_s;
    }
    void withoutAnAnswerStaysOnline()
    {
        QFETCH(QString, manager);
        if (manager == u"errors"_s) startManager(20, Answers::Errors);
        LogCapture log;
        SystemReachability reachability;
        if (manager == u"no bus"_s) {
            // main() points the system bus at nothing.
            reachability.watch();
        } else {
            reachability.watch(QDBusConnection::sessionBus());
            fence();
        }
        QVERIFY(reachability.isOnline());
        QCOMPARE(complaints(log), 0);
        // Announcements still count where the manager cannot be read.
        if (manager == u"errors"_s) {
            change(20);
            QTRY_VERIFY(!reachability.isOnline());
        }
    }
};

int main(int argc, char **argv)
{
    // The bus must be ours before Qt connects to any; the system bus is none.
    PrivateBus bus;
    if (!bus.startAsSessionBus()) {
        qCritical("could not start a private dbus-daemon (package dbus)");
        return 1;
    }
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + bus.dir + "/no-system-bus");
    QCoreApplication app(argc, argv);
    TestShellReachability test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_reachability.moc"
