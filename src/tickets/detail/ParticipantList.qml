// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The people on a ticket, its linked work and "Add Participant": the
// right-hand panel of the ticket page and the body of the participant sheet.
ColumnLayout {
    id: list

    required property TicketParticipantsViewModel people
    required property LinkedWorkViewModel work
    /// The customer box at the top (the panel only).
    property string customer: ""
    property string contact: ""
    property bool showCustomer: false
    property bool panel: false

    function toneColor(tone) {
        return tone === "done" ? Theme.success : tone === "active" ? "#2f6fed" : Theme.textMuted
    }

    spacing: Theme.spacingS

    Rectangle {
        visible: list.showCustomer
        Layout.fillWidth: true
        implicitHeight: customerBox.implicitHeight + 2 * Theme.spacingS
        radius: Theme.radius
        color: Theme.surfaceMuted
        ColumnLayout {
            id: customerBox
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingS }
            spacing: 0
            OLabel { text: "Customer"; font.bold: true; font.pixelSize: Theme.fontSizeSmall }
            OLabel { Layout.fillWidth: true; text: list.customer || "—"; elide: Text.ElideRight }
            OLabel { text: "Contact"; font.bold: true; font.pixelSize: Theme.fontSizeSmall }
            OLabel { Layout.fillWidth: true; text: list.contact || "—"; elide: Text.ElideRight }
        }
    }

    OLabel { visible: list.work.links.length > 0; text: "Linked work"; font.bold: true }
    Repeater {
        model: list.work.links
        B.ItemDelegate {
            required property var modelData
            Layout.fillWidth: true
            B.ToolTip.visible: hovered
            B.ToolTip.text: "Open live details"
            Accessible.role: Accessible.Button
            Accessible.name: "Open live details " + modelData.title
            Accessible.onPressAction: clicked()
            onClicked: list.work.openLink(modelData.id)
            contentItem: RowLayout {
                spacing: Theme.spacingS
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    OLabel { Layout.fillWidth: true; text: modelData.title; font.bold: true; elide: Text.ElideRight }
                    OLabel {
                        Layout.fillWidth: true
                        text: modelData.line
                        font.pixelSize: Theme.fontSizeSmall
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                }
                OLabel { text: modelData.status; color: list.toneColor(modelData.tone); font.pixelSize: Theme.fontSizeSmall }
            }
        }
    }

    Repeater {
        model: list.people.loading && list.people.count === 0 ? 3 : 0
        Rectangle { Layout.fillWidth: true; implicitHeight: 36; radius: Theme.radius; color: Theme.surfaceMuted }
    }
    OLabel {
        visible: !list.people.loading && list.people.count === 0
        text: "No participants yet"
        color: Theme.textMuted
    }
    OLabel {
        visible: list.panel && !list.people.loading && list.people.count === 0
        text: "Add agents or requesters below"
        font.pixelSize: Theme.fontSizeSmall
        color: Theme.textMuted
    }
    Repeater {
        model: list.people.participants
        B.ItemDelegate {
            id: row
            required property var modelData
            Layout.fillWidth: true
            hoverEnabled: true
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.name + (modelData.assigned ? " (Assigned)" : "") + ", " + modelData.kind
            contentItem: RowLayout {
                spacing: Theme.spacingS
                OAvatar { name: row.modelData.name; size: 28 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    OLabel {
                        Layout.fillWidth: true
                        text: row.modelData.name + (row.modelData.assigned ? " (Assigned)" : "")
                        elide: Text.ElideRight
                    }
                    OLabel { text: row.modelData.kind; font.pixelSize: Theme.fontSizeSmall; color: Theme.textMuted }
                }
                OButton {
                    // Shown on hover; always reachable from the keyboard and a screen reader.
                    opacity: row.hovered || activeFocus ? 1 : 0
                    text: "✕"
                    accessibleName: "Remove participant " + row.modelData.name
                    B.ToolTip.visible: hovered
                    B.ToolTip.text: "Remove participant"
                    onClicked: list.people.remove(row.modelData.id)
                }
            }
        }
    }
    OButton {
        Layout.fillWidth: true
        text: "Add Participant"
        onClicked: list.people.openAdd()
    }
}
