// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppServices.h"

#include "core/Clock.h"
#include "core/Logging.h"
#include "session/LandingViewModel.h"
#include "session/SessionRules.h"
#include "session/organisations/CreateOrganisationViewModel.h"
#include "session/signin/LoginViewModel.h"

#include <QPointer>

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
    , m_tryKeychain(options.tryKeychain)
{
    HostPluginDeps deps;
    deps.version = m_settings.version;
    deps.deepLinks = deepLinks;
    deps.updater = &m_updater;
    deps.openUrl = options.openUrl;
    deps.restart = options.restart;
    HostPlugins::registerAll(m_bridge, deps);

    connect(&m_router, &Router::changed, this, &AppServices::pageTitleChanged);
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

QString AppServices::pageFor(const QString &path)
{
    const QStringList s = path.split(u'/', Qt::SkipEmptyParts);
    if (s.isEmpty())
        return u"landing"_s;
    if (s.size() == 1 && s.first() == u"login")
        return u"login"_s;
    if (s == QStringList { u"organization"_s, u"create"_s })
        return u"createOrganisation"_s;
    if (s.size() == 2 && s.at(1) == u"dashboard")
        return u"dashboard"_s;
    if (s.size() == 3 && s.at(1) == u"tickets")
        return u"ticket"_s;
    return u"notFound"_s;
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
    return new ChatViewModel(m_api, m_state, RandomSource::system(), page);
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
