// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/contacts/view?id=…": one person with the tabs "Overview",
// "Tickets" and "Associated Contacts", and the association and new ticket
// dialogs. The same page shows a customer organisation
// ("/<nick>/organizations/view?id=…") when its view model is one.
FocusScope {
    id: page

    required property ContactPageViewModel viewModel
    required property QtObject router

    readonly property var tabKeys: ["overview", "tickets", "associated"]
    readonly property var ticketColumns: [
        { title: "Ticket", width: 0 },
        { title: "ID", width: 110 },
        { title: "Status", width: 150 },
        { title: "Priority", width: 110 },
        { title: "Created", width: 120 }
    ]

    Component.onCompleted: viewModel.start()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXl
        spacing: Theme.spacingM

        // --- header -----------------------------------------------------------
        OButton {
            text: page.viewModel.organization ? "Back to Organizations" : "Back to Contacts"
            iconName: "chevron-left"
            onClicked: page.router.navigate(page.viewModel.backHref)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Rectangle {
                implicitWidth: 56
                implicitHeight: 56
                radius: 28
                color: Theme.accent
                clip: true
                Text {
                    anchors.centerIn: parent
                    text: page.viewModel.initials
                    textFormat: Text.PlainText
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                }
                // The logo over the initials, once it has loaded.
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.surface
                    visible: logo.status === Image.Ready
                    Image {
                        id: logo
                        anchors.fill: parent
                        anchors.margins: 4
                        source: page.viewModel.logoUrl
                        sourceSize: Qt.size(112, 112)
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Logo"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs
                RowLayout {
                    spacing: Theme.spacingS
                    Text {
                        text: page.viewModel.name
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontSizeHeadline
                        font.weight: Font.DemiBold
                        color: Theme.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    OChip {
                        text: page.viewModel.status
                        tint: page.viewModel.status === "Active" ? Theme.success : Theme.textMuted
                    }
                }
                Repeater {
                    model: [page.viewModel.email, page.viewModel.phone, page.viewModel.company]
                    delegate: Text {
                        required property string modelData
                        visible: modelData !== ""
                        text: modelData
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            OButton {
                text: "Edit"
                accessibleName: page.viewModel.organization ? "Edit Organization" : "Edit Contact"
                onClicked: page.router.navigate(page.viewModel.editHref)
            }
        }

        OTabBar {
            id: tabs
            Layout.fillWidth: true
            accessibleName: page.viewModel.organization ? "Organization sections" : "Contact sections"
            model: ["Overview", "Tickets", "Associated Contacts"]
            currentIndex: Math.max(0, page.tabKeys.indexOf(page.viewModel.tab))
            onActivated: index => page.viewModel.tab = page.tabKeys[index]
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            // --- overview -------------------------------------------------------
            ColumnLayout {
                spacing: Theme.spacingM
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    Repeater {
                        model: page.viewModel.cards
                        delegate: Rectangle {
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: 84
                            radius: Theme.radiusLarge
                            color: Theme.surface
                            border.color: Theme.border
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.title + ": " + modelData.value
                            ColumnLayout {
                                anchors.fill: parent
                                anchors.margins: Theme.spacingM
                                Text {
                                    text: modelData.title
                                    textFormat: Text.PlainText
                                    color: Theme.textMuted
                                    font.pixelSize: Theme.fontSizeSmall
                                }
                                Text {
                                    text: modelData.value
                                    textFormat: Text.PlainText
                                    color: Theme.text
                                    font.pixelSize: Theme.fontSizeTitle
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
                Text {
                    text: "Recent Tickets"
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                    color: Theme.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    visible: page.viewModel.recentTickets.length === 0
                    text: "No recent tickets found."
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                ListView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: Theme.spacingXs
                    model: page.viewModel.recentTickets
                    delegate: OTableRow {
                        required property var modelData
                        width: ListView.view.width
                        columns: [{ width: 110 }, { width: 0 }, { width: 150 }, { width: 120 }]
                        accessibleName: "Ticket " + modelData.ticketNumber + " " + modelData.title
                        onClicked: page.router.navigate(page.viewModel.ticketHref(modelData.id,
                            modelData.title, modelData.ticketNumber, modelData.status))
                        Text { text: modelData.ticketNumber; textFormat: Text.PlainText; color: Theme.textMuted }
                        ColumnLayout {
                            spacing: 0
                            Text { Layout.fillWidth: true; text: modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.text }
                            Text {
                                Layout.fillWidth: true
                                visible: modelData.description !== ""
                                text: modelData.description
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.textMuted
                                font.pixelSize: Theme.fontSizeSmall
                            }
                        }
                        Text { text: modelData.status; textFormat: Text.PlainText; color: Theme.text }
                        Text { text: modelData.created; textFormat: Text.PlainText; color: Theme.textMuted }
                    }
                }
            }

            // --- tickets ----------------------------------------------------------
            ColumnLayout {
                spacing: Theme.spacingM
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    OTextField {
                        Layout.preferredWidth: 260
                        placeholderText: "Search tickets…"
                        text: page.viewModel.ticketSearch
                        onTextChanged: if (page.viewModel.ticketSearch !== text) page.viewModel.ticketSearch = text
                    }
                    OSelect {
                        id: statusSelect
                        Layout.preferredWidth: 180
                        accessibleName: "Status filter"
                        model: page.viewModel.statusChoices
                        currentIndex: page.viewModel.statusFilter === "" ? 0 : Math.max(0, page.viewModel.statusChoices.indexOf(page.viewModel.statusFilter))
                        onActivated: index => page.viewModel.statusFilter = page.viewModel.statusChoices[index]
                    }
                    OSelect {
                        id: prioritySelect
                        Layout.preferredWidth: 160
                        accessibleName: "Priority filter"
                        model: page.viewModel.priorityChoices
                        currentIndex: page.viewModel.priorityFilter === "" ? 0 : Math.max(0, page.viewModel.priorityChoices.indexOf(page.viewModel.priorityFilter))
                        onActivated: index => page.viewModel.priorityFilter = page.viewModel.priorityChoices[index]
                    }
                    OButton {
                        visible: page.viewModel.filtering
                        text: "Clear"
                        onClicked: page.viewModel.clearFilters()
                    }
                    Item { Layout.fillWidth: true }
                    OButton {
                        primary: true
                        text: "New Ticket"
                        iconName: "plus"
                        onClicked: page.viewModel.openNewTicket()
                    }
                }
                RowLayout {
                    spacing: Theme.spacingS
                    visible: page.viewModel.statusFilter !== "" || page.viewModel.priorityFilter !== ""
                    OChip {
                        visible: page.viewModel.statusFilter !== ""
                        text: "Status: " + page.viewModel.statusFilter
                        removable: true
                        onRemoveClicked: page.viewModel.statusFilter = ""
                    }
                    OChip {
                        visible: page.viewModel.priorityFilter !== ""
                        text: "Priority: " + page.viewModel.priorityFilter
                        removable: true
                        onRemoveClicked: page.viewModel.priorityFilter = ""
                    }
                }
                OTableHeader {
                    Layout.fillWidth: true
                    columns: page.ticketColumns
                }
                Text {
                    visible: page.viewModel.tickets.length === 0
                    text: page.viewModel.ticketsEmptyText
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                ListView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: page.viewModel.tickets
                    delegate: OTableRow {
                        required property var modelData
                        width: ListView.view.width
                        columns: page.ticketColumns
                        accessibleName: "Ticket " + modelData.ticketNumber + " " + modelData.title
                        onClicked: page.router.navigate(page.viewModel.ticketHref(modelData.id,
                            modelData.title, modelData.ticketNumber, modelData.status))
                        Text { text: modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.text }
                        Text { text: modelData.ticketNumber; textFormat: Text.PlainText; color: Theme.textMuted }
                        Text { text: modelData.status; textFormat: Text.PlainText; color: Theme.text }
                        Text { text: modelData.priority; textFormat: Text.PlainText; color: Theme.text }
                        Text { text: modelData.created; textFormat: Text.PlainText; color: Theme.textMuted }
                    }
                }
            }

            // --- associations -------------------------------------------------------
            ColumnLayout {
                spacing: Theme.spacingM
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Associated Contacts"
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontSizeTitle
                        font.weight: Font.DemiBold
                        color: Theme.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    OButton {
                        primary: true
                        text: "Add New"
                        iconName: "plus"
                        onClicked: page.viewModel.openAddAssociation()
                    }
                }
                Text {
                    visible: !page.viewModel.associationDialogOpen && page.viewModel.associationError !== ""
                    text: page.viewModel.associationError
                    textFormat: Text.PlainText
                    color: Theme.danger
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Text {
                    visible: page.viewModel.associations.length === 0
                    text: "No associated contacts found."
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                ListView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: Theme.spacingXs
                    model: page.viewModel.associations
                    delegate: OTableRow {
                        id: link
                        required property var modelData
                        width: ListView.view.width
                        pressable: false
                        columns: [{ width: 40 }, { width: 0 }, { width: 140 }, { width: 170 }]
                        accessibleName: modelData.name
                        Rectangle {
                            implicitWidth: 32
                            implicitHeight: 32
                            Layout.maximumWidth: 32 // a circle in its wider column
                            radius: 16
                            color: Theme.accent
                            Text {
                                anchors.centerIn: parent
                                text: link.modelData.initials
                                textFormat: Text.PlainText
                                color: Theme.textOnAccent
                                font.pixelSize: Theme.fontSizeSmall
                            }
                        }
                        // The texts fill their column, so that it starts beside the initials.
                        ColumnLayout {
                            spacing: 0
                            Text { Layout.fillWidth: true; text: link.modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.text; font.weight: Font.DemiBold }
                            Repeater {
                                model: [link.modelData.company, link.modelData.email, link.modelData.phone]
                                delegate: Text {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                    visible: modelData !== ""
                                    text: modelData
                                    textFormat: Text.PlainText
                                    color: Theme.textMuted
                                    font.pixelSize: Theme.fontSizeSmall
                                }
                            }
                        }
                        Item {
                            implicitHeight: badge.implicitHeight
                            OChip {
                                id: badge
                                visible: link.modelData.relation !== ""
                                text: link.modelData.relation
                            }
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                            spacing: Theme.spacingXs
                            OButton {
                                text: "Edit"
                                accessibleName: "Edit association with " + link.modelData.name
                                onClicked: page.viewModel.openEditAssociation(link.modelData.id)
                            }
                            OButton {
                                text: "Delete"
                                danger: true
                                accessibleName: "Delete association with " + link.modelData.name
                                onClicked: page.viewModel.deleteAssociation(link.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }

    // --- association dialog ---------------------------------------------------------
    ODialog {
        id: associationDialog
        title: page.viewModel.associationTitle
        acceptText: page.viewModel.associationEditing ? "Update" : "Save"
        closeOnAccept: false
        busy: page.viewModel.associationSaving
        visible: page.viewModel.associationDialogOpen
        onAcceptRequested: page.viewModel.saveAssociation()
        onRejected: page.viewModel.closeAssociationDialog()
        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: Theme.spacingM
            Accessible.role: Accessible.Dialog
            Accessible.name: associationDialog.title
            ContactSearchPicker {
                Layout.fillWidth: true
                visible: !page.viewModel.associationEditing
                picker: page.viewModel.associationPicker
                label: "Contact"
                placeholderText: "Select contact"
                searchPlaceholder: "Search contact…"
            }
            OTextField {
                Layout.fillWidth: true
                label: "Relationship"
                placeholderText: "e.g. Manager, Spouse, Colleague"
                text: page.viewModel.relationship
                onTextChanged: if (page.viewModel.relationship !== text) page.viewModel.relationship = text
            }
            Text {
                Layout.fillWidth: true
                visible: page.viewModel.associationError !== ""
                text: page.viewModel.associationError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.danger
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }

    // --- new ticket dialog ------------------------------------------------------------
    ODialog {
        id: ticketDialog
        title: "Create New Ticket"
        acceptText: "Save Ticket"
        closeOnAccept: false
        busy: page.viewModel.ticketSaving
        visible: page.viewModel.ticketDialogOpen
        onAcceptRequested: page.viewModel.saveTicket()
        onRejected: page.viewModel.closeTicketDialog()
        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: Theme.spacingM
            Accessible.role: Accessible.Dialog
            Accessible.name: ticketDialog.title
            OTextField {
                Layout.fillWidth: true
                visible: page.viewModel.organization
                label: "Ticket Number"
                placeholderText: "TKT-001"
                text: page.viewModel.ticketNumber
                onTextChanged: if (page.viewModel.ticketNumber !== text) page.viewModel.ticketNumber = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Title"
                placeholderText: "Brief summary of the issue"
                text: page.viewModel.ticketTitle
                onTextChanged: if (page.viewModel.ticketTitle !== text) page.viewModel.ticketTitle = text
            }
            OTextArea {
                Layout.fillWidth: true
                label: "Description"
                placeholderText: "Describe the issue in detail…"
                boxHeight: 90
                text: page.viewModel.ticketDescription
                onTextChanged: if (page.viewModel.ticketDescription !== text) page.viewModel.ticketDescription = text
            }
            OSelect {
                Layout.fillWidth: true
                label: "Priority"
                placeholderText: "Select priority"
                model: ["Low", "Medium", "High", "Urgent"]
                currentIndex: page.viewModel.ticketPriority
                onActivated: index => page.viewModel.ticketPriority = index
            }
            OSelect {
                Layout.fillWidth: true
                enabled: false
                label: "Status"
                placeholderText: "Select status"
                model: page.viewModel.defaultStatusName !== "" ? [page.viewModel.defaultStatusName] : []
                currentIndex: page.viewModel.defaultStatusName !== "" ? 0 : -1
            }
            ContactSearchPicker {
                Layout.fillWidth: true
                picker: page.viewModel.ticketPicker
                label: page.viewModel.organization ? "Contact" : "Organization"
                placeholderText: page.viewModel.organization ? "Select contact" : "Select organization"
                searchPlaceholder: page.viewModel.organization ? "Search contact…" : "Search organization…"
            }
            Text {
                Layout.fillWidth: true
                visible: page.viewModel.ticketError !== ""
                text: page.viewModel.ticketError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.danger
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }
}
