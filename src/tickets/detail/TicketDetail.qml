// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// One ticket: header, status control, SLA, progress timeline and the
// conversation. Embedded beside the inbox or as the page of its route.
Rectangle {
    id: page

    required property TicketDetailViewModel viewModel
    required property ChatViewModel chatViewModel
    required property string nickname
    required property string ticketId
    property bool embedded: false
    property bool isMaximized: false
    /// Optional actions of the host; null when it offers none.
    property var onClose: null
    property var onToggleMaximize: null
    /// The route page's `from` query parameter.
    property string from: ""
    property var openLink: function (url) {}

    readonly property bool wide: (Window.width > 0 ? Window.width : width) >= 1400
    /// The ticket's own page on a wide window keeps the participants beside the conversation.
    readonly property bool sidePanel: wide && !embedded
    /// The progress panel on a wide window, unless the panel beside the list
    /// is too narrow to keep a usable conversation next to it ("Details"
    /// shows the progress then).
    readonly property bool showTimeline: wide && (!embedded || width >= 1000)
    readonly property var t: viewModel.ticket

    color: Theme.background
    Component.onCompleted: viewModel.start(nickname, ticketId, embedded)
    onTicketIdChanged: viewModel.start(nickname, ticketId, embedded)

    Connections {
        target: page.viewModel
        function onChatRefreshChanged() {
            if (page.viewModel.loaded && chat.ticketId === page.viewModel.ticketId)
                page.chatViewModel.refresh()
        }
    }

    function toneColor(tone) {
        switch (tone) {
        case "open": return "#2f6fed"
        case "progress": return "#d9a21b"
        case "resolved": return Theme.success
        case "closed": return "#8a929c"
        case "waiting": return "#8b5cf6"
        case "breached": return Theme.danger
        case "met": return Theme.success
        case "running": return Theme.warning
        }
        return Theme.textMuted
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 2 * Theme.spacingM
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                id: header
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingM }
                spacing: Theme.spacingXs

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    OButton {
                        text: page.embedded && page.onClose ? "Back to tickets" : "Back"
                        onClicked: page.embedded && page.onClose ? page.onClose() : page.viewModel.goBack(page.from)
                    }
                    OButton {
                        visible: page.embedded && page.onToggleMaximize !== null
                        text: page.isMaximized ? "Show list" : "Maximize"
                        onClicked: page.onToggleMaximize()
                    }
                    OLabel {
                        Layout.fillWidth: true
                        text: page.t.title || ""
                        font.bold: true
                        font.pixelSize: Theme.fontSizeTitle
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    OLabel { text: page.t.number || ""; color: Theme.textMuted }
                    OButton {
                        visible: page.wide && !page.embedded
                        text: "Forward"
                        onClicked: forwardDialog.open()
                    }
                    OButton {
                        visible: page.wide && !page.embedded
                        text: page.viewModel.copied ? "Copied!" : "Copy"
                        B.ToolTip.text: "Copy ticket details"
                        onClicked: page.viewModel.copyDetails()
                    }
                    OButton {
                        id: menuButton
                        text: "Actions"
                        onClicked: actions.open()
                        B.Menu {
                            id: actions
                            y: menuButton.height
                            OMenuItem { text: "Edit"; onTriggered: page.viewModel.openEdit() }
                            OMenuItem {
                                text: "Details"
                                visible: page.embedded || !page.wide
                                height: visible ? implicitHeight : 0
                                onTriggered: detailsDialog.open()
                            }
                            OMenuItem { text: "Forward"; onTriggered: forwardDialog.open() }
                            OMenuItem {
                                text: page.viewModel.inProject ? "Already in a project" : "Pass to project"
                                enabled: page.viewModel.loaded && !page.viewModel.inProject
                                onTriggered: page.viewModel.openHandoff()
                            }
                            OMenuItem {
                                text: page.viewModel.copied ? "Copied!" : "Copy"
                                onTriggered: page.viewModel.copyDetails()
                            }
                            OMenuItem {
                                text: "Participants"
                                visible: !page.sidePanel
                                height: visible ? implicitHeight : 0
                                onTriggered: participantSheet.open()
                            }
                            OMenuItem { text: "Add participant"; onTriggered: page.viewModel.people.openAdd() }
                            OMenuItem {
                                text: "Close"
                                visible: page.embedded && page.onClose !== null
                                height: visible ? implicitHeight : 0
                                onTriggered: page.onClose()
                            }
                        }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    OLabel { visible: text !== ""; text: page.t.customer || ""; color: Theme.textMuted }
                    OLabel { visible: text !== ""; text: page.t.contact || ""; color: Theme.textMuted }
                    OLabel {
                        text: page.t.assigned ? page.t.assignee : "Unassigned"
                        font.italic: !page.t.assigned
                        color: Theme.textMuted
                        Accessible.name: "Assigned agent: " + text
                    }
                    Repeater {
                        model: page.t.fields || []
                        Rectangle {
                            required property var modelData
                            radius: Theme.radius
                            color: modelData.color !== "" ? modelData.color : Theme.surfaceMuted
                            implicitWidth: chipText.implicitWidth + 2 * Theme.spacingS
                            implicitHeight: chipText.implicitHeight + Theme.spacingXs
                            OLabel {
                                id: chipText
                                anchors.centerIn: parent
                                text: modelData.label + ": " + modelData.value
                                font.pixelSize: Theme.fontSizeSmall
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: (page.t.description || "") !== ""
                    OLabel {
                        Layout.fillWidth: true
                        text: "Description: " + page.viewModel.descriptionText
                        color: Theme.textMuted
                    }
                    OButton {
                        visible: page.viewModel.descriptionCut
                        text: page.viewModel.descriptionExpanded ? "Show less" : "Show more"
                        onClicked: page.viewModel.descriptionExpanded = !page.viewModel.descriptionExpanded
                    }
                }

                // Status, priority and SLA
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    OButton {
                        id: statusButton
                        visible: page.viewModel.statuses.length > 0
                        text: (page.viewModel.bugLocked ? "🔒 " : "")
                            + (page.viewModel.statusLabel || "Select status")
                            + (page.viewModel.bugLocked ? " · " + page.viewModel.bugRef : "")
                        Accessible.name: "Status: " + (page.viewModel.statusLabel || "Select status")
                        Accessible.description: page.viewModel.bugLocked ? page.viewModel.bugTitle : ""
                        B.ToolTip.visible: hovered && page.viewModel.bugLocked
                        B.ToolTip.text: page.viewModel.bugTitle
                        textColor: page.toneColor(page.viewModel.statusTone)
                        onClicked: page.viewModel.bugLocked ? page.viewModel.statusLockedPressed() : statusList.open()
                        B.Popup {
                            id: statusList
                            y: statusButton.height
                            padding: Theme.spacingXs
                            closePolicy: B.Popup.CloseOnEscape | B.Popup.CloseOnPressOutside
                            contentItem: ColumnLayout {
                                spacing: 0
                                Accessible.role: Accessible.List
                                Accessible.name: "Ticket status"
                                Repeater {
                                    model: page.viewModel.statuses
                                    B.ItemDelegate {
                                        required property var modelData
                                        Layout.fillWidth: true
                                        opacity: modelData.locked ? 0.5 : 1
                                        text: (modelData.current ? "✓ " : "") + modelData.name
                                            + (modelData.locked ? " (locked)" : "")
                                        Accessible.role: Accessible.ListItem
                                        Accessible.name: "Set status " + modelData.name + (modelData.locked ? " (locked)" : "")
                                        Accessible.onPressAction: clicked()
                                        onClicked: { statusList.close(); page.viewModel.chooseStatus(modelData.id) }
                                    }
                                }
                            }
                        }
                    }
                    OLabel {
                        visible: (page.t.priority ?? -1) >= 0
                        text: page.t.priority > 3 ? "Unknown" : (page.t.priorityLabel || "")
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    Repeater {
                        model: page.viewModel.slaLines
                        OLabel {
                            required property var modelData
                            text: page.wide && !page.embedded ? modelData.label + " • " + modelData.value
                                                              : modelData.label + ": " + modelData.value
                            color: page.toneColor(modelData.tone)
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // Progress timeline
            Rectangle {
                visible: page.showTimeline
                Layout.fillHeight: true
                Layout.preferredWidth: 260
                color: Theme.surface
                border.color: Theme.border
                ColumnLayout {
                    anchors { fill: parent; margins: Theme.spacingM }
                    spacing: Theme.spacingS
                    OButton {
                        Layout.fillWidth: true
                        text: "Progress"
                        Accessible.name: page.viewModel.progressOpen ? "Collapse progress" : "Expand progress"
                        onClicked: page.viewModel.progressOpen = !page.viewModel.progressOpen
                    }
                    OLabel {
                        visible: page.viewModel.progressOpen && page.viewModel.historyLoading
                        text: "Loading…"
                        color: Theme.textMuted
                    }
                    OLabel {
                        visible: page.viewModel.progressOpen && !page.viewModel.historyLoading
                            && page.viewModel.timeline.length === 0
                        text: "No status history available."
                        color: Theme.textMuted
                    }
                    OLabel {
                        visible: !page.viewModel.progressOpen
                        Layout.fillWidth: true
                        text: page.viewModel.timeline.map(s => s.name).join(" → ")
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    Repeater {
                        model: page.viewModel.progressOpen ? page.viewModel.timeline : []
                        ColumnLayout {
                            required property var modelData
                            spacing: 0
                            OLabel {
                                text: (modelData.current ? "● " : "✓ ") + modelData.name
                                font.bold: modelData.current
                                color: modelData.current ? Theme.accent : Theme.text
                            }
                            OLabel {
                                text: modelData.time + (modelData.by ? " · " + modelData.by : "")
                                font.pixelSize: Theme.fontSizeSmall
                                color: Theme.textMuted
                            }
                        }
                    }
                    Item { Layout.fillHeight: true }
                }
            }

            ChatPage {
                id: chat
                objectName: "conversation"
                Layout.fillWidth: true
                Layout.fillHeight: true
                viewModel: page.chatViewModel
                nickname: page.nickname
                ticketId: page.ticketId
                openLink: page.openLink
            }

            // Participants, beside the conversation on the ticket's own page
            Rectangle {
                visible: page.sidePanel
                Layout.fillHeight: true
                Layout.preferredWidth: 300
                color: Theme.surface
                border.color: Theme.border
                B.ScrollView {
                    anchors { fill: parent; margins: Theme.spacingM }
                    contentWidth: availableWidth
                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacingS
                        OLabel {
                            text: "Participants (" + page.viewModel.people.count + ")"
                            font.bold: true
                            Accessible.role: Accessible.Heading
                        }
                        ParticipantList {
                            Layout.fillWidth: true
                            people: page.viewModel.people
                            work: page.viewModel.linkedWork
                            panel: true
                            showCustomer: true
                            customer: page.t.customer || ""
                            contact: page.t.contact || ""
                        }
                    }
                }
            }
        }
    }

    // The participant sheet where there is no room for the panel
    Item {
        id: participantSheet
        anchors.fill: parent
        visible: false
        z: 10
        function open() { visible = true; sheetClose.forceActiveFocus() }
        function close() { visible = false }
        Keys.onEscapePressed: close()

        Rectangle {
            anchors.fill: parent
            color: "#66000000"
            Accessible.role: Accessible.Button
            Accessible.name: "Close participants"
            Accessible.onPressAction: participantSheet.close()
            MouseArea { anchors.fill: parent; onClicked: participantSheet.close() }
        }
        Rectangle {
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: Math.min(360, parent.width)
            color: Theme.surface
            border.color: Theme.border
            MouseArea { anchors.fill: parent } // keeps clicks from the backdrop
            B.ScrollView {
                anchors { fill: parent; margins: Theme.spacingM }
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingS
                    RowLayout {
                        Layout.fillWidth: true
                        OLabel {
                            Layout.fillWidth: true
                            text: "Participants (" + page.viewModel.people.count + ")"
                            font.bold: true
                            Accessible.role: Accessible.Heading
                        }
                        OButton {
                            id: sheetClose
                            text: "✕"
                            accessibleName: "Close participant sheet"
                            Keys.onEscapePressed: participantSheet.close()
                            onClicked: participantSheet.close()
                        }
                    }
                    ParticipantList {
                        Layout.fillWidth: true
                        people: page.viewModel.people
                        work: page.viewModel.linkedWork
                    }
                }
            }
        }
    }

    AddParticipantDialog { anchors.centerIn: parent; people: page.viewModel.people }
    LinkDetailsDialog { anchors.centerIn: parent; work: page.viewModel.linkedWork }
    ProjectHandoffDialog { anchors.centerIn: parent; handoff: page.viewModel.handoff }

    // Self-assign prompt
    B.Dialog {
        id: selfAssign
        anchors.centerIn: parent
        modal: true
        visible: page.viewModel.selfAssignPrompt
        title: "Assign this ticket to yourself?"
        width: 440
        closePolicy: B.Popup.CloseOnEscape
        onRejected: page.viewModel.dismissSelfAssign()
        contentItem: OLabel {
            textFormat: Text.StyledText
            text: page.viewModel.selfAssignStatus === "" ? page.viewModel.selfAssignText
                : page.viewModel.selfAssignText + "<b>" + page.viewModel.selfAssignStatus.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>?"
        }
        footer: RowLayout {
            spacing: Theme.spacingS
            Item { Layout.fillWidth: true }
            OButton { text: "Just View"; enabled: !page.viewModel.assigning; onClicked: page.viewModel.dismissSelfAssign() }
            OButton {
                text: page.viewModel.assigning ? "Assigning…" : "Accept"
                primary: true
                enabled: !page.viewModel.assigning
                onClicked: page.viewModel.acceptSelfAssign()
            }
        }
    }

    // Forward
    B.Dialog {
        id: forwardDialog
        anchors.centerIn: parent
        modal: true
        title: "Forward Task"
        width: 420
        property string choice: ""
        onOpened: { choice = ""; agentSearch.text = ""; page.viewModel.loadAgents("") }
        contentItem: ColumnLayout {
            spacing: Theme.spacingS
            B.TextField {
                id: agentSearch
                Layout.fillWidth: true
                placeholderText: "Search agents..."
                Accessible.name: placeholderText
                onTextEdited: agentDebounce.restart()
                Timer { id: agentDebounce; interval: 350; onTriggered: page.viewModel.loadAgents(agentSearch.text) }
            }
            OLabel { visible: page.viewModel.agentsLoading; text: "Loading agents..." }
            OLabel {
                visible: !page.viewModel.agentsLoading && page.viewModel.agents.length === 0
                text: "No agents found"
            }
            Repeater {
                model: page.viewModel.agentsLoading ? [] : page.viewModel.agents
                B.ItemDelegate {
                    required property var modelData
                    Layout.fillWidth: true
                    enabled: !modelData.assigned
                    opacity: modelData.assigned ? 0.5 : 1
                    text: (forwardDialog.choice === modelData.id ? "✓ " : "") + modelData.initial + "  "
                        + modelData.name + " — " + modelData.email + (modelData.assigned ? "  Assigned" : "")
                    B.ToolTip.visible: hovered && modelData.assigned
                    B.ToolTip.text: "This ticket is already assigned to this agent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.name + (modelData.assigned ? " Assigned" : "")
                    Accessible.onPressAction: clicked()
                    onClicked: forwardDialog.choice = modelData.id
                }
            }
        }
        footer: RowLayout {
            spacing: Theme.spacingS
            Item { Layout.fillWidth: true }
            OButton { text: "Cancel"; onClicked: forwardDialog.close() }
            OButton {
                text: "Confirm Forward"
                primary: true
                enabled: forwardDialog.choice !== ""
                onClicked: { page.viewModel.forward(forwardDialog.choice); forwardDialog.close() }
            }
        }
    }

    TicketEditDialog { anchors.centerIn: parent; viewModel: page.viewModel }

    // Details
    B.Dialog {
        id: detailsDialog
        anchors.centerIn: parent
        modal: true
        title: "Details"
        width: 420
        standardButtons: B.Dialog.Close
        contentItem: ColumnLayout {
            spacing: Theme.spacingXs
            OLabel { text: "Customer"; font.bold: true; visible: (page.t.customer || page.t.contact || "") !== "" }
            OLabel { text: [page.t.customer, page.t.contact].filter(x => !!x).join(" — "); visible: text !== "" }
            OLabel { text: "Assigned to"; font.bold: true }
            OLabel { text: page.t.assigned ? page.t.assignee : "Unassigned" }
            OLabel { text: "SLA"; font.bold: true; visible: (page.t.slaPolicy || "") !== "" || page.viewModel.slaLines.length > 0 }
            OLabel { text: page.t.slaPolicy || ""; visible: text !== "" }
            Repeater {
                model: page.viewModel.slaLines
                OLabel { required property var modelData; text: modelData.label + " • " + modelData.value; color: page.toneColor(modelData.tone) }
            }
            OLabel { text: "Participants"; font.bold: true; visible: page.viewModel.participants.length > 0 }
            Repeater {
                model: page.viewModel.participants
                OLabel { required property var modelData; text: modelData.name + (modelData.email ? " — " + modelData.email : "") }
            }
            OLabel { text: "Progress"; font.bold: true }
            OLabel { text: page.viewModel.statusLabel }
            OLabel { visible: page.viewModel.historyLoading; text: "Loading…" }
            OLabel { visible: !page.viewModel.historyLoading && page.viewModel.timeline.length === 0; text: "No status history available." }
            Repeater {
                model: page.viewModel.timeline
                OLabel { required property var modelData; text: (modelData.current ? "● " : "✓ ") + modelData.name + " · " + modelData.time + (modelData.by ? " · " + modelData.by : "") }
            }
        }
    }
}
