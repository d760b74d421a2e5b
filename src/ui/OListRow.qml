// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// A row of a list: a leading item (avatar, icon), the text with a second
// line beneath, and trailing items (a chip, buttons). Pressable (clicked(),
// Enter, a screen reader's Press) unless `pressable` is false. Texts are plain.
B.AbstractButton {
    id: row

    property string secondaryText
    property bool pressable: true
    property bool selected: false
    /// The text in the danger colour (a row that deletes or closes something).
    property bool danger: false
    property string accessibleName: text
    property alias leading: leadingRow.data
    default property alias trailing: trailingRow.data

    implicitHeight: Math.max(Theme.controlHeight + Theme.spacingM, layout.implicitHeight + 2 * Theme.spacingS)
    implicitWidth: 320
    hoverEnabled: pressable
    focusPolicy: pressable ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM

    Accessible.role: pressable ? Accessible.Button : Accessible.ListItem
    Accessible.name: row.accessibleName
    Accessible.description: row.secondaryText
    Accessible.selectable: row.selected
    Accessible.selected: row.selected
    Accessible.onPressAction: if (row.enabled && row.pressable) row.clicked()
    Keys.onReturnPressed: if (row.pressable) row.clicked()
    Keys.onEnterPressed: if (row.pressable) row.clicked()

    contentItem: RowLayout {
        id: layout
        spacing: Theme.spacingM
        Row {
            id: leadingRow
            visible: children.length > 0
            spacing: Theme.spacingS
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSizeBody
                font.weight: row.selected ? Font.DemiBold : Font.Normal
                color: row.danger ? Theme.danger : Theme.text
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                visible: row.secondaryText !== ""
                text: row.secondaryText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.textMuted
                Accessible.ignored: true
            }
        }
        Row {
            id: trailingRow
            visible: children.length > 0
            spacing: Theme.spacingS
        }
    }
    background: Rectangle {
        radius: Theme.radius
        color: row.selected ? Theme.surfaceMuted
            : row.pressable && (row.hovered || row.down) ? Theme.surfaceMuted : "transparent"
        OFocusRing { target: row; anchors.margins: 1 }
    }
}
