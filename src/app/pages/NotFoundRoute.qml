// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Shell

// A route outside any organisation that has no page.
ErrorPage {
    required property AppServices app

    router: app.router
    status: 404
}
