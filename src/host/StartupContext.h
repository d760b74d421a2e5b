// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BuildSettings.h"

#include <QStringList>

#include <functional>

/// The application's configuration: build settings (with their environment
/// overrides) and the index of the UI files compiled into the executable.
struct StartupContext {
    BuildSettings settings;
    /// Resource paths (":/Ombrel/...") of every compiled-in QML file, image
    /// and font, sorted.
    QStringList assets;

    bool hasAsset(const QString &path) const;

    /// Reads the settings and indexes the resources under \a assetRoot.
    static StartupContext create(const QString &assetRoot = QStringLiteral(":/Ombrel"));

    static constexpr uint StackSize = 8 * 1024 * 1024;

    /// Runs \a build on a thread of its own with an 8 MiB stack and waits for
    /// it. Stops the process when that thread cannot be created or \a build
    /// throws.
    static StartupContext buildOnStartupThread(
        const std::function<StartupContext()> &build = [] { return create(); });
};
