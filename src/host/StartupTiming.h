// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

/// Start-up measurements, off unless enabled with
/// QT_LOGGING_RULES="ombrel.startup.debug=true" (bench/app/startup.sh does).
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace StartupTiming {
/// Milliseconds since the process was created, as the kernel counts it
/// (10 ms steps); -1 where that is unknown.
qint64 msSinceProcessStart();
/// Logs one line for the first frame of the main window.
void logFirstFrame();
/// Logs one line for a step of the start-up, with the wall clock, so that
/// steps can be told apart from each other and from the first frame.
void mark(const char *step);
} // namespace StartupTiming
