// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/CustomerServices.h"
#include "analytics/AnalyticsServices.h"
#include "host/HostServices.h"
#include "knowledge/KnowledgeServices.h"
#include "profile/ProfileServices.h"
#include "service/Foundation.h"
#include "session/SessionServices.h"
#include "shell/ShellServices.h"
#include "team/TeamServices.h"
#include "tickets/TicketServices.h"

#include <QObject>
#include <functional>
#include <qcorotask.h>
#include <qqmlintegration.h>

class DeepLinkDispatcher;
class QWindow;

/// How AppServices differs between the program and its tests.
struct AppOptions {
    AppOptions() = default;
    QString storePath; // empty: the persisted store's default path
    bool tryKeychain = true;
    /// Replace the desktop's URL opener and the process restart (tests).
    std::function<bool(const QUrl &)> openUrl;
    std::function<void()> restart;
};

/// The composition root. It makes the shared foundation, then one wiring
/// object per feature folder, in dependency order, and hands each what it
/// needs from the ones before. It holds no feature's logic: a feature's
/// services, view-model factories and signal wiring live in its own
/// *Services object (SessionServices, ShellServices, TicketServices, ...).
///
/// main() makes one for the process; end-to-end tests make one against a dev
/// server. QML reaches a feature's view models through its object, e.g.
/// `app.tickets.chatViewModel(page)`; each view model is parented to the
/// page, so leaving a page releases it.
class AppServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(Router *router READ router CONSTANT)
    Q_PROPERTY(UserStore *users READ users CONSTANT)
    Q_PROPERTY(HostServices *host READ host CONSTANT)
    Q_PROPERTY(SessionServices *session READ session CONSTANT)
    Q_PROPERTY(ShellServices *shell READ shell CONSTANT)
    Q_PROPERTY(TicketServices *tickets READ tickets CONSTANT)
    Q_PROPERTY(TeamServices *team READ team CONSTANT)
    Q_PROPERTY(CustomerServices *customers READ customers CONSTANT)
    Q_PROPERTY(AnalyticsServices *analytics READ analytics CONSTANT)
    Q_PROPERTY(KnowledgeServices *knowledge READ knowledge CONSTANT)
    Q_PROPERTY(ProfileServices *profile READ profile CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageTitleChanged)
    /// Which page the current route shows: "landing", "login",
    /// "createOrganisation", "dashboard", "inbox" (the ticket list), "ticket"
    /// (a conversation), "createTicket", "knowledgeBase", "roles", "roleEditor" (new or edit), "agents",
    /// "ticketStatus", "ticketStatusEditor" (new or edit), "slaPolicies", "settings" (the
    /// settings area), "customerSettings" (attributes and custom fields, under
    /// /<nick>/settings), "contactNew" and "contactEdit" (the person forms),
    /// "workspace" (the workspace menu), "profile" (the profile menu),
    /// "profileScreen" (one of the account's own screens), "section" (an
    /// in-organisation screen not built yet) or "notFound".
    Q_PROPERTY(QString page READ page NOTIFY pageTitleChanged)
    /// The route is shown inside the shell (see ShellServices::inShell).
    Q_PROPERTY(bool inShell READ inShell NOTIFY pageTitleChanged)
public:
    AppServices(BuildSettings settings, DeepLinkDispatcher *deepLinks, AppOptions options = AppOptions(),
        QObject *parent = nullptr);
    ~AppServices() override;

    /// Opens the secret store, then starts what runs for the life of the
    /// window: the update checks and the sign-in callback listener.
    QCoro::Task<> start();
    /// The main window: its title follows the page; its visibility and input
    /// drive the live work (see LiveServices::attachWindow).
    void attachWindow(QWindow *window);

    // The shared foundation.
    const BuildSettings &settings() const { return m_base.settings; }
    Router *router() { return &m_base.router; }
    UserStore *users() { return &m_base.users; }
    ClientState &state() { return m_base.state; }
    ApiClient &api() { return m_base.api; }
    SecretStore &secrets() { return m_base.secrets; }
    QNetworkAccessManager &network() { return m_base.network; }

    // One wiring object per feature, in the order they are made.
    HostServices *host() { return &m_host; }
    SessionServices *session() { return &m_session; }
    ShellServices *shell() { return &m_shell; }
    TicketServices *tickets() { return &m_tickets; }
    TeamServices *team() { return &m_team; }
    CustomerServices *customers() { return &m_customers; }
    AnalyticsServices *analytics() { return &m_analytics; }
    KnowledgeServices *knowledge() { return &m_knowledge; }
    ProfileServices *profile() { return &m_profile; }

    QString pageTitle() const;
    QString page() const;
    bool inShell() const { return m_shell.inShell(); }

Q_SIGNALS:
    void pageTitleChanged();

private:
    // Made in this order; a feature may take any object above it.
    Foundation m_base;
    HostServices m_host;
    SessionServices m_session;
    ShellServices m_shell;
    TicketServices m_tickets;
    TeamServices m_team;
    CustomerServices m_customers;
    AnalyticsServices m_analytics;
    KnowledgeServices m_knowledge;
    ProfileServices m_profile;
    bool m_tryKeychain;
};
