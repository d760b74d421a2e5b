// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

namespace ombrel::devserver {

/// Slows down guessing passwords: after a few wrong passwords in a row for one account, or from
/// one address, further attempts for it are refused until a wait has passed, a wait that
/// doubles with every further failure (up to a quarter of an hour). A right password clears
/// the account's and the address's count. Kept in memory: a restart forgets it.
class LoginThrottle {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr qint64 kMaxWaitMs = 15 * 60 * 1000;

    explicit LoginThrottle(qint64 firstWaitMs);

    /// Milliseconds before another attempt for this account from this address is taken;
    /// 0 when it may go ahead.
    qint64 waitMs(const QString &account, const QString &address) const;
    void failed(const QString &account, const QString &address);
    void succeeded(const QString &account, const QString &address);

private:
    struct Record {
        int failures = 0;
        qint64 lastFailureMs = 0;
    };
    qint64 waitFor(const QString &key) const;
    void fail(const QString &key);
    void prune();

    qint64 m_firstWaitMs;
    QElapsedTimer m_clock;
    QHash<QString, Record> m_records;
};

} // namespace ombrel::devserver
