// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/inbox/InboxPollScheduler.h"

// Emits pollDue from a chain of one-shot timers, gated by visibility and by the time since the
// last poll. Each tick arms the next until stop cancels the chain. Immediate polls from setVisible
// and setConnected update the same m_lastRunMs, so they push the next timed poll back.
InboxPollScheduler::InboxPollScheduler(Scheduler &scheduler, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_clock(clock)
{ }

InboxPollScheduler::~InboxPollScheduler()
{
    stop();
}

void InboxPollScheduler::start(bool visible, bool connected)
{
    // Cancels a pending timer, so a second start doesn't leave two chains ticking.
    stop();
    m_running = true;
    m_visible = visible;
    m_connected = connected;
    m_lastRunMs = m_clock.nowMs();
    arm();
}

void InboxPollScheduler::stop()
{
    m_running = false;
    m_scheduler.cancel(m_timer);
    m_timer = 0;
}

void InboxPollScheduler::setVisible(bool visible)
{
    const bool shown = visible && !m_visible;
    m_visible = visible;
    if (m_running && shown) poll();
}

void InboxPollScheduler::setConnected(bool connected)
{
    const bool back = connected && !m_connected;
    m_connected = connected;
    if (m_running && back && m_visible) poll();
}

void InboxPollScheduler::arm()
{
    m_timer = m_scheduler.schedule(TickMs, [this] { tick(); });
}

void InboxPollScheduler::tick()
{
    m_timer = 0;
    if (!m_running) return;
    // Armed before polling, so a pollDue slot that calls stop() cancels this timer too.
    arm();
    const qint64 every = m_connected ? ConnectedEveryMs : DisconnectedEveryMs;
    if (m_visible && m_clock.nowMs() - m_lastRunMs >= every) poll();
}

void InboxPollScheduler::poll()
{
    m_lastRunMs = m_clock.nowMs();
    Q_EMIT pollDue();
}
