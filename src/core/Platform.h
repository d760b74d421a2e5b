// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Which build this is and on what. The desktop build is always "Desktop",
/// with the host's operating system ("Linux", "Windows", "macOS").
struct PlatformInfo {
    QString platform; // "Web", "Desktop", "iOS", "Android"
    QString os;
    QString device;

    bool runsInHost() const { return platform != QLatin1String("Web"); }
    bool isDesktop() const { return platform == QLatin1String("Desktop"); }

    static PlatformInfo detect();
};
