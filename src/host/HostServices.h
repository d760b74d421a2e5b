// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BuildSettings.h"
#include "core/KeyValueStore.h"
#include "core/Platform.h"
#include "host/bridge/HostBridge.h"
#include "host/updater/UpdateFlow.h"
#include "host/updater/Updater.h"

#include <QObject>
#include <functional>
#include <qqmlintegration.h>

class DeepLinkDispatcher;
class QNetworkAccessManager;

/// The host's wiring: the command bridge with its plugins, the updater and
/// the update banner. Made by the composition root, before the features.
class HostServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(UpdateBannerViewModel *updateBanner READ updateBanner CONSTANT)
public:
    /// How the host differs between the program and its tests.
    struct Options {
        Options() = default;
        DeepLinkDispatcher *deepLinks = nullptr;
        /// Replace the desktop's URL opener and the process restart (tests).
        std::function<bool(const QUrl &)> openUrl;
        std::function<void()> restart;
    };

    HostServices(const BuildSettings &settings, const PlatformInfo &platform,
        QNetworkAccessManager &network, SessionStore &sessionStore, Options options,
        QObject *parent = nullptr);

    /// Starts the update checks.
    void start();

    HostBridge &bridge() { return m_bridge; }
    UpdateBannerViewModel *updateBanner() { return &m_banner; }

    Q_INVOKABLE UpdateCheckViewModel *updateCheckViewModel(QObject *page);
    /// Opens \a url in the desktop's browser or mail program (http, https, mailto only).
    Q_INVOKABLE void openLink(const QString &url);

private:
    const BuildSettings &m_settings;
    const PlatformInfo &m_platform;
    Updater m_updater;
    HostBridge m_bridge;
    UpdateBannerViewModel m_banner;
};
