// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveTimers.h"

#include <QTimer>

// Runs one-shot tasks after a delay, either on real QTimers or on a clock moved by hand. Both
// schedulers keep waiting tasks in a map by id and remove a task before running it, so a task may
// schedule or cancel others freely. Ids count up from 1, which leaves 0 to mean no task.
Scheduler &Scheduler::system()
{
    static TimerScheduler scheduler;
    return scheduler;
}

TimerScheduler::TimerScheduler(QObject *parent)
    : QObject(parent)
{ }

TimerScheduler::~TimerScheduler()
{
    // Waiting tasks are dropped without running.
    for (auto &[id, timer] : m_timers)
        delete timer;
}

Scheduler::Id TimerScheduler::schedule(qint64 delayMs, std::function<void()> task)
{
    const Id id = ++m_next;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, this, [this, id, task = std::move(task)] {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) return;
        // Deleted later because this runs inside the timer's own signal, and the lambda holding
        // the task must outlive the call.
        it->second->deleteLater();
        m_timers.erase(it);
        task();
    });
    m_timers.emplace(id, timer);
    // A negative delay becomes 0; one beyond the int range is cut to its maximum, about 24 days.
    timer->start(int(qBound<qint64>(0, delayMs, qint64(std::numeric_limits<int>::max()))));
    return id;
}

void TimerScheduler::cancel(Id id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    delete it->second;
    m_timers.erase(it);
}

Scheduler::Id ManualScheduler::schedule(qint64 delayMs, std::function<void()> task)
{
    const Id id = ++m_next;
    m_tasks.emplace(id, Task { m_clock.nowMs() + qMax<qint64>(0, delayMs), std::move(task) });
    return id;
}

void ManualScheduler::cancel(Id id)
{
    m_tasks.erase(id);
}

qint64 ManualScheduler::nextDueMs() const
{
    qint64 best = -1;
    for (const auto &[id, t] : m_tasks)
        if (best < 0 || t.due < best) best = t.due;
    return best;
}

void ManualScheduler::advance(qint64 ms)
{
    const qint64 end = m_clock.nowMs() + ms;
    for (;;) {
        auto best = m_tasks.end();
        // Searched afresh each round, so tasks added by a task count too: advancing 100 ms from 0,
        // a task due at 30 that schedules 50 ms more also runs, at 80. On equal due times the
        // lower id wins.
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
            if (it->second.due <= end
                && (best == m_tasks.end() || it->second.due < best->second.due))
                best = it;
        if (best == m_tasks.end()) break;
        // An overdue task must not turn the clock back.
        m_clock.set(qMax(m_clock.nowMs(), best->second.due));
        auto run = std::move(best->second.run);
        m_tasks.erase(best);
        run();
    }
    m_clock.set(end);
}
