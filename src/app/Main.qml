// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Core
import Ombrel.Ui

// The root of the main window: owns the page area and follows the router.
// A page is made when its route is entered and destroyed when it is left.
Rectangle {
    id: root

    required property Router router

    color: Theme.background

    Component {
        id: landingPage
        LandingPage { router: root.router }
    }
    Component {
        id: notFoundPage
        NotFoundPage { router: root.router }
    }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: root.router.path === "/" ? landingPage : notFoundPage
    }
}
