// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Host
import Ombrel.Ui

// The root of the main window: the update banner above the page area, which
// follows the router. A page is made when its route is entered and destroyed
// (with its view model) when it is left. In-organisation pages are shown
// inside the shell (pages/ShellFrame.qml), which stays while the route stays
// in an organisation. Each page is loaded from its own file when first
// needed, so that the program shows the landing page without loading the
// shell, the conversation or what they bring in.
Item {
    id: root

    required property AppServices app

    // The window clears to the page colour: no rectangle fills the whole
    // window under the pages (each frame paints the area once less).
    Binding {
        target: root.Window.window
        property: "color"
        value: Theme.background
        when: root.Window.window !== null
    }
    LayoutMirroring.enabled: app.session.catalogue.rightToLeft
    LayoutMirroring.childrenInherit: true

    UpdateBanner {
        id: banner
        anchors { left: parent.left; right: parent.right; top: parent.top }
        viewModel: root.app.host.updateBanner
    }
    Loader {
        id: pages

        // Hidden in the tray, the window keeps no page: the current one
        // is made again, on the same route, when the window is shown.
        readonly property bool shown: root.Window.visibility !== Window.Hidden
        readonly property url page: !shown ? "" : Qt.resolvedUrl(root.app.inShell ? "pages/ShellFrame.qml"
            : root.app.page === "landing" ? "pages/LandingRoute.qml"
            : root.app.page === "login" ? "pages/LoginRoute.qml"
            : root.app.page === "createOrganisation" ? "pages/CreateOrganisationRoute.qml"
            : "pages/NotFoundRoute.qml")

        anchors {
            left: parent.left
            right: parent.right
            top: banner.visible ? banner.bottom : parent.top
            bottom: parent.bottom
        }
        focus: true
        onPageChanged: setSource(page, { app: root.app })
        Component.onCompleted: if (shown) setSource(page, { app: root.app })
    }
}
