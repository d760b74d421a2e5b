// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Analytics
import Ombrel.App

// "/<nick>/dashboard": where the program lands in an organisation.
DashboardPage {
    id: p

    required property AppServices app

    viewModel: app.analytics.dashboardViewModel(p)
}
