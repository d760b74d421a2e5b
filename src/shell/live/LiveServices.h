// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/live/AlertOutputs.h"
#include "shell/live/Availability.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/LiveTimers.h"
#include "shell/live/NotificationBellViewModel.h"
#include "shell/live/NotificationStore.h"
#include "shell/live/PushDevices.h"

#include <QHash>
#include <QObject>
#include <memory>

class AvailabilityHook;
class Foundation;
class HostBridge;
class NotificationBell;
class SessionController;
class ToastService;

/// The organisation's background work while the shell is shown: the ticket
/// hub and its notifications (toasts, tone, desktop, the bell), the agent's
/// availability and the push device. Part of ShellServices.
class LiveServices : public QObject {
    Q_OBJECT
public:
    /// The shell's pieces the live work shows itself in.
    struct Outputs {
        Outputs() = default;
        ToastService *toasts = nullptr;
        NotificationBell *bell = nullptr;
        AvailabilityHook *availability = nullptr;
    };

    LiveServices(Foundation &base, HostBridge &bridge, SessionController &session, Outputs outputs,
        QObject *parent = nullptr);
    ~LiveServices() override;

    /// Runs the live work for \a nickname; empty stops it. Nothing happens
    /// when it already runs for that organisation.
    void follow(const QString &nickname);
    /// The main window: its visibility drives the channel and desktop
    /// notifications, its input counts as the agent's activity.
    void attachWindow(QWindow *window);

    LiveNotifications &live() { return *m_live; }
    NotificationStore &notifications() { return m_store; }
    Availability &availability() { return m_agentAvailability; }
    /// Whether the main window can be seen (follows it once attached).
    VisibilitySource &visibility() { return m_visibility; }
    /// Whether the network is reachable (followed once the live work runs).
    ReachabilitySource &reachability() { return m_reachability; }

private:
    void stop();

    Foundation &m_base;
    Outputs m_outputs;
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
    QString m_nickname;
};
