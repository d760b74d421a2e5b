// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// One ticket of the inbox list. A click, Enter or a screen reader's press opens it.
B.AbstractButton {
    id: card

    required property int index
    required property string ticketId
    required property string number
    required property string title
    required property string status
    required property string preview
    required property string assignee
    required property string customer
    required property string contact
    required property int priority
    required property string priorityLabel
    required property string sla
    required property bool slaBreached
    required property var fields
    required property string time
    required property int unread
    property bool selected: false

    signal opened()

    implicitHeight: content.implicitHeight + 2 * Theme.spacingM
    focusPolicy: Qt.StrongFocus
    onClicked: opened()
    Keys.onReturnPressed: opened()
    Keys.onEnterPressed: opened()

    Accessible.role: Accessible.Button
    Accessible.name: number + " " + title + ", " + status
        + (unread > 0 ? ", " + unread + " new" : "")
    Accessible.onPressAction: opened()

    readonly property color priorityColor: priority === 3 ? Theme.danger
        : priority === 2 ? "#e07b24" : priority === 1 ? Theme.warning : Theme.success

    background: Rectangle {
        radius: Theme.radius
        color: card.selected ? Theme.surfaceMuted : card.hovered ? Theme.background : Theme.surface
        border.color: card.visualFocus ? Theme.focusRing : Theme.border
        border.width: card.visualFocus ? 2 : 1
        Rectangle {
            visible: card.unread > 0
            width: 3
            height: parent.height - 2 * Theme.radius
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.success
        }
    }

    contentItem: ColumnLayout {
        id: content
        spacing: Theme.spacingXs

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            OLabel {
                text: card.number
                font.bold: true
            }
            Rectangle {
                radius: Theme.radius
                color: Theme.surfaceMuted
                implicitWidth: statusText.implicitWidth + 12
                implicitHeight: statusText.implicitHeight + 4
                OLabel {
                    id: statusText
                    anchors.centerIn: parent
                    text: card.status
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
            Item { Layout.fillWidth: true }
            OLabel {
                text: card.time
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
            Rectangle {
                visible: card.unread > 0
                radius: height / 2
                color: Theme.success
                implicitHeight: 20
                implicitWidth: unreadText.implicitWidth + 12
                OLabel {
                    id: unreadText
                    anchors.centerIn: parent
                    text: card.unread > 0 ? card.unread + " new" : ""
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
        }

        OLabel {
            Layout.fillWidth: true
            text: card.title
            font.bold: card.unread > 0
            elide: Text.ElideRight
        }

        OLabel {
            Layout.fillWidth: true
            visible: card.preview.length > 0
            text: card.preview
            color: Theme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            Rectangle {
                radius: Theme.radius
                color: Qt.rgba(card.priorityColor.r, card.priorityColor.g, card.priorityColor.b, 0.15)
                implicitWidth: priorityText.implicitWidth + 12
                implicitHeight: priorityText.implicitHeight + 4
                OLabel {
                    id: priorityText
                    anchors.centerIn: parent
                    text: card.priorityLabel
                    color: card.priorityColor
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
            Rectangle {
                visible: card.sla.length > 0
                radius: Theme.radius
                readonly property color tint: card.slaBreached ? Theme.danger : Theme.warning
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
                implicitWidth: slaText.implicitWidth + 12
                implicitHeight: slaText.implicitHeight + 4
                OLabel {
                    id: slaText
                    anchors.centerIn: parent
                    text: card.sla
                    color: parent.tint
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
            Repeater {
                model: card.fields
                Rectangle {
                    required property var modelData
                    readonly property color tint: modelData.color || "#7a828d"
                    radius: Theme.radius
                    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
                    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)
                    implicitWidth: chipText.implicitWidth + 12
                    implicitHeight: chipText.implicitHeight + 4
                    OLabel {
                        id: chipText
                        anchors.centerIn: parent
                        text: parent.modelData.label ? parent.modelData.label + ": " + parent.modelData.value : parent.modelData.value
                        color: parent.tint
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
            }
            OLabel {
                visible: card.assignee.length > 0
                text: card.assignee
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
            OLabel {
                visible: card.customer.length > 0 || card.contact.length > 0
                text: [card.customer, card.contact].filter(function (s) { return s.length > 0 }).join(" · ")
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
        }
    }
}
