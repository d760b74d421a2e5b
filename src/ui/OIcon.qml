// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.impl as Impl

// One icon of our set (src/assets/icons) by name, drawn in `color`: the
// SVGs are single-colour line drawings, tinted here. Decoration only: the
// control that holds an icon carries the accessible name.
Item {
    id: icon

    property string name
    property int size: 20
    property color color: Theme.text

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Impl.IconImage {
        anchors.fill: parent
        sourceSize: Qt.size(icon.size, icon.size)
        source: icon.name !== "" ? "qrc:/Ombrel/Assets/icons/" + icon.name + ".svg" : ""
        color: icon.color
        fillMode: Image.PreserveAspectFit
    }
}
