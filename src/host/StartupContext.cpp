// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/StartupContext.h"

#include <QThread>

#include <exception>
#include <memory>
#include <optional>

// Reads the build settings, either directly or on a separate thread while the caller blocks. The
// thread's result or exception text returns through local variables, and the process ends if no
// result came out.
StartupContext StartupContext::create()
{
    StartupContext context;
    context.settings = BuildSettings::fromEnvironment();
    return context;
}

StartupContext StartupContext::buildOnStartupThread(const std::function<StartupContext()> &build)
{
    std::optional<StartupContext> result;
    // Tells a thread that never started from a build that threw, as both leave the result empty.
    bool ran = false;
    QString failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ran = true;
        // An exception leaving the thread's function would terminate the process without the
        // message below.
        try {
            result = build();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
    }));
    thread->setObjectName(QStringLiteral("startup"));
    thread->setStackSize(StackSize);
    thread->start();
    // A thread that could not be created is not running; wait() returns at once.
    thread->wait();
    if (!ran) qFatal("unable to create thread with 8MiB stack");
    if (!result)
        qFatal(
            "the generated application context panicked during creation: %s", qPrintable(failure));
    return std::move(*result);
}
