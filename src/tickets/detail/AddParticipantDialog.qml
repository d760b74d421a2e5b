// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// "Add Participant": agents and requesters in two tabs, searched as typed;
// the arrow keys move the highlight and Enter adds.
B.Dialog {
    id: dialog

    required property TicketParticipantsViewModel people

    modal: true
    visible: people.addOpen
    title: "Add Participant"
    width: Math.min(480, (parent ? parent.width : 480) - 40)
    closePolicy: B.Popup.CloseOnEscape
    onRejected: people.closeAdd()
    onOpened: search.forceActiveFocus()

    Connections {
        target: dialog.people
        // The view model empties the search on a tab switch or a new opening.
        function onAddChanged() {
            if (search.text !== dialog.people.addSearch) search.text = dialog.people.addSearch
            // A press on a tab replaces the bar's binding: follow the view
            // model's tab again (a new opening starts on "Agent").
            kinds.currentIndex = dialog.people.addTab === "agent" ? 0 : 1
        }
        function onChoicesChanged() { choices.positionViewAtIndex(dialog.people.highlight, ListView.Contain) }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingS
        Accessible.name: "Add participant"
        OTabBar {
            id: kinds
            Layout.fillWidth: true
            accessibleName: "Participant kind"
            model: ["Agent", "Requester"]
            currentIndex: dialog.people.addTab === "agent" ? 0 : 1
            onActivated: function (index) {
                dialog.people.setAddTab(index === 0 ? "agent" : "request")
                search.forceActiveFocus()
            }
        }
        B.TextField {
            id: search
            Layout.fillWidth: true
            placeholderText: "Search by name or email..."
            Accessible.name: placeholderText
            onTextEdited: dialog.people.setAddSearch(text)
            Keys.onDownPressed: dialog.people.moveHighlight(1)
            Keys.onUpPressed: dialog.people.moveHighlight(-1)
            Keys.onReturnPressed: dialog.people.pressEnter()
            Keys.onEnterPressed: dialog.people.pressEnter()
        }
        OLabel {
            visible: dialog.people.choicesLoading
            text: dialog.people.addTab === "agent" ? "Loading agents..." : "Loading requesters..."
            color: Theme.textMuted
        }
        OLabel {
            visible: !dialog.people.choicesLoading && dialog.people.choices.length === 0
            text: "No results found"
            color: Theme.textMuted
        }
        ListView {
            id: choices
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 280)
            clip: true
            visible: !dialog.people.choicesLoading
            model: dialog.people.choicesLoading ? [] : dialog.people.choices
            Accessible.role: Accessible.List
            Accessible.name: dialog.people.addTab === "agent" ? "Agents" : "Requesters"
            delegate: B.ItemDelegate {
                id: choice
                required property var modelData
                required property int index
                width: ListView.view.width
                hoverEnabled: true
                highlighted: index === dialog.people.highlight
                onHoveredChanged: if (hovered) dialog.people.setHighlight(index)
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: modelData.selected
                Accessible.name: modelData.name + (modelData.email ? " " + modelData.email : "")
                Accessible.onPressAction: clicked()
                Accessible.onToggleAction: clicked()
                onClicked: dialog.people.toggle(index)
                contentItem: RowLayout {
                    spacing: Theme.spacingS
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        OLabel { Layout.fillWidth: true; text: choice.modelData.name; elide: Text.ElideRight }
                        OLabel {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: choice.modelData.email
                            font.pixelSize: Theme.fontSizeSmall
                            color: Theme.textMuted
                            elide: Text.ElideRight
                        }
                    }
                    OLabel { visible: choice.modelData.selected; text: "✓"; color: Theme.accent }
                }
            }
        }
    }
    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        OButton { text: "Cancel"; accessibleName: "Cancel adding"; onClicked: dialog.people.closeAdd() }
        OButton {
            text: dialog.people.adding ? "Adding…" : "Add Participant"
            accessibleName: "Add selected participants"
            primary: true
            enabled: dialog.people.selectedCount > 0 && !dialog.people.adding
            onClicked: dialog.people.add()
        }
        Item { implicitWidth: Theme.spacingS }
    }
}
