// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/organizations/new", behind the same guard as the list.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "contact"
    action: "read"
    OrganizationCreatePage {
        id: p
        viewModel: guard.app.customers.organizationCreateViewModel(p)
    }
}
