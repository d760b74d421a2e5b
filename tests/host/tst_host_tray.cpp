// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon against a real session bus: a private dbus-daemon with a
// stand-in StatusNotifierWatcher (what a desktop's tray host runs). The icon
// registers when a watcher appears, also after the start; the host reads its
// title, tooltip, icon and menu over the bus, and its clicks and the menu's
// entries reach the window and the program.

#include "host/MainWindow.h"
#include "host/Tray.h"
#include "host/TrayDBus.h"
#include "support/LogCapture.h"
#include "support/BusStandIn.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString WatcherName = u"org.kde.StatusNotifierWatcher"_s;
const QString ItemInterface = u"org.kde.StatusNotifierItem"_s;
const QString MenuInterface = u"com.canonical.dbusmenu"_s;

/// org.kde.StatusNotifierWatcher with a host registered, keeping the items
/// it was given. Lives in a thread of its own, on a connection of its own,
/// as the desktop's process would.
class StandInWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_items.clear();
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        QMutexLocker lock(&m_mutex);
        m_items << service;
    }
    void RegisterStatusNotifierHost(const QString &) { }

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

} // namespace

class TestHostTray : public QObject {
    Q_OBJECT

    BusStandIn<StandInWatcher> m_watcher { WatcherName, u"/StatusNotifierWatcher"_s };
    std::optional<QDBusConnection> m_client; // the tray host's side

    bool watcherUp() const { return m_watcher.isUp(); }
    void startWatcher() { QVERIFY(m_watcher.start()); }
    void stopWatcher()
    {
        QVERIFY(m_watcher.stop());
        m_watcher.object()->clear();
    }

