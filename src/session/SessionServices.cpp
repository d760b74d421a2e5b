// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SessionServices.h"

#include "core/Clock.h"
#include "session/LandingViewModel.h"
#include "session/organisations/CreateOrganisationViewModel.h"
#include "session/signin/LoginViewModel.h"
#include "service/Foundation.h"

// Builds the session's long-lived objects from the shared foundation and hands them to the page
// view models it creates. Members are constructed in their declared order, which matters because
// m_signIn receives m_flow and so must come after it.
SessionServices::SessionServices(Foundation &base, HostBridge &bridge, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_bridge(bridge)
    , m_flow(base.persisted, base.api, { base.settings.identityUrl, base.settings.oauthClientId },
          Clock::system())
    , m_signIn(m_flow, base.api, base.state, base.users, base.settings.appId)
    , m_session(base.api, base.state, base.settings.appId, base.settings.oauthClientId)
    , m_organisations(base.api, base.state, base.settings.appId)
    , m_catalogue(base.persisted)
{
}

QCoro::Task<> SessionServices::start()
{
    // The task is handed to the caller, who can await it or keep it.
    return m_signIn.startListening(m_bridge);
}

LandingViewModel *SessionServices::landingViewModel(QObject *page)
{
    // The page becomes the QObject parent, so the view model is deleted with it, while m_session
    // outlives the page.
    return new LandingViewModel(m_base.api, m_base.state, m_base.users, m_session, page);
}

LoginViewModel *SessionServices::loginViewModel(QObject *page)
{
    // Only the host part of the identity URL is passed on.
    return new LoginViewModel(m_flow, m_signIn, m_bridge, QUrl(m_base.settings.identityUrl).host(), page);
}

CreateOrganisationViewModel *SessionServices::createOrganisationViewModel(QObject *page)
{
    return new CreateOrganisationViewModel(m_base.api, m_organisations, m_session, m_base.users,
        m_base.router, m_base.settings.appId, page);
}
