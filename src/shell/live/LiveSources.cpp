// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSources.h"

#include "core/Logging.h"
#include "host/WindowOcclusion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QWindow>

#include <utility>

using namespace Qt::Literals::StringLiterals;

void VisibilitySource::setVisible(bool visible)
{
    if (m_visible == visible) return;
    m_visible = visible;
    Q_EMIT visibleChanged(visible);
}

WindowVisibility::WindowVisibility(QWindow *window, QObject *parent)
    : VisibilitySource(canBeSeen(window), parent)
    , m_window(window)
{
    if (!window) return;
    connect(window, &QWindow::visibleChanged, this, &WindowVisibility::update);
    connect(window, &QWindow::windowStateChanged, this, &WindowVisibility::update);
    // Exposure has no signal of its own: the window system's expose events
    // tell when the window went off screen or came back.
    window->installEventFilter(this);
    m_occlusion = new WindowOcclusion(window, this);
    connect(m_occlusion, &WindowOcclusion::coveredChanged, this, &WindowVisibility::update);
    update();
}

bool WindowVisibility::canBeSeen(const QWindow *window)
{
    return window && window->isVisible() && window->isExposed()
        && !(window->windowStates() & Qt::WindowMinimized);
}

bool WindowVisibility::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Expose)
        // After the window has taken it in: exposure is read from the window.
        QMetaObject::invokeMethod(this, &WindowVisibility::update, Qt::QueuedConnection);
    return false;
}

void WindowVisibility::update()
{
    setVisible(canBeSeen(m_window) && !(m_occlusion && m_occlusion->isCovered()));
}

void ReachabilitySource::setOnline(bool online)
{
    if (m_online == online) return;
    m_online = online;
    Q_EMIT onlineChanged(online);
}

namespace {

const QString ManagerService = u"org.freedesktop.NetworkManager"_s;
const QString ManagerPath = u"/org/freedesktop/NetworkManager"_s;
const QString ManagerInterface = u"org.freedesktop.NetworkManager"_s;

// NMState values that say for certain that there is no network.
constexpr uint StateAsleep = 10;
constexpr uint StateDisconnected = 20;

} // namespace

SystemReachability::SystemReachability(QObject *parent)
    : ReachabilitySource(true, parent)
{ }

SystemReachability::~SystemReachability() = default;

bool SystemReachability::isOnlineState(uint state)
{
    // Unknown (0), disconnecting (30), connecting (40), the connected states
    // (50 local, 60 site, 70 global) and values added later count as online:
    // only a definite "no network" holds the channel back.
    return state != StateAsleep && state != StateDisconnected;
}

void SystemReachability::watch()
{
    if (m_watching) return;
    watch(QDBusConnection::systemBus());
}

void SystemReachability::watch(const QDBusConnection &bus)
{
    if (std::exchange(m_watching, true)) return;
    if (!bus.isConnected()) {
        qCDebug(lcHub) << "[hub] no system bus: the network counts as reachable";
        return;
    }
    m_bus = std::make_unique<QDBusConnection>(bus);
    // NetworkManager may start, stop or restart while we run: each new owner
    // is asked again, and without one the network counts as reachable.
    auto *owners = new QDBusServiceWatcher(
        ManagerService, *m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) {
            ++m_owner;
            if (newOwner.isEmpty())
                setOnline(true);
            else
                readState();
        });
    // Bound to the service name, so it follows whichever process owns it.
    m_bus->connect(ManagerService, ManagerPath, ManagerInterface, u"StateChanged"_s, this,
        SLOT(applyState(uint)));
    readState();
}

void SystemReachability::readState()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        ManagerService, ManagerPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << ManagerInterface << u"State"_s;
    // Asking must not start a NetworkManager that is installed but not running.
    get.setAutoStartService(false);
    auto *answer = new QDBusPendingCallWatcher(m_bus->asyncCall(get), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
        [this, owner = m_owner](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            if (owner != m_owner) return; // asked of an owner that has gone since
            const QDBusMessage reply = call->reply();
            QVariant state;
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                state = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
            if (state.typeId() != QMetaType::UInt) {
                // Not there, or not answering as NetworkManager does: unknown.
                qCDebug(lcHub) << "[hub] no network state from NetworkManager:"
                               << reply.errorName();
                setOnline(true);
                return;
            }
            applyState(state.toUInt());
        });
}

void SystemReachability::applyState(uint state)
{
    setOnline(isOnlineState(state));
}
