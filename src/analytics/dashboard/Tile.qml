// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// A figure with its label that opens its link (the inbox with a filter, a list screen).
B.AbstractButton {
    id: tile

    property string label
    property var value
    property string note
    property color accent: Theme.accent

    implicitWidth: 140
    padding: Theme.spacingM
    leftPadding: Theme.spacingL
    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Link
    Accessible.name: label
    Accessible.description: String(value)
    Accessible.onPressAction: tile.clicked()
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()

    background: Rectangle {
        radius: Theme.radius
        color: tile.down ? Theme.border : tile.hovered ? Theme.surfaceMuted : Theme.surface
        border.width: tile.visualFocus ? 2 : 1
        border.color: tile.visualFocus ? Theme.focusRing : Theme.border
        Rectangle {
            width: 4
            radius: 2
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: 6 }
            color: tile.accent
        }
    }
    contentItem: ColumnLayout {
        id: content
        spacing: 2
        OLabel {
            text: String(tile.value)
            font.pixelSize: Theme.fontSizeHeadline
            font.weight: Font.DemiBold
            color: tile.accent
            Accessible.ignored: true
        }
        OLabel {
            Layout.fillWidth: true
            text: tile.label
            color: Theme.textMuted
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            Accessible.ignored: true
        }
        OLabel {
            visible: tile.note.length > 0
            Layout.fillWidth: true
            text: tile.note
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            Accessible.ignored: true
        }
        // A tile stretched to its row's height keeps its figure at the top.
        Item { Layout.fillHeight: true }
    }
}
