// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Ui

// A small coloured label (status, priority, scope).
Rectangle {
    id: badge

    property string text
    property color tone: Theme.accent

    implicitWidth: label.implicitWidth + 2 * Theme.spacingS
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.15)
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.45)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: badge.tone
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
