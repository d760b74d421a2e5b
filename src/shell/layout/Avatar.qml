// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Shell
import Ombrel.Ui

// The user's avatar image, or the initial of the display name.
Rectangle {
    id: avatar

    required property ShellViewModel shell
    property int size: 32

    width: size
    height: size
    radius: size / 2
    color: Theme.accent
    clip: true

    Text {
        anchors.centerIn: parent
        visible: image.status !== Image.Ready
        text: avatar.shell.initial
        textFormat: Text.PlainText
        color: Theme.textOnAccent
        font.pixelSize: avatar.size * 0.45
        font.weight: Font.DemiBold
    }
    Image {
        id: image
        anchors.fill: parent
        source: avatar.shell.avatarUrl
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
}
