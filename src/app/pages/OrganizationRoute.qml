// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/organizations/view?id=…", behind the same guard as the list.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "contact"
    action: "read"
    ContactPage {
        id: p
        viewModel: guard.app.customers.organizationPageViewModel(p)
        router: guard.app.router
    }
}
