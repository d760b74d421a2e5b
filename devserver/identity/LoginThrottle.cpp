// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity/LoginThrottle.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {
/// Records kept before the ones whose wait is long over are dropped.
constexpr qsizetype kPruneAbove = 10000;

// The "account:" and "address:" prefixes keep both kinds of key apart in the one hash. Trimming
// and case folding make " Ann" and "ann" share a count, so respelling a name gives no fresh tries.
QString accountKey(const QString &account)
{
    return u"account:"_s + account.trimmed().toCaseFolded();
}
QString addressKey(const QString &address)
{
    return u"address:"_s + address;
}
} // namespace

LoginThrottle::LoginThrottle(qint64 firstWaitMs)
    : m_firstWaitMs(firstWaitMs)
{
    m_clock.start();
}

qint64 LoginThrottle::waitFor(const QString &key) const
{
    const auto it = m_records.constFind(key);
    if (it == m_records.cend() || it->failures < kFreeFailures) return 0;
    // The shift is capped so that the doubling stays bounded however many failures pile up. With a
    // first wait of 1000 ms, failure 5 gives 1000, failure 6 gives 2000, and failure 15 gives
    // 1024000, cut to 900000.
    const int doublings = std::min(it->failures - kFreeFailures, 20);
    const qint64 wait = std::min(m_firstWaitMs << doublings, kMaxWaitMs);
    return std::max<qint64>(0, it->lastFailureMs + wait - m_clock.elapsed());
}

qint64 LoginThrottle::waitMs(const QString &account, const QString &address) const
{
    return std::max(waitFor(accountKey(account)), waitFor(addressKey(address)));
}

void LoginThrottle::fail(const QString &key)
{
    Record &r = m_records[key];
    ++r.failures;
    r.lastFailureMs = m_clock.elapsed();
}

void LoginThrottle::failed(const QString &account, const QString &address)
{
    if (m_records.size() > kPruneAbove) prune();
    fail(accountKey(account));
    fail(addressKey(address));
}

void LoginThrottle::succeeded(const QString &account, const QString &address)
{
    m_records.remove(accountKey(account));
    m_records.remove(addressKey(address));
}

void LoginThrottle::prune()
{
    // No wait outlasts kMaxWaitMs, so a record idle for longer holds nobody back. Dropping it also
    // forgets its failure count.
    const qint64 now = m_clock.elapsed();
    m_records.removeIf([now](const auto &it) {
        return now - it.value().lastFailureMs > kMaxWaitMs;
    });
}

} // namespace ombrel::devserver
