// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/contacts/<id>": made anew for each person, behind the same guard as the contact screens.
Item {
    id: route

    required property AppServices app
    readonly property string key: app.router.path

    onKeyChanged: if (app.page === "contactEdit") { editor.active = false; editor.active = true }

    Loader {
        id: editor
        anchors.fill: parent
        focus: true
        sourceComponent: PermissionGuard {
            id: guard
            checker: route.app.team.permissions
            resource: "contact"
            action: "read"
            ContactEditPage {
                id: p
                viewModel: route.app.customers.contactEditViewModel(p)
                tiles: route.app.customers.mapTiles
            }
        }
    }
}
