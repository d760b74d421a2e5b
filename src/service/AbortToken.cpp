// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/AbortToken.h"

void AbortSignal::abort()
{
    if (m_aborted) return;
    m_aborted = true;
    Q_EMIT aborted();
}

void AbortController::abort()
{
    // Keep the old signal alive while its listeners run.
    const auto old = std::exchange(m_current, std::make_shared<AbortSignal>());
    old->abort();
}

AbortToken AbortController::renew()
{
    abort();
    return token();
}
