// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers

// "/<nick>/contacts/new" (no permission check of its own, like the contact page).
ContactCreatePage {
    id: p

    required property AppServices app

    viewModel: app.customers.contactCreateViewModel(p)
    tiles: app.customers.mapTiles
}
