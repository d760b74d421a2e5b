// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Session

// "/login": the sign-in page with its view model.
LoginPage {
    id: p

    required property AppServices app

    viewModel: app.session.loginViewModel(p)
    next: app.router.query.next || ""
}
