// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Clock.h"

#include <QObject>

#include <functional>
#include <map>

/// One-shot timers behind an interface, so that reconnect waits, debounces,
/// toast lifetimes and the idle check run on a clock a test moves.
class Scheduler {
public:
    using Id = quint64;
    virtual ~Scheduler() = default;
    /// Runs \a task once after \a delayMs; the id cancels it.
    virtual Id schedule(qint64 delayMs, std::function<void()> task) = 0;
    /// Nothing when \a id already ran or is 0.
    virtual void cancel(Id id) = 0;

    /// The process's event loop.
    static Scheduler &system();
};

/// QTimer-backed; tasks run on the thread that scheduled them.
class TimerScheduler : public Scheduler, public QObject {
public:
    explicit TimerScheduler(QObject *parent = nullptr);
    ~TimerScheduler() override;
    Id schedule(qint64 delayMs, std::function<void()> task) override;
    void cancel(Id id) override;

private:
    std::map<Id, QObject *> m_timers;
    Id m_next = 0;
};

/// Tasks run only when the test moves the clock: advance() runs every task
/// that falls due on the way, in order of due time, moving the clock to each.
class ManualScheduler : public Scheduler {
public:
    explicit ManualScheduler(ManualClock &clock)
        : m_clock(clock)
    { }
    Id schedule(qint64 delayMs, std::function<void()> task) override;
    void cancel(Id id) override;
    void advance(qint64 ms);
    int pending() const { return int(m_tasks.size()); }
    /// Due time of the earliest task, or -1.
    qint64 nextDueMs() const;

private:
    struct Task {
        qint64 due;
        std::function<void()> run;
    };
    ManualClock &m_clock;
    std::map<Id, Task> m_tasks;
    Id m_next = 0;
};
