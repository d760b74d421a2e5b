// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Tickets

// The selected tab's ticket beside the inbox. The inbox loads this file by
// its address when a tab is first selected, so that the list alone does not
// load the detail panel, the conversation, the composer and the media and
// file-dialog modules they import.
TicketDetail {
    id: detail

    required property TicketInboxView inbox

    viewModel: inbox.tickets.detailViewModel(detail)
    chatViewModel: inbox.tickets.chatViewModel(detail)
    nickname: inbox.nickname
    ticketId: inbox.viewModel.selectedTab
    embedded: true
    isMaximized: inbox.viewModel.maximized
    onClose: function () { detail.inbox.viewModel.closeTab(detail.ticketId) }
    onToggleMaximize: inbox.desktop ? null : function () { detail.inbox.viewModel.toggleMaximized() }
    openLink: inbox.openLink
    // A change made here (forward, self-assign, edit) shows in the list beside it.
    Connections {
        target: detail.viewModel
        function onTicketUpdated(ticketId) { detail.inbox.viewModel.ticketChanged(ticketId) }
    }
}
