// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Tickets

// "/<nick>/ticket-status/new" and "/<nick>/ticket-status/<id>": one status
// on a page of its own, reached only by its address. Only the list checks
// `ticket_status`; the service refuses writes the user may not make.
TicketStatusFormPage {
    id: p

    required property AppServices app

    viewModel: app.tickets.ticketStatusFormViewModel(p)
}