    /// A call from the host's connection, answered while this thread's event
    /// loop runs (the tray answers on it).
    QDBusMessage call(const QString &service, const QString &path, const QString &interface,
        const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = m_client->asyncCall(message);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); })) return {};
        return pending.reply();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (dbus-daemon could not be started)");
        const QString address = QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        m_client = QDBusConnection::connectToBus(address, u"tray host"_s);
        QVERIFY(m_watcher.open() && m_client->isConnected());
    }
    void cleanupTestCase()
    {
        m_watcher.close();
    }
    void cleanup()
    {
        if (watcherUp()) stopWatcher();
    }

    void registersWhenAWatcherAppears()
    {
        const LogCapture log({}, LogCapture::Forward::Yes);
        QQmlEngine engine;
        MainWindow window(&engine, u"Ombrel Desk"_s, QIcon());
        Tray tray(&window, MainWindow::applicationIcon());
        QVERIFY(!tray.isAvailable());
        QCOMPARE(log.count(QtWarningMsg, u"no system tray"), 1);
        QVERIFY(tray.serviceName().startsWith(u"org.kde.StatusNotifierItem-"_s));

        // A tray host starts after the program: the icon goes to it.
        startWatcher();
        QTRY_COMPARE(m_watcher.object()->items(), QStringList { tray.serviceName() });
        QTRY_VERIFY(tray.isAvailable());

        // ... and again when the host comes back after it went.
        stopWatcher();
        QTRY_VERIFY(!tray.isAvailable());
        startWatcher();
        QTRY_COMPARE(m_watcher.object()->items(), QStringList { tray.serviceName() });
        QTRY_VERIFY(tray.isAvailable());
        QCOMPARE(log.count(QtWarningMsg, u"no system tray"), 1);
    }

    void itemAndMenuOnTheBus()
    {
        startWatcher();
        const LogCapture log({}, LogCapture::Forward::Yes);
        QQmlEngine engine;
        MainWindow window(&engine, u"Ombrel Desk"_s, QIcon());
        std::optional<Tray> tray;
        tray.emplace(&window, MainWindow::applicationIcon());
        QSignalSpy quit(&*tray, &Tray::quitRequested);
        const QString item = tray->serviceName();
        QTRY_COMPARE(m_watcher.object()->items(), QStringList { item });
        QTRY_VERIFY(tray->isAvailable());
        QCOMPARE(log.count(QtWarningMsg, u"no system tray"), 0);

        // What the host shows: the item's properties, in the wire's types.
        const QDBusMessage all = call(item, u"/StatusNotifierItem"_s,
            u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s, { ItemInterface });
        QCOMPARE(all.type(), QDBusMessage::ReplyMessage);
        const QVariantMap props = qdbus_cast<QVariantMap>(all.arguments().value(0));
        QCOMPARE(props.value(u"Id"_s).toString(), u"main"_s);
        QCOMPARE(props.value(u"Title"_s).toString(), u"Ombrel Desk"_s);
        QCOMPARE(props.value(u"Status"_s).toString(), u"Active"_s);
        QCOMPARE(props.value(u"ItemIsMenu"_s), QVariant(false));
        const QDBusArgument tip = props.value(u"ToolTip"_s).value<QDBusArgument>();
        QCOMPARE(tip.currentSignature(), u"(sa(iiay)ss)"_s);
        QCOMPARE(qdbus_cast<TrayToolTip>(tip).title, u"Ombrel Desk"_s);
        const QDBusArgument icon = props.value(u"IconPixmap"_s).value<QDBusArgument>();
        QCOMPARE(icon.currentSignature(), u"a(iiay)"_s);
        const TrayPixmaps pixmaps = qdbus_cast<TrayPixmaps>(icon);
        QVERIFY(!pixmaps.isEmpty());
        for (const TrayPixmap &p : pixmaps) {
            QVERIFY(p.width > 0 && p.height > 0);
            QCOMPARE(p.bytes.size(), qsizetype(p.width) * p.height * 4);
        }
        const QString menuPath = props.value(u"Menu"_s).value<QDBusObjectPath>().path();
        QCOMPARE(menuPath, u"/MenuBar"_s);

        // The menu: the two entries, in order.
        const QDBusMessage layoutReply
            = call(item, menuPath, MenuInterface, u"GetLayout"_s, { 0, -1, QStringList() });
        QCOMPARE(layoutReply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(layoutReply.signature(), u"u(ia{sv}av)"_s);
        const TrayMenuLayout root = qdbus_cast<TrayMenuLayout>(layoutReply.arguments().value(1));
        QStringList labels;
        QList<int> ids;
        for (const TrayMenuLayout &entry : root.children) {
            labels << entry.properties.value(u"label"_s).toString();
            ids << entry.id;
        }
        QCOMPARE(labels, (QStringList { u"Open Ombrel Desk"_s, u"Quit Ombrel Desk"_s }));
        const QDBusMessage groupProps = call(item, menuPath, MenuInterface, u"GetGroupProperties"_s,
            { QVariant::fromValue(ids), QStringList { u"label"_s } });
        QCOMPARE(groupProps.signature(), u"a(ia{sv})"_s);
        QStringList groupLabels;
        for (const TrayMenuProperties &p :
            qdbus_cast<TrayMenuPropertiesList>(groupProps.arguments().value(0)))
            groupLabels << p.properties.value(u"label"_s).toString();
        QCOMPARE(groupLabels, labels);

        // A left click shows the window; a middle click does not.
        QVERIFY(!window.isVisible());
        call(item, u"/StatusNotifierItem"_s, ItemInterface, u"SecondaryActivate"_s, { 0, 0 });
        QVERIFY(!window.isVisible());
        call(item, u"/StatusNotifierItem"_s, ItemInterface, u"Activate"_s, { 0, 0 });
        QVERIFY(window.isVisible());

        // Choosing an entry: "Open" shows, "Quit" asks to end; hovering does
        // nothing.
        window.hide();
        const auto event = [&](int id, const QString &name) {
            return call(item, menuPath, MenuInterface, u"Event"_s,
                { id, name, QVariant::fromValue(QDBusVariant(QString())), 0u });
        };
        QCOMPARE(event(ids.value(0), u"clicked"_s).type(), QDBusMessage::ReplyMessage);
        QVERIFY(window.isVisible());
        window.hide();
        event(ids.value(1), u"hovered"_s);
        QCOMPARE(quit.count(), 0);
        event(ids.value(1), u"clicked"_s);
        QCOMPARE(quit.count(), 1);
        // ... also as a group of events, which names the entries it did not know.
        TrayMenuEventList group { { ids.value(1), u"clicked"_s, QDBusVariant(QString()), 0 },
            { 99, u"clicked"_s, QDBusVariant(QString()), 0 } };
        const QDBusMessage groupReply
            = call(item, menuPath, MenuInterface, u"EventGroup"_s, { QVariant::fromValue(group) });
        QCOMPARE(groupReply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(qdbus_cast<QList<int>>(groupReply.arguments().value(0)), QList<int> { 99 });
        QCOMPARE(quit.count(), 2);
        QVERIFY(!window.isVisible());

        // The icon leaves the bus with the tray.
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(item));
        tray.reset();
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(item));
    }
};

int main(int argc, char **argv)
{
    // The bus must be ours before Qt connects to any.
    // Without one, no bus at all: never the desktop's own.
    PrivateBus bus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.start() ? bus.address : "unix:path=/nonexistent/bus");
    QGuiApplication app(argc, argv);
    TestHostTray test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_tray.moc"
