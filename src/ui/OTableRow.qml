// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// One row of a table: its cells (any items, one per column, in order) are
// sized by `columns`, the list its OTableHeader has. The row is pressable
// (clicked(), Enter, a screen reader's Press) when `pressable`; buttons in
// its cells stay controls of their own. `accessibleName` names the row
// (say, the record's name).
B.AbstractButton {
    id: row

    property var columns: []
    property bool pressable: true
    property string accessibleName: text
    default property alias cells: cellRow.data

    implicitHeight: Math.max(Theme.controlHeight + Theme.spacingS, cellRow.implicitHeight + 2 * Theme.spacingS)
    hoverEnabled: pressable
    focusPolicy: pressable ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM

    Accessible.role: pressable ? Accessible.Button : Accessible.Row
    Accessible.name: row.accessibleName
    Accessible.onPressAction: if (row.enabled && row.pressable) row.clicked()
    Keys.onReturnPressed: if (row.pressable) row.clicked()
    Keys.onEnterPressed: if (row.pressable) row.clicked()

    function sizeCells() {
        for (let i = 0; i < cellRow.children.length; ++i) {
            const col = i < row.columns.length ? row.columns[i] : null
            const cell = cellRow.children[i]
            cell.Layout.fillWidth = !col || !(col.width > 0)
            cell.Layout.preferredWidth = col && col.width > 0 ? col.width : 1
        }
    }
    onColumnsChanged: sizeCells()
    Component.onCompleted: sizeCells()

    contentItem: RowLayout {
        id: cellRow
        spacing: Theme.spacingM
    }
    background: Rectangle {
        color: row.pressable && (row.hovered || row.down) ? Theme.surfaceMuted : Theme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.border
        }
        OFocusRing { target: row; anchors.margins: 1 }
    }
}
