// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Shell
import Ombrel.Ui

// The shell around every in-organisation page. It stays while the route
// stays in an organisation; the page inside follows the route.
AppShell {
    id: s

    required property AppServices app

    viewModel: app.shell.shellViewModel(s)
    search: app.shell.globalSearchViewModel(s)
    toasts: app.shell.toasts
    confirm: app.shell.confirm
    bell: app.shell.bell
    availability: app.shell.availability

    Binding {
        target: Theme
        property: "dark"
        value: s.viewModel.darkMode
    }

    Loader {
        readonly property url page: Qt.resolvedUrl(({
                dashboard: "DashboardRoute.qml",
                inbox: "InboxRoute.qml",
                ticket: "TicketRoute.qml",
                createTicket: "TicketCreateRoute.qml",
                roles: "RolesRoute.qml",
                roleEditor: "RoleEditorRoute.qml",
                agents: "AgentsRoute.qml",
                ticketStatus: "TicketStatusRoute.qml",
                ticketStatusEditor: "TicketStatusEditorRoute.qml",
                slaPolicies: "SlaPoliciesRoute.qml",
                settings: "SettingsRoute.qml",
                workspace: "WorkspaceRoute.qml",
                profile: "ProfileRoute.qml",
                profileScreen: "ProfileScreenRoute.qml",
                customerSettings: "CustomerSettingsRoute.qml",
                knowledgeBase: "KnowledgeBaseRoute.qml",
                contacts: "ContactsRoute.qml",
                contact: "ContactRoute.qml",
                contactNew: "ContactNewRoute.qml",
                contactEdit: "ContactEditRoute.qml",
                organizations: "OrganizationsRoute.qml",
                organization: "OrganizationRoute.qml",
                organizationNew: "OrganizationNewRoute.qml",
                organizationEdit: "OrganizationEditRoute.qml",
            })[s.app.page] || "SectionPlaceholderPage.qml")
        // Another organisation is another page (and view model), even on the same route.
        readonly property string nickname: s.app.router.nickname

        anchors.fill: parent
        focus: true
        onPageChanged: setSource(page, { app: s.app })
        onNicknameChanged: setSource(page, { app: s.app })
        Component.onCompleted: setSource(page, { app: s.app })
    }
}
