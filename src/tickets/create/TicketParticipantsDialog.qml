// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// "Add Participants" of the create form: agents and requesters in two tabs,
// a click on a row chooses it or lets it go; "Done" keeps the choices.
ODialog {
    id: dialog

    required property TicketCreateViewModel viewModel

    title: "Add Participants"
    acceptText: "Done"
    cancelText: "Done"
    width: Math.min(520, parent ? parent.width - 2 * Theme.spacingXl : 520)
    // One button: "Done".
    footer: Item {
        implicitHeight: doneButton.implicitHeight + Theme.spacingXl
        OButton {
            id: doneButton
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            primary: true
            text: "Done"
            onClicked: dialog.close()
        }
    }
    onOpened: search.input.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: Theme.spacingM

        OLabel {
            Layout.fillWidth: true
            text: "Select agents and requesters for this ticket."
            wrapMode: Text.Wrap
            color: Theme.textMuted
        }
        OTabBar {
            Layout.fillWidth: true
            accessibleName: "Participant type"
            model: ["Agents", "Requesters"]
            currentIndex: dialog.viewModel.participantTab === "request" ? 1 : 0
            onActivated: (i) => {
                search.text = ""
                dialog.viewModel.setParticipantTab(i === 1 ? "request" : "agent")
                search.input.forceActiveFocus()
            }
        }
        OTextField {
            id: search
            Layout.fillWidth: true
            placeholderText: "Search by name or email..."
            Connections {
                target: search.input
                function onTextEdited() { dialog.viewModel.searchParticipants(search.text) }
            }
        }
        OLabel {
            visible: dialog.viewModel.participantsLoading
            text: dialog.viewModel.participantTab === "request" ? "Loading requesters..." : "Loading agents..."
            color: Theme.textMuted
        }
        OLabel {
            visible: !dialog.viewModel.participantsLoading && dialog.viewModel.participantRows.length === 0
            text: "No results found"
            color: Theme.textMuted
        }
        ListView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 320)
            visible: !dialog.viewModel.participantsLoading
            clip: true
            model: dialog.viewModel.participantRows
            delegate: OListRow {
                required property var modelData
                required property int index
                width: ListView.view.width
                text: modelData.name
                secondaryText: modelData.email
                selected: modelData.chosen
                accessibleName: modelData.name + (modelData.chosen ? " ✓" : "")
                onClicked: dialog.viewModel.toggleParticipant(index)
                OLabel {
                    visible: modelData.chosen
                    text: "✓"
                    color: Theme.accent
                    font.bold: true
                    Accessible.ignored: true
                }
            }
        }
    }
}
