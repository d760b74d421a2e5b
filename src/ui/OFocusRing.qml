// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The keyboard focus ring: drawn just outside its parent while `target` has
// focus from the keyboard, so that it shows on filled controls too.
Rectangle {
    property Item target: parent
    property bool shown: target && (target.visualFocus !== undefined ? target.visualFocus : target.activeFocus)

    anchors.fill: parent
    anchors.margins: -3
    radius: (parent && parent.radius !== undefined ? parent.radius : Theme.radius) + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
    visible: shown
    Accessible.ignored: true
}
