// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Host
import Ombrel.Session
import Ombrel.Shell
import Ombrel.Tickets
import Ombrel.Ui

// The root of the main window: the update banner above the page area, which
// follows the router. A page is made when its route is entered and destroyed
// (with its view model) when it is left. In-organisation pages are shown
// inside the shell, which stays while the route stays in an organisation.
Rectangle {
    id: root

    required property AppServices app

    color: Theme.background
    LayoutMirroring.enabled: app.session.catalogue.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: landingPage
        LandingPage { id: p; viewModel: root.app.session.landingViewModel(p) }
    }
    Component {
        id: loginPage
        LoginPage { id: p; viewModel: root.app.session.loginViewModel(p); next: root.app.router.query.next || "" }
    }
    Component {
        id: createOrganisationPage
        CreateOrganisationPage { id: p; viewModel: root.app.session.createOrganisationViewModel(p) }
    }
    Component {
        id: dashboardPage
        DashboardPlaceholderPage { app: root.app }
    }
    Component {
        id: ticketPage
        TicketDetail {
            id: p
            viewModel: root.app.tickets.detailViewModel(p)
            chatViewModel: root.app.tickets.chatViewModel(p)
            nickname: root.app.router.nickname
            ticketId: root.app.router.path.split("/")[3]
            from: root.app.router.query.from || ""
            openLink: function (url) { root.app.host.openLink(url) }
        }
    }
    Component {
        id: inboxPage
        TicketInboxView {
            id: p
            viewModel: root.app.tickets.inboxViewModel(p)
            tickets: root.app.tickets
            nickname: root.app.router.nickname
            openLink: function (url) { root.app.host.openLink(url) }
        }
    }
    Component {
        id: sectionPage
        SectionPlaceholderPage { app: root.app }
    }
    Component {
        id: notFoundPage
        ErrorPage { router: root.app.router; status: 404 }
    }
    Component {
        id: shellFrame
        AppShell {
            id: s
            viewModel: root.app.shell.shellViewModel(s)
            search: root.app.shell.globalSearchViewModel(s)
            toasts: root.app.shell.toasts
            confirm: root.app.shell.confirm
            bell: root.app.shell.bell
            availability: root.app.shell.availability

            Binding {
                target: Theme
                property: "dark"
                value: s.viewModel.darkMode
            }

            Loader {
                anchors.fill: parent
                focus: true
                sourceComponent: root.app.page === "dashboard" ? dashboardPage
                    : root.app.page === "inbox" ? inboxPage
                    : root.app.page === "ticket" ? ticketPage : sectionPage
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        UpdateBanner {
            Layout.fillWidth: true
            viewModel: root.app.host.updateBanner
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            sourceComponent: {
                if (root.app.inShell)
                    return shellFrame
                switch (root.app.page) {
                case "landing": return landingPage
                case "login": return loginPage
                case "createOrganisation": return createOrganisationPage
                }
                return notFoundPage
            }
        }
    }
}
