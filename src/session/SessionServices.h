// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/MessageCatalogue.h"
#include "session/SessionController.h"
#include "session/organisations/OrganisationService.h"
#include "session/signin/SignInController.h"
#include "session/signin/SignInFlow.h"

#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

class Foundation;
class HostBridge;
class LandingViewModel;
class LoginViewModel;
class CreateOrganisationViewModel;

/// The session's wiring: sign-in, the session and its sign-out, the
/// organisations of the account and the message catalogue, and the view
/// models of the pages outside an organisation.
class SessionServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("session/LandingViewModel.h")
    Q_MOC_INCLUDE("session/signin/LoginViewModel.h")
    Q_MOC_INCLUDE("session/organisations/CreateOrganisationViewModel.h")
    Q_PROPERTY(SessionController *controller READ controller CONSTANT)
    Q_PROPERTY(MessageCatalogue *catalogue READ catalogue CONSTANT)
public:
    SessionServices(Foundation &base, HostBridge &bridge, QObject *parent = nullptr);

    /// Listens for the browser's sign-in callback.
    QCoro::Task<> start();

    SessionController *controller() { return &m_session; }
    MessageCatalogue *catalogue() { return &m_catalogue; }
    SignInFlow &flow() { return m_flow; }
    SignInController &signIn() { return m_signIn; }
    OrganisationService &organisations() { return m_organisations; }

    // View models of the pages, owned by \a page.
    Q_INVOKABLE LandingViewModel *landingViewModel(QObject *page);
    Q_INVOKABLE LoginViewModel *loginViewModel(QObject *page);
    Q_INVOKABLE CreateOrganisationViewModel *createOrganisationViewModel(QObject *page);

private:
    Foundation &m_base;
    HostBridge &m_bridge;
    SignInFlow m_flow;
    SignInController m_signIn;
    SessionController m_session;
    OrganisationService m_organisations;
    MessageCatalogue m_catalogue;
};
