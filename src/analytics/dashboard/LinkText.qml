// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import Ombrel.Ui

// An in-app link written as text.
B.AbstractButton {
    id: link

    signal activated()

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 4
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.activated()
    onClicked: link.activated()
    Keys.onReturnPressed: link.activated()

    contentItem: Text {
        id: label
        text: link.text
        textFormat: Text.PlainText
        color: Theme.accent
        font.pixelSize: Theme.fontSizeBody
        font.underline: link.hovered || link.visualFocus
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    background: null
}
