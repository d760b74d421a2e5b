// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/contacts", for those who may read contacts.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "contact"
    action: "read"
    ContactListPage {
        id: p
        viewModel: guard.app.customers.contactListViewModel(p)
        router: guard.app.router
    }
}
