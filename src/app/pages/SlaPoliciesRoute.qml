// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Tickets

// "/<nick>/sla-policies".
SlaPoliciesPage {
    id: p

    required property AppServices app

    viewModel: app.tickets.slaPoliciesViewModel(p)
}
