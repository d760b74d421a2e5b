// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/organizations/<id>": made anew for each organisation, behind the same guard as the list.
Item {
    id: route

    required property AppServices app
    readonly property string key: app.router.path

    onKeyChanged: if (app.page === "organizationEdit") { editor.active = false; editor.active = true }

    Loader {
        id: editor
        anchors.fill: parent
        focus: true
        sourceComponent: PermissionGuard {
            id: guard
            checker: route.app.team.permissions
            resource: "contact"
            action: "read"
            OrganizationEditPage {
                id: p
                viewModel: route.app.customers.organizationEditViewModel(p)
            }
        }
    }
}
