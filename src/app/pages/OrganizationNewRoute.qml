// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers

// "/<nick>/organizations/new" (no permission check of its own, like the page).
OrganizationCreatePage {
    id: p

    required property AppServices app

    viewModel: app.customers.organizationCreateViewModel(p)
}
