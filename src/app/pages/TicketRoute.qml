// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Tickets

// "/<nick>/tickets/<id>": the conversation. Its own file, so that the
// conversation and what it brings in (media playback, file dialogs) load
// when a ticket is first opened, not with the program.
ChatPage {
    id: p

    required property AppServices app

    viewModel: app.tickets.chatViewModel(p)
    nickname: app.router.nickname
    ticketId: app.router.path.split("/")[3]
    openLink: function (url) { p.app.host.openLink(url) }
}
