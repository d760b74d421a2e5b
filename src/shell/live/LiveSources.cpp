// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSources.h"

#include "host/WindowOcclusion.h"

#include <QEvent>
#include <QNetworkInformation>
#include <QWindow>

#include <utility>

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

SystemReachability::SystemReachability(QObject *parent)
    : ReachabilitySource(true, parent)
{ }

void SystemReachability::watch()
{
    if (std::exchange(m_watching, true)) return;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    auto *info = QNetworkInformation::instance();
    const auto apply = [this](QNetworkInformation::Reachability r) {
        // Unknown counts as online: only a definite "disconnected" holds the channel back.
        setOnline(r != QNetworkInformation::Reachability::Disconnected);
    };
    apply(info->reachability());
    connect(info, &QNetworkInformation::reachabilityChanged, this, apply);
}
