// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Team
import Ombrel.Tickets

// "/<nick>/ticket-status/new" and "/<nick>/ticket-status/<id>": one status
// on a page of its own, reached only by its address.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "ticket_status"
    TicketStatusFormPage {
        id: p
        viewModel: guard.app.tickets.ticketStatusFormViewModel(p)
    }
}
