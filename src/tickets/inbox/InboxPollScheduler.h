// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Clock.h"
#include "shell/live/LiveTimers.h"

#include <QObject>

/// When a ticket list polls the service for changes the live channel may have
/// missed. It ticks every 15 s; a tick asks for a poll when the window can be
/// seen and a minute has passed since the last one (15 s while the live
/// channel is down). Showing the window, or the channel coming back after it
/// was lost, asks for one at once. A hidden window never polls.
class InboxPollScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 TickMs = 15000;
    static constexpr qint64 ConnectedEveryMs = 60000;
    static constexpr qint64 DisconnectedEveryMs = 15000;

    InboxPollScheduler(Scheduler &scheduler, Clock &clock, QObject *parent = nullptr);
    ~InboxPollScheduler() override;

    void start(bool visible, bool connected);
    void stop();
    void setVisible(bool visible);
    void setConnected(bool connected);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void pollDue();

private:
    void arm();
    void tick();
    void poll();

    Scheduler &m_scheduler;
    Clock &m_clock;
    Scheduler::Id m_timer = 0;
    qint64 m_lastRunMs = 0;
    bool m_running = false;
    bool m_visible = true;
    bool m_connected = false;
};
