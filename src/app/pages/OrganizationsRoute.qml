// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/organizations", for those who may read contacts.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "contact"
    action: "read"
    OrganizationListPage {
        id: p
        viewModel: guard.app.customers.organizationListViewModel(p)
        router: guard.app.router
    }
}
