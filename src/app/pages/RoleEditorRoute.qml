// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Team

// "/<nick>/roles/new" and "/<nick>/roles/<id>": made anew for each role.
Item {
    id: route

    required property AppServices app
    readonly property string key: app.router.path

    onKeyChanged: if (app.page === "roleEditor") { editor.active = false; editor.active = true }

    Loader {
        id: editor
        anchors.fill: parent
        focus: true
        sourceComponent: RoleEditorPage { id: p; viewModel: route.app.team.roleEditorViewModel(p) }
    }
}
