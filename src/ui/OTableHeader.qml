// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// The header of a table of OTableRows. `columns` is a list of
// { title, width }: a width in pixels, or 0 for a column that takes the
// room left (several such share it). Give the rows the same list.
Rectangle {
    id: header

    property var columns: []

    implicitHeight: Theme.controlHeight
    color: Theme.surfaceMuted
    radius: Theme.radius
    Accessible.role: Accessible.Row

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        spacing: Theme.spacingM
        Repeater {
            model: header.columns
            delegate: Text {
                required property var modelData
                Layout.fillWidth: !(modelData.width > 0)
                Layout.preferredWidth: modelData.width > 0 ? modelData.width : 1
                text: modelData.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSizeSmall
                font.weight: Font.DemiBold
                color: Theme.textMuted
                Accessible.role: Accessible.ColumnHeader
                Accessible.name: text
            }
        }
    }
}
