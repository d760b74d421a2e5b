// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <qcorotask.h>

#include <functional>

class DeepLinkDispatcher;
class HostBridge;
class Updater;

/// What the host's own plugins need from the process. Everything is passed
/// in, so tests can use a recording opener and a restart that does nothing.
struct HostPluginDeps {
    QString version;
    DeepLinkDispatcher *deepLinks = nullptr;
    Updater *updater = nullptr;
    /// Opens a URL in the desktop's default application; false when it could not.
    std::function<bool(const QUrl &)> openUrl;
    /// Starts the program anew and ends this process.
    std::function<void()> restart;
    /// Whether desktop notifications can be shown; none: whether a
    /// notification server answers on the session bus.
    std::function<QCoro::Task<bool>()> notificationsAllowed;
};

namespace HostPlugins {
inline constexpr auto WebAuthUnavailable
    = "the native sign-in sheet is not available on this platform";
inline constexpr auto PushUnavailable = "push registration is not available on this platform";

/// Registers deep-link, opener, web-auth, push, notification, app, process and
/// updater commands, and forwards the dispatcher's events to the bridge.
void registerAll(HostBridge &bridge, const HostPluginDeps &deps);

/// The system opener and restart of a real process.
bool openWithDesktop(const QUrl &url);
void restartProcess();

/// Whether a desktop notification would reach the user: on Linux, whether
/// org.freedesktop.Notifications has an owner on the session bus (or can
/// be started there by the bus); elsewhere the tray shows them.
QCoro::Task<bool> notificationServerAvailable();

/// Only http, https and mailto URLs may leave the program.
bool isOpenableUrl(const QUrl &url);
} // namespace HostPlugins
