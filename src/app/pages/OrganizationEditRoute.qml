// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers

// "/<nick>/organizations/<id>": made anew for each organisation (no permission
// check of its own, like the page).
Item {
    id: route

    required property AppServices app
    readonly property string key: app.router.path

    onKeyChanged: if (app.page === "organizationEdit") { editor.active = false; editor.active = true }

    Loader {
        id: editor
        anchors.fill: parent
        focus: true
        sourceComponent: OrganizationEditPage {
            id: p
            viewModel: route.app.customers.organizationEditViewModel(p)
        }
    }
}
