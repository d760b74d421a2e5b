// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// A small tag: a status, a priority, a label. `color` tints it (its text
// stays readable); `removable` adds a remove button, named "Remove <text>",
// that sends removeClicked(). The text is plain.
Rectangle {
    id: chip

    property string text
    property color tint: Theme.accent
    property bool removable: false
    property string removeName: "Remove " + text
    signal removeClicked()

    implicitHeight: 24
    implicitWidth: layout.implicitWidth + 2 * Theme.spacingS
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.25 : 0.14)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.45)

    Accessible.role: Accessible.StaticText
    Accessible.name: chip.text

    RowLayout {
        id: layout
        anchors.centerIn: parent
        spacing: 2
        Text {
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
            color: Theme.dark ? Qt.lighter(chip.tint, 1.3) : Qt.darker(chip.tint, 1.25)
            Accessible.ignored: true
        }
        OIconButton {
            visible: chip.removable
            implicitWidth: 18
            implicitHeight: 18
            iconName: "x"
            iconSize: 12
            showToolTip: false
            accessibleName: chip.removeName
            onClicked: chip.removeClicked()
        }
    }
}
