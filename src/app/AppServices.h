// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BuildSettings.h"
#include "core/ClientState.h"
#include "core/PersistedStore.h"
#include "core/Platform.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "core/UserStore.h"
#include "host/bridge/HostBridge.h"
#include "host/bridge/HostPlugins.h"
#include "host/updater/UpdateFlow.h"
#include "host/updater/Updater.h"
#include "service/ApiClient.h"
#include "session/MessageCatalogue.h"
#include "session/SessionController.h"
#include "session/organisations/OrganisationService.h"
#include "session/signin/SignInController.h"
#include "session/signin/SignInFlow.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/GlobalSearchViewModel.h"
#include "shell/layout/ShellHooks.h"
#include "shell/layout/ShellViewModel.h"
#include "shell/layout/ToastService.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include "session/LandingViewModel.h"
#include "session/organisations/CreateOrganisationViewModel.h"
#include "session/signin/LoginViewModel.h"
#include "tickets/conversation/ChatViewModel.h"
#include "shell/live/AlertOutputs.h"
#include "shell/live/Availability.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/LiveTimers.h"
#include "shell/live/NotificationBellViewModel.h"
#include "shell/live/NotificationStore.h"
#include "shell/live/PushDevices.h"

class DeepLinkDispatcher;

/// How AppServices differs between the program and its tests.
struct AppOptions {
    AppOptions() = default;
    QString storePath; // empty: the persisted store's default path
    bool tryKeychain = true;
    /// Replace the desktop's URL opener and the process restart (tests).
    std::function<bool(const QUrl &)> openUrl;
    std::function<void()> restart;
};

/// Every long-lived object of the program, made once and wired together.
/// main() makes one for the process; end-to-end tests make one against a dev
/// server. Pages get their view models from here, parented to the page, so
/// leaving a page releases its view model.
class AppServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(Router *router READ router CONSTANT)
    Q_PROPERTY(UserStore *users READ users CONSTANT)
    Q_PROPERTY(SessionController *session READ session CONSTANT)
    Q_PROPERTY(MessageCatalogue *catalogue READ catalogue CONSTANT)
    Q_PROPERTY(UpdateBannerViewModel *updateBanner READ updateBanner CONSTANT)
    Q_PROPERTY(ToastService *toasts READ toasts CONSTANT)
    Q_PROPERTY(ConfirmDialogService *confirm READ confirm CONSTANT)
    Q_PROPERTY(NotificationBell *bell READ bell CONSTANT)
    Q_PROPERTY(AvailabilityHook *availability READ availability CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageTitleChanged)
    /// Which page the current route shows: "landing", "login",
    /// "createOrganisation", "dashboard", "ticket" (a conversation), "section"
    /// (an in-organisation screen not built yet) or "notFound".
    Q_PROPERTY(QString page READ page NOTIFY pageTitleChanged)
    /// The route belongs to an organisation whose record is stored: it is
    /// shown inside the shell.
    Q_PROPERTY(bool inShell READ inShell NOTIFY pageTitleChanged)
public:
    AppServices(BuildSettings settings, DeepLinkDispatcher *deepLinks, AppOptions options = AppOptions(),
        QObject *parent = nullptr);
    ~AppServices() override;

    /// Opens the secret store, then starts what runs for the life of the
    /// window: the deep-link listener and the update checks.
    QCoro::Task<> start();

    const BuildSettings &settings() const { return m_settings; }
    Router *router() { return &m_router; }
    UserStore *users() { return &m_users; }
    SessionController *session() { return &m_session; }
    MessageCatalogue *catalogue() { return &m_catalogue; }
    UpdateBannerViewModel *updateBanner() { return &m_banner; }
    ClientState &state() { return m_state; }
    PersistedStore &persisted() { return m_persisted; }
    SecretStore &secrets() { return m_secrets; }
    SessionStore &sessionStore() { return m_sessionStore; }
    ApiClient &api() { return m_api; }
    HostBridge &bridge() { return m_bridge; }
    SignInController &signIn() { return m_signIn; }
    OrganisationService &organisations() { return m_organisations; }

    /// The main window: its visibility drives the live channel and desktop
    /// notifications, its input counts as the agent's activity.
    void attachWindow(QWindow *window);
    LiveNotifications &live() { return *m_live; }
    NotificationStore &notifications() { return m_store; }
    Availability &agentAvailability() { return m_agentAvailability; }

    QString pageTitle() const;
    QString page() const;
    bool inShell() const;
    ToastService *toasts() { return &m_toasts; }
    ConfirmDialogService *confirm() { return &m_confirm; }
    NotificationBell *bell() { return &m_bell; }
    AvailabilityHook *availability() { return &m_availability; }

    // View models of the pages, owned by \a page.
    Q_INVOKABLE LandingViewModel *landingViewModel(QObject *page);
    Q_INVOKABLE LoginViewModel *loginViewModel(QObject *page);
    Q_INVOKABLE CreateOrganisationViewModel *createOrganisationViewModel(QObject *page);
    Q_INVOKABLE UpdateCheckViewModel *updateCheckViewModel(QObject *page);
    Q_INVOKABLE ChatViewModel *chatViewModel(QObject *page);
    /// Opens \a url in the desktop's browser or mail program (http, https, mailto only).
    Q_INVOKABLE void openLink(const QString &url);
    /// The shell's own view models, owned by the shell item.
    Q_INVOKABLE ShellViewModel *shellViewModel(QObject *shell);
    Q_INVOKABLE GlobalSearchViewModel *globalSearchViewModel(QObject *shell);
    /// The stored organisation's display name, else the nickname.
    Q_INVOKABLE QString organisationName(const QString &nickname) const;

Q_SIGNALS:
    void pageTitleChanged();

private:
    void wireLiveWork();
    void followOrganisation();
    void stopLiveWork();

    BuildSettings m_settings;
    PlatformInfo m_platform;
    QNetworkAccessManager m_network;
    Router m_router;
    PersistedStore m_persisted;
    SecretStore m_secrets;
    SessionStore m_sessionStore;
    ClientState m_state;
    UserStore m_users;
    ApiClient m_api;
    Updater m_updater;
    HostBridge m_bridge;
    SignInFlow m_flow;
    SignInController m_signIn;
    SessionController m_session;
    OrganisationService m_organisations;
    MessageCatalogue m_catalogue;
    UpdateBannerViewModel m_banner;
    ToastService m_toasts;
    ConfirmDialogService m_confirm;
    NotificationBell m_bell;
    AvailabilityHook m_availability;
    // The organisation's background work while the shell is shown.
    TimerScheduler m_scheduler;
    VisibilitySource m_visibility { true };
    std::unique_ptr<WindowVisibility> m_windowVisibility;
    SystemReachability m_reachability;
    ActivityMonitor m_activity;
    NotificationStore m_store;
    SineTone m_tone;
    DBusDesktopNotifier m_desktop;
    std::unique_ptr<LiveNotifications> m_live;
    NotificationBellViewModel m_bellModel;
    Availability m_agentAvailability;
    PushDevices m_push;
    QHash<QString, QString> m_liveToasts; // live toast id -> shown toast id
    QString m_liveNickname;
    bool m_tryKeychain;
};
