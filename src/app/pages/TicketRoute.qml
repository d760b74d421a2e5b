// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Tickets

// "/<nick>/tickets/<id>": the ticket with its conversation. Its own file, so
// that the conversation and what it brings in (media playback, file dialogs)
// load when a ticket is first opened, not with the program.
TicketDetail {
    id: p

    required property AppServices app

    viewModel: app.tickets.detailViewModel(p)
    chatViewModel: app.tickets.chatViewModel(p)
    nickname: app.router.nickname
    ticketId: app.router.path.split("/")[3]
    from: app.router.query.from || ""
    openLink: function (url) { p.app.host.openLink(url) }
}
