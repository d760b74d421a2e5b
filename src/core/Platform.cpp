// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Platform.h"

#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

// Fixes the system name at compile time for Windows, macOS and Linux, and asks QSysInfo at run
// time for the device name and for the name of other systems.
PlatformInfo PlatformInfo::detect()
{
    PlatformInfo info;
    info.platform = u"Desktop"_s;
#if defined(Q_OS_WIN)
    info.os = u"Windows"_s;
#elif defined(Q_OS_MACOS)
    info.os = u"macOS"_s;
#elif defined(Q_OS_LINUX)
    info.os = u"Linux"_s;
#else
    info.os = QSysInfo::productType();
#endif
    info.device = QSysInfo::prettyProductName();
    return info;
}
