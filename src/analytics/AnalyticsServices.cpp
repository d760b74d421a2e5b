// SPDX-License-Identifier: GPL-3.0-or-later
#include "analytics/AnalyticsServices.h"

#include "analytics/dashboard/DashboardViewModel.h"
#include "service/Foundation.h"
#include "session/SessionServices.h"

// Keeps references to services that must outlive it and builds a new dashboard view model on each
// call.
AnalyticsServices::AnalyticsServices(
    Foundation &base, SessionServices &session, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_session(session)
    , m_clock(clock)
{ }

DashboardViewModel *AnalyticsServices::dashboardViewModel(QObject *page)
{
    // The nickname is read at this moment, so the route must already be in the organisation.
    return new DashboardViewModel(m_base.api, m_base.state, m_session.organisations(), m_clock,
        m_base.router.currentNickname(), page);
}
