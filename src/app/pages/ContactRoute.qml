// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/contacts/view?id=…", for those who may read contacts.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "contact"
    action: "read"
    ContactPage {
        id: p
        viewModel: guard.app.customers.contactPageViewModel(p)
        router: guard.app.router
    }
}
