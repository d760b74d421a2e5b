// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Session

// "/": the landing page with its view model.
LandingPage {
    id: p

    required property AppServices app

    viewModel: app.session.landingViewModel(p)
}
