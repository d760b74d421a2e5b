// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/contacts/new", behind the same guard as the contact screens.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "contact"
    action: "read"
    ContactCreatePage {
        id: p
        viewModel: guard.app.customers.contactCreateViewModel(p)
        tiles: guard.app.customers.mapTiles
    }
}
