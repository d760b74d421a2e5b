// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/StartupTiming.h"

#include <QDateTime>
#include <QFile>

#ifdef Q_OS_LINUX
#include <ctime>
#include <unistd.h>
#endif

// Logs how long the start-up takes, through a category that drops debug lines by default. Only
// logFirstFrame() needs the process start time from the kernel; mark() logs the wall clock.
Q_LOGGING_CATEGORY(lcStartup, "ombrel.startup", QtWarningMsg)

namespace StartupTiming {

qint64 msSinceProcessStart()
{
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses: fields count from the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return -1;
    // Skipping the parenthesis and the blank makes index 0 field 3 of the file, so index 19 is
    // field 22.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the file (starttime) is the 20th after the command name.
    if (fields.size() < 20) return -1;
    bool ok = false;
    const qint64 startTicks = fields.at(19).toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now {};
    // The kernel counts starttime from boot with suspended time included, which CLOCK_BOOTTIME
    // matches.
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // At 100 ticks per second, 12345 ticks are 123450 ms; with the clock at 123700 ms the result
    // is 250.
    return nowMs - startTicks * 1000 / ticksPerSecond;
#else
    return -1;
#endif
}

void logFirstFrame()
{
    if (!lcStartup().isDebugEnabled()) return;
    qCDebug(lcStartup, "[host] first frame: %lld ms since process start, at %lld ms since epoch",
        msSinceProcessStart(), QDateTime::currentMSecsSinceEpoch());
}

void mark(const char *step)
{
    if (!lcStartup().isDebugEnabled()) return;
    qCDebug(lcStartup, "[host] %s: at %lld ms since epoch", step, QDateTime::currentMSecsSinceEpoch());
}

} // namespace StartupTiming
