// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Team

// The settings area's screens not built yet, behind the settings guard.
SettingsGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    SectionPlaceholderPage { app: guard.app }
}
