// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BuildSettings.h"

#include <QStringList>

#include <functional>

/// The application's configuration: build settings with their environment
/// overrides. The UI files are compiled into the executable and found there by
/// the QML engine.
struct StartupContext {
    BuildSettings settings;

    /// Reads the settings.
    static StartupContext create();

    static constexpr uint StackSize = 8 * 1024 * 1024;

    /// Runs \a build on a thread of its own with an 8 MiB stack and waits for
    /// it. Stops the process when that thread cannot be created or \a build
    /// throws.
    static StartupContext buildOnStartupThread(
        const std::function<StartupContext()> &build = [] { return create(); });
};
