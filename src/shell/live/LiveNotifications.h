// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HubEvents.h"
#include "LiveTimers.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class ClientState;
class DesktopNotifier;
class HostBridge;
class NotificationStore;
class ReachabilitySource;
class Router;
class TicketHubChannel;
class VisibilitySource;

/// The organisation's live work in one place: the ticket hub channel, and
/// for each event the re-broadcast, toast, notification entry, desktop
/// notification and list reload. The shell starts it per organisation and
/// stops it when it is left.
class LiveNotifications : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool hubConnected READ isHubConnected NOTIFY hubConnectedChanged)
public:
    struct Deps {
        Deps() = default; // not an aggregate (gcc 12 and co_await)
        ClientState *state = nullptr;
        ApiClient *api = nullptr;
        Router *router = nullptr;
        VisibilitySource *visibility = nullptr;
        ReachabilitySource *reachability = nullptr;
        NotificationStore *store = nullptr;
        /// Asked `plugin:notification|is_permission_granted` before a desktop notification.
        HostBridge *bridge = nullptr;
        DesktopNotifier *desktop = nullptr; // none: no desktop notifications
        Scheduler *scheduler = nullptr;
        RandomSource *random = nullptr;
        /// The signed-in user's id.
        std::function<QString()> ownUserId;
    };

    explicit LiveNotifications(Deps deps, QObject *parent = nullptr);
    ~LiveNotifications() override;

    /// Connects the channel of \a nickname (the current one when empty) and loads its list.
    Q_INVOKABLE void start(const QString &nickname = {});
    /// Closes the channel without reconnecting and clears the flag.
    Q_INVOKABLE void stop();

    bool isHubConnected() const;
    TicketHubChannel &channel() { return *m_channel; }
    NotificationStore &store() { return *m_deps.store; }

    /// What one frame does; public so that any source of frames can feed it.
    void handle(const QJsonObject &message);
    /// Asks the host once whether desktop notifications may be shown and, if
    /// not, asks for the permission (at shell mount).
    QCoro::Task<bool> ensurePermission();

Q_SIGNALS:
    void hubConnectedChanged();
    /// Every frame, with data.is_own_message added.
    void ticketHubMessage(const QJsonObject &message);

private:
    QCoro::Task<> notifyDesktop(QString title, QString body, QString tag, bool force);

    Deps m_deps;
    TicketHubChannel *m_channel = nullptr;
    QString m_nickname;
};
