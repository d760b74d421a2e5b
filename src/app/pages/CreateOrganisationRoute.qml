// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Session

// "/organization/create" with its view model.
CreateOrganisationPage {
    id: p

    required property AppServices app

    viewModel: app.session.createOrganisationViewModel(p)
}
