// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <qqmlintegration.h>

class Clock;
class DashboardViewModel;
class Foundation;
class SessionServices;

/// The analytics area's wiring: the dashboard's view model now (insights and reports later).
/// Pages get their view models from here, parented to the page, so leaving a page releases
/// its view model and its request.
class AnalyticsServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("analytics/dashboard/DashboardViewModel.h")
public:
    AnalyticsServices(Foundation &base, SessionServices &session, Clock &clock,
        QObject *parent = nullptr);

    /// The dashboard of the organisation the route is in, owned by \a page. The page keeps
    /// this one view model for its life (the route changing to another organisation makes a
    /// new page).
    Q_INVOKABLE DashboardViewModel *dashboardViewModel(QObject *page);

private:
    Foundation &m_base;
    SessionServices &m_session;
    Clock &m_clock;
};
