// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The QML modules compiled into the program, linked statically. Include this
// once per executable (the program and tests that load Main.qml).
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Ombrel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_HostPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_TicketsPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_TeamPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_AppPlugin)
