// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppServices.h"

#include "core/Clock.h"
#include "core/KeyValueStore.h"
#include "core/Logging.h"
#include "session/LandingViewModel.h"
#include "session/SessionRules.h"
#include "session/organisations/CreateOrganisationViewModel.h"
#include "session/signin/LoginViewModel.h"

#include <QPointer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
QString storePathOr(const QString &path)
{
    return path.isEmpty() ? PersistedStore::defaultPath() : path;
}
} // namespace

AppServices::AppServices(BuildSettings settings, DeepLinkDispatcher *deepLinks, AppOptions options,
    QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_platform(PlatformInfo::detect())
    , m_persisted(storePathOr(options.storePath))
    , m_secrets(m_persisted)
    , m_state(m_persisted, m_secrets, m_router)
    , m_users(m_persisted)
    , m_api(m_network, m_state, { m_settings.identityUrl })
    , m_updater(m_network, QUrl(m_settings.updateUrl), m_settings.updatePublicKey.toUtf8(),
          m_settings.version, Updater::defaultTargetPath())
    , m_flow(m_persisted, m_api, { m_settings.identityUrl, m_settings.oauthClientId }, Clock::system())
    , m_signIn(m_flow, m_api, m_state, m_users, m_settings.appId)
    , m_session(m_api, m_state, m_settings.appId, m_settings.oauthClientId)
    , m_organisations(m_api, m_state, m_settings.appId)
    , m_catalogue(m_persisted)
    , m_banner(m_bridge, m_sessionStore, m_platform.isDesktop())
    , m_toasts(Clock::system())
    , m_tryKeychain(options.tryKeychain)
    , m_store(m_api, m_state, Clock::system(), m_scheduler)
    , m_bellModel(m_store, m_state, m_router)
    , m_agentAvailability(m_api, m_state, Clock::system(), m_scheduler)
    , m_push(m_api, m_state)
{
    HostPluginDeps deps;
    deps.version = m_settings.version;
    deps.deepLinks = deepLinks;
    deps.updater = &m_updater;
    deps.openUrl = options.openUrl;
    deps.restart = options.restart;
    HostPlugins::registerAll(m_bridge, deps);

    connect(&m_router, &Router::changed, this, &AppServices::pageTitleChanged);
    wireLiveWork();
    connect(&m_persisted, &KeyValueStore::changed, this, [this](const QString &key) {
        if (key.endsWith(QLatin1String(StoreKeys::OrganisationSuffix)))
            Q_EMIT pageTitleChanged(); // the route may now belong in the shell
    });
    // A toast with a ticket opens that ticket's conversation, afresh.
    connect(&m_toasts, &ToastService::ticketActivated, this, [this](const QString &ticketId) {
        const QString nickname = m_router.currentNickname();
        if (!nickname.isEmpty())
            m_router.navigate(u'/' + nickname + u"/tickets/"_s + UrlTools::segment(ticketId));
    });
}

AppServices::~AppServices() = default;

QCoro::Task<> AppServices::start()
{
    QPointer<AppServices> self(this);
    const SecretStore::Backend backend = co_await m_secrets.open(m_tryKeychain);
    if (!self)
        co_return;
    qCInfo(lcHost) << "[host] tokens are kept in"
                   << (backend == SecretStore::Backend::Keychain ? "the keychain" : "the user-only store file");
    m_banner.start();
    co_await m_signIn.startListening(m_bridge);
}

QString AppServices::pageTitle() const
{
    return SessionRules::pageTitle(m_router.path());
}

QString AppServices::page() const
{
    const QStringList s = m_router.path().split(u'/', Qt::SkipEmptyParts);
    if (s.isEmpty())
        return u"landing"_s;
    if (s.size() == 1 && s.first() == u"login")
        return u"login"_s;
    if (s == QStringList { u"organization"_s, u"create"_s })
        return u"createOrganisation"_s;
    if (!inShell())
        return u"notFound"_s;
    if (s.size() == 2 && s.at(1) == u"dashboard")
        return u"dashboard"_s;
    if (s.size() == 3 && s.at(1) == u"tickets")
        return u"ticket"_s;
    return u"section"_s;
}

bool AppServices::inShell() const
{
    const QString nickname = m_router.currentNickname();
    if (nickname == u"login" || nickname == u"organization")
        return false;
    return !nickname.isEmpty() && m_state.organisation(nickname).has_value();
}

ShellViewModel *AppServices::shellViewModel(QObject *shell)
{
    auto *vm = new ShellViewModel(m_state, m_users, m_organisations, m_session, shell);
    vm->loadOrganisations();
    return vm;
}

GlobalSearchViewModel *AppServices::globalSearchViewModel(QObject *shell)
{
    return new GlobalSearchViewModel(m_api, m_router, 300, shell);
}

LandingViewModel *AppServices::landingViewModel(QObject *page)
{
    return new LandingViewModel(m_api, m_state, m_users, m_session, page);
}

LoginViewModel *AppServices::loginViewModel(QObject *page)
{
    return new LoginViewModel(m_flow, m_signIn, m_bridge, QUrl(m_settings.identityUrl).host(), page);
}

CreateOrganisationViewModel *AppServices::createOrganisationViewModel(QObject *page)
{
    return new CreateOrganisationViewModel(m_api, m_organisations, m_session, m_users, m_router,
        m_settings.appId, page);
}

UpdateCheckViewModel *AppServices::updateCheckViewModel(QObject *page)
{
    return new UpdateCheckViewModel(m_bridge, QUrl(m_settings.updateUrl).host(), m_platform.isDesktop(), page);
}

ChatViewModel *AppServices::chatViewModel(QObject *page)
{
    return new ChatViewModel(m_api, m_state, m_confirm, RandomSource::system(), page);
}

void AppServices::openLink(const QString &url)
{
    QJsonObject args;
    args.insert(u"url"_s, url);
    m_bridge.invoke(u"plugin:opener|open_url"_s, args);
}

QString AppServices::organisationName(const QString &nickname) const
{
    const auto org = m_state.organisation(nickname);
    return org && !org->name.isEmpty() ? org->name : nickname;
}

void AppServices::wireLiveWork()
{
    LiveNotifications::Deps deps;
    deps.state = &m_state;
    deps.api = &m_api;
    deps.router = &m_router;
    deps.visibility = &m_visibility;
    deps.reachability = &m_reachability;
    deps.store = &m_store;
    deps.bridge = &m_bridge;
    deps.desktop = &m_desktop;
    deps.scheduler = &m_scheduler;
    deps.random = &RandomSource::system();
    deps.ownUserId = [this] { return m_users.user() ? m_users.user()->id : QString(); };
    m_live = std::make_unique<LiveNotifications>(deps);

    // Live toasts go to the shell's toast stack.
    ToastSink sink;
    sink.show = [this](const LiveToast &t) {
        m_liveToasts.insert(t.id, m_toasts.show(t.title, t.type, t.durationMs, t.body, t.ticketId));
    };
    sink.dismiss = [this](const QString &id) { m_toasts.dismiss(m_liveToasts.take(id)); };
    m_store.setToastSink(sink);
    m_store.setSound([this] { m_tone.play(); });

    // The bell in the header shows the store.
    m_bell.setPanel(QUrl(u"qrc:/Ombrel/Shell/live/NotificationPanel.qml"_s), &m_bellModel);
    const auto syncBell = [this] { m_bell.setUnreadCount(m_bellModel.unreadCount()); };
    connect(&m_bellModel, &NotificationBellViewModel::changed, this, syncBell);
    connect(&m_bell, &NotificationBell::panelRequested, &m_bellModel, &NotificationBellViewModel::panelOpened);
    connect(&m_bellModel, &NotificationBellViewModel::closeRequested, &m_bell, &NotificationBell::closePanel);

    // The account menu's availability row shows the agent's state.
    const auto syncAvailability = [this] {
        m_availability.setShown(m_agentAvailability.isRowVisible());
        m_availability.setAvailable(m_agentAvailability.isAvailable());
        m_availability.setDetail(m_agentAvailability.detail());
    };
    connect(&m_agentAvailability, &Availability::changed, this, syncAvailability);
    connect(&m_availability, &AvailabilityHook::toggleRequested, &m_agentAvailability, &Availability::toggle);
    m_agentAvailability.setToast([this](const QString &text, const QString &type) { m_toasts.show(text, type); });
    connect(&m_activity, &ActivityMonitor::activity, &m_agentAvailability, &Availability::activity);
    connect(&m_visibility, &VisibilitySource::visibleChanged, this, [this](bool visible) {
        if (visible && !m_liveNickname.isEmpty())
            m_store.reloadLater(300);
    });

    // Signing out: the push device, then availability and the channel.
    m_session.addSignOutStep([this] { m_push.unregisterDevice(); });
    m_session.addSignOutStep([this] {
        m_agentAvailability.signOff();
        stopLiveWork();
    });

    // Started and stopped with the shell, and again for another organisation.
    connect(&m_router, &Router::changed, this, &AppServices::followOrganisation);
}

void AppServices::followOrganisation()
{
    const QString nickname = inShell() ? m_router.currentNickname() : QString();
    if (nickname == m_liveNickname)
        return;
    stopLiveWork();
    if (nickname.isEmpty())
        return;
    m_liveNickname = nickname;
    m_reachability.watch();
    m_live->start(nickname);
    m_live->ensurePermission();
    m_agentAvailability.load(nickname);
    m_agentAvailability.startTracking(&m_visibility);
    m_push.registerDevice(nickname);
}

void AppServices::stopLiveWork()
{
    if (m_liveNickname.isEmpty())
        return;
    m_liveNickname.clear();
    m_live->stop();
    m_agentAvailability.stopTracking();
    m_store.reset();
}

void AppServices::attachWindow(QWindow *window)
{
    m_windowVisibility = std::make_unique<WindowVisibility>(window);
    m_visibility.setVisible(m_windowVisibility->isVisible());
    connect(m_windowVisibility.get(), &VisibilitySource::visibleChanged, &m_visibility, &VisibilitySource::setVisible);
    window->installEventFilter(&m_activity);
}
