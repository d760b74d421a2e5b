// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSources.h"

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
    : VisibilitySource(window && window->isVisible(), parent)
    , m_window(window)
{
    if (!window) return;
    connect(window, &QWindow::visibleChanged, this, &WindowVisibility::update);
    connect(window, &QWindow::windowStateChanged, this, &WindowVisibility::update);
    update();
}

void WindowVisibility::update()
{
    setVisible(
        m_window && m_window->isVisible() && !(m_window->windowStates() & Qt::WindowMinimized));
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
