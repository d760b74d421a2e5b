// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QRandomGenerator>

/// Wall-clock time, injected so that back-off, expiry, debounce and ages can
/// be tested with a clock the test moves.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    /// The process-wide real clock.
    static Clock &system();
};

/// A clock that only moves when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'700'000'000'000)
        : m_now(startMs)
    { }
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }
    void set(qint64 ms) { m_now = ms; }

private:
    qint64 m_now;
};

/// A source of chance: uniform doubles in [0, 1). Injected like the clock.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double uniform() { return QRandomGenerator::global()->generateDouble(); }
    /// A whole number in [low, high], both included.
    qint64 between(qint64 low, qint64 high)
    {
        return low + qint64(uniform() * double(high - low + 1));
    }
    static RandomSource &system();
};
