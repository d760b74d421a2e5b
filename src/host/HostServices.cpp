// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HostServices.h"

#include "host/bridge/HostPlugins.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

// Ties the updater, the banner and the host plugins to one shared bridge. Construction registers
// the plugins, while the banner waits for start(). Opening a link later goes through that same
// bridge as a plugin command.
HostServices::HostServices(const BuildSettings &settings, const PlatformInfo &platform,
    QNetworkAccessManager &network, SessionStore &sessionStore, Options options, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_platform(platform)
    , m_updater(network, QUrl(settings.updateUrl), settings.updatePublicKey.toUtf8(), settings.version,
          Updater::defaultTargetPath())
    , m_banner(m_bridge, sessionStore, platform.isDesktop())
{
    HostPluginDeps deps;
    deps.version = settings.version;
    deps.deepLinks = options.deepLinks;
    deps.updater = &m_updater;
    // The options were taken by value, so moving the callables out leaves the caller's object
    // alone.
    deps.openUrl = std::move(options.openUrl);
    deps.restart = std::move(options.restart);
    HostPlugins::registerAll(m_bridge, deps);
}

void HostServices::start()
{
    m_banner.start();
}

UpdateCheckViewModel *HostServices::updateCheckViewModel(QObject *page)
{
    // Only the host name of the update URL is handed over, without scheme, port or path.
    return new UpdateCheckViewModel(m_bridge, QUrl(m_settings.updateUrl).host(), m_platform.isDesktop(), page);
}

void HostServices::openLink(const QString &url)
{
    QJsonObject args;
    args.insert(u"url"_s, url);
    m_bridge.invoke(u"plugin:opener|open_url"_s, args);
}
