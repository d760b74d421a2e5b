// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"

// Both process-wide instances are function-local statics, made on first use.
Clock &Clock::system()
{
    static Clock clock;
    return clock;
}

RandomSource &RandomSource::system()
{
    static RandomSource source;
    return source;
}
