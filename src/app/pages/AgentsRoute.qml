// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Team

// "/<nick>/agents", for those who may read agents.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "agent"
    AgentsPage {
        id: p
        viewModel: guard.app.team.agentsViewModel(p)
    }
}
