// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Team

// "/<nick>/roles", for those who may read roles.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "role"
    RolesListPage {
        id: p
        viewModel: guard.app.team.rolesListViewModel(p)
    }
}
