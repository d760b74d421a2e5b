// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Tickets

// "/<nick>/tickets": the ticket inbox with its view model.
TicketInboxView {
    id: p

    required property AppServices app

    viewModel: app.tickets.inboxViewModel(p)
    tickets: app.tickets
    nickname: app.router.nickname
    openLink: function (url) { p.app.host.openLink(url) }
}
