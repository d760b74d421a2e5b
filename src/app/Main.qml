// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Analytics
import Ombrel.App
import Ombrel.Customers
import Ombrel.Host
import Ombrel.Knowledge
import Ombrel.Session
import Ombrel.Shell
import Ombrel.Team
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
        DashboardPage { id: p; viewModel: root.app.analytics.dashboardViewModel(p) }
    }
    Component {
        id: knowledgeBasePage
        PermissionGuard {
            checker: root.app.team.permissions
            resource: "knowledge_base"
            KnowledgeBasePage {
                id: p
                viewModel: root.app.knowledge.knowledgeBaseViewModel(p)
            }
        }
    }
    Component {
        id: ticketPage
        ChatPage {
            id: p
            viewModel: root.app.tickets.chatViewModel(p)
            nickname: root.app.router.nickname
            ticketId: root.app.router.path.split("/")[3]
            openLink: function (url) { root.app.host.openLink(url) }
        }
    }
    Component {
        id: rolesPage
        PermissionGuard {
            checker: root.app.team.permissions
            resource: "role"
            RolesListPage { id: p; viewModel: root.app.team.rolesListViewModel(p) }
        }
    }
    Component {
        id: roleEditorPage
        // Made anew for each role (and for the new-role route).
        Item {
            readonly property string key: root.app.router.path
            onKeyChanged: if (root.app.page === "roleEditor") { editor.active = false; editor.active = true }
            Loader {
                id: editor
                anchors.fill: parent
                focus: true
                sourceComponent: RoleEditorPage { id: p; viewModel: root.app.team.roleEditorViewModel(p) }
            }
        }
    }
    Component {
        id: settingsPage
        SettingsGuard {
            checker: root.app.team.permissions
            SectionPlaceholderPage { app: root.app }
        }
    }
    Component {
        id: workspacePage
        WorkspacePlaceholderPage { app: root.app }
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
        id: customerSettingsPage
        SettingsGuard {
            checker: root.app.team.permissions
            CustomerSettingsPage { customers: root.app.customers; router: root.app.router }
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
                // Another organisation is another page (and view model), even on the same route.
                readonly property string nickname: root.app.router.nickname
                onNicknameChanged: { active = false; active = true }
                anchors.fill: parent
                focus: true
                sourceComponent: {
                    switch (root.app.page) {
                    case "dashboard": return dashboardPage
                    case "inbox": return inboxPage
                    case "ticket": return ticketPage
                    case "roles": return rolesPage
                    case "roleEditor": return roleEditorPage
                    case "settings": return settingsPage
                    case "workspace": return workspacePage
                    case "customerSettings": return customerSettingsPage
                    case "knowledgeBase": return knowledgeBasePage
                    }
                    return sectionPage
                }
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
