// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Host
import Ombrel.Session
import Ombrel.Tickets
import Ombrel.Ui

// The root of the main window: the update banner above the page area, which
// follows the router. A page is made when its route is entered and destroyed
// (with its view model) when it is left.
Rectangle {
    id: root

    required property AppServices app

    color: Theme.background
    LayoutMirroring.enabled: app.catalogue.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: landingPage
        LandingPage { id: p; viewModel: root.app.landingViewModel(p) }
    }
    Component {
        id: loginPage
        LoginPage { id: p; viewModel: root.app.loginViewModel(p); next: root.app.router.query.next || "" }
    }
    Component {
        id: createOrganisationPage
        CreateOrganisationPage { id: p; viewModel: root.app.createOrganisationViewModel(p) }
    }
    Component {
        id: dashboardPage
        DashboardPlaceholderPage { app: root.app }
    }
    Component {
        id: ticketPage
        ChatPage {
            id: p
            viewModel: root.app.chatViewModel(p)
            nickname: root.app.router.nickname
            ticketId: root.app.router.path.split("/")[3]
            openLink: function (url) { root.app.openLink(url) }
        }
    }
    Component {
        id: notFoundPage
        NotFoundPage { router: root.app.router }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        UpdateBanner {
            Layout.fillWidth: true
            viewModel: root.app.updateBanner
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            sourceComponent: {
                switch (root.app.page) {
                case "landing": return landingPage
                case "login": return loginPage
                case "createOrganisation": return createOrganisationPage
                case "dashboard": return dashboardPage
                case "ticket": return ticketPage
                }
                return notFoundPage
            }
        }
    }
}
