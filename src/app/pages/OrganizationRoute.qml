// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers

// "/<nick>/organizations/view?id=…". Like the contact page, it checks no
// permission of its own: the service answers for what the user may see.
ContactPage {
    id: p

    required property AppServices app

    viewModel: app.customers.organizationPageViewModel(p)
    router: app.router
}
