// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Tray.h"

#include "core/Logging.h"
#include "host/MainWindow.h"
#include "host/TrayDBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
// Puts an icon and its menu on a D-Bus connection and turns clicks there into showing the window
// or a request to quit. The constructor exports both objects and claims a bus name,
// registerWithWatcher() announces that name, and askForHost() then asks whether a host displays
// icons. These two calls are asynchronous, and their outcomes meet in setAvailable() with the
// watcher's coming and going.
const QString WatcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString WatcherPath = u"/StatusNotifierWatcher"_s;
const QString WatcherInterface = u"org.kde.StatusNotifierWatcher"_s;
const QString ItemPath = u"/StatusNotifierItem"_s;
const QString MenuPath = u"/MenuBar"_s;
constexpr auto Exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;
} // namespace

Tray::Tray(MainWindow *window, const QIcon &icon, QObject *parent)
    : Tray(window, icon, QDBusConnection::sessionBus(), parent)
{ }

Tray::Tray(MainWindow *window, const QIcon &icon, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_bus(bus)
{
    // Set before publish(), which passes objectName() on to the exported item.
    setObjectName(u"main"_s);
    // The numbers identify the entries on the bus and start at 1, because dbusmenu reserves 0 for
    // the root of the menu.
    m_entries = {
        { 1, u"open"_s, tr("Open Ombrel Desk") },
        { 2, u"quit"_s, tr("Quit Ombrel Desk") },
    };
    if (!m_bus.isConnected()) {
        setAvailable(false);
        return;
    }
    // Comes before any registration, since a watcher may query the objects as soon as it learns
    // the name.
    publish(icon);

    // A tray host may come (or come back) at any time: the icon goes to each
    // watcher that appears.
    m_watcher = new QDBusServiceWatcher(WatcherService, m_bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &Tray::registerWithWatcher);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
        [this] { setAvailable(false); });
    // A watcher can run without a host, so a host that joins later is noticed through this signal.
    m_bus.connect(WatcherService, WatcherPath, WatcherInterface, u"StatusNotifierHostRegistered"_s,
        this, SLOT(hostRegistered()));

    // The service watcher reports changes only; one already on the bus has to be looked up here.
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(WatcherService))
        registerWithWatcher();
    else
        setAvailable(false);
}

Tray::~Tray()
{
    if (!m_bus.isConnected()) return;
    m_bus.disconnect(WatcherService, WatcherPath, WatcherInterface,
        u"StatusNotifierHostRegistered"_s, this, SLOT(hostRegistered()));
    if (!m_serviceName.isEmpty()) m_bus.unregisterService(m_serviceName);
    if (m_item) m_bus.unregisterObject(ItemPath);
    if (m_menu) m_bus.unregisterObject(MenuPath);
}

QString Tray::toolTip() const
{
    return tr("Ombrel Desk");
}

QStringList Tray::menuTexts() const
{
    QStringList texts;
    for (const Entry &e : m_entries)
        texts.append(e.text);
    return texts;
}

void Tray::activate(Activation reason)
{
    if (reason == Activation::Trigger) openFromTray();
}

void Tray::choose(const QString &id)
{
    if (id == u"open"_s)
        openFromTray();
    else if (id == u"quit"_s)
        Q_EMIT quitRequested();
}

void Tray::openFromTray()
{
    // The QPointer turns null when the window is destroyed first, and the click then does nothing.
    if (m_window) m_window->showFromTray();
}

void Tray::publish(const QIcon &icon)
{
    TrayDBus::registerTypes();
    m_item = new TrayItemObject(
        objectName(), toolTip(), TrayDBus::pixmaps(icon), MenuPath,
        [this](TrayItemObject::Click click) {
            switch (click) {
            case TrayItemObject::Click::Primary:
                activate(Activation::Trigger);
                break;
            case TrayItemObject::Click::Secondary:
                activate(Activation::MiddleClick);
                break;
            case TrayItemObject::Click::Context:
                activate(Activation::Context);
                break;
            }
        },
        this);
    QList<TrayMenuObject::Entry> entries;
    for (const Entry &e : std::as_const(m_entries))
        entries.append({ e.dbusId, e.text });
    m_menu = new TrayMenuObject(
        std::move(entries),
        [this](int dbusId) {
            // The menu reports a number, which is mapped back to the entry's id: 2 becomes "quit"
            // and ends in quitRequested. An unknown number matches no entry.
            for (const Entry &e : std::as_const(m_entries))
                if (e.dbusId == dbusId) choose(e.id);
        },
        this);

    if (!m_bus.registerObject(ItemPath, m_item, Exported)
        || !m_bus.registerObject(MenuPath, m_menu, Exported))
        qCWarning(lcHost) << "[host] the tray icon could not be put on the session bus:"
                          << m_bus.lastError().message();
    // The name the desktop's tray convention expects: one per process and icon.
    static int instances = 0;
    // Process 4321 gets org.kde.StatusNotifierItem-4321-1 for its first tray; the static counter
    // gives a second one the ending -2.
    m_serviceName = u"org.kde.StatusNotifierItem-%1-%2"_s.arg(QCoreApplication::applicationPid())
                        .arg(++instances);
    if (!m_bus.registerService(m_serviceName)) {
        qCWarning(lcHost) << "[host] the tray icon's bus name is taken:" << m_serviceName;
        // The connection's unique name also leads to the exported objects, so the icon can still
        // be registered under it.
        m_serviceName = m_bus.baseService();
    }
}

void Tray::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, WatcherInterface, u"RegisterStatusNotifierItem"_s);
    call << m_serviceName;
    // Asynchronous, so a slow watcher does not block the interface. Having the tray as parent
    // discards the pending call if the tray goes first.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (w->isError()) {
            qCWarning(lcHost) << "[host] the tray did not take the icon:" << w->error().message();
            setAvailable(false);
            return;
        }
        // An accepted registration only means the watcher lists the icon, not that a host displays
        // it.
        askForHost();
    });
}

void Tray::askForHost()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << WatcherInterface << u"IsStatusNotifierHostRegistered"_s;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // An error counts as no host. The property arrives wrapped in a variant, which is unpacked
        // before it is read as a boolean.
        setAvailable(!reply.isError() && reply.value().variant().toBool());
    });
}

void Tray::hostRegistered()
{
    setAvailable(true);
}

void Tray::setAvailable(bool available)
{
    // Said once, about the desktop the program started on.
    if (!std::exchange(m_decided, true) && !available)
        qCWarning(lcHost) << "[host] no system tray on this desktop: a closed window comes back"
                             " when the program is started again";
    // The flag starts as false, so a first outcome of false emits nothing.
    if (available == m_available) return;
    m_available = available;
    Q_EMIT availableChanged(available);
}
