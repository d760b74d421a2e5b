// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Team
import Ombrel.Tickets

// "/<nick>/ticket-status", for those who may read ticket statuses.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "ticket_status"
    TicketStatusPage {
        id: p
        viewModel: guard.app.tickets.ticketStatusViewModel(p)
    }
}
