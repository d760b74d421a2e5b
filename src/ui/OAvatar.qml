// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A round picture of a person or an organisation, or the first letter of
// `name` while there is none (or it fails to load). Decoration: the control
// that holds it names it, unless `accessibleName` is set.
Rectangle {
    id: avatar

    property string name
    property url source
    property int size: 32
    property string accessibleName

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: Theme.accent
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: avatar.accessibleName
    Accessible.ignored: avatar.accessibleName === ""

    Text {
        anchors.centerIn: parent
        visible: image.status !== Image.Ready
        text: avatar.name.trim().charAt(0).toUpperCase()
        textFormat: Text.PlainText
        color: Theme.textOnAccent
        font.pixelSize: avatar.size * 0.45
        font.weight: Font.DemiBold
    }
    Image {
        id: image
        anchors.fill: parent
        source: avatar.source
        sourceSize: Qt.size(avatar.size * 2, avatar.size * 2)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
}
