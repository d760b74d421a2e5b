// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A square button that shows only an icon. `accessibleName` is required in
// practice: it is what a screen reader says and what the tooltip shows.
// `checked` (with checkable) lights it, for toggles. A screen reader's Press
// action clicks it.
B.AbstractButton {
    id: control

    property string iconName
    property string accessibleName
    property int iconSize: 20
    property color iconColor: control.checked ? Theme.accent : Theme.textMuted
    property bool showToolTip: true

    implicitWidth: Theme.controlHeight
    implicitHeight: Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName
    Accessible.checkable: control.checkable
    Accessible.checked: control.checked
    Accessible.onPressAction: if (control.enabled) { if (control.checkable) control.toggle(); control.clicked() }

    contentItem: Item {
        OIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.enabled ? control.iconColor : Theme.border
        }
    }
    background: Rectangle {
        radius: Theme.radius
        color: control.down ? Theme.border : control.checked || control.hovered ? Theme.surfaceMuted : "transparent"
        OFocusRing { target: control }
    }
    OToolTip {
        text: control.accessibleName
        shown: control.showToolTip && (control.hovered || control.visualFocus)
    }
}
