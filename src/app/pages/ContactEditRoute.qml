// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers

// "/<nick>/contacts/<id>": made anew for each person (no permission check of
// its own, like the contact page).
Item {
    id: route

    required property AppServices app
    readonly property string key: app.router.path

    onKeyChanged: if (app.page === "contactEdit") { editor.active = false; editor.active = true }

    Loader {
        id: editor
        anchors.fill: parent
        focus: true
        sourceComponent: ContactEditPage {
            id: p
            viewModel: route.app.customers.contactEditViewModel(p)
            tiles: route.app.customers.mapTiles
        }
    }
}
