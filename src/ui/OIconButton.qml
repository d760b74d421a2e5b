// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A button that shows an icon, and `text` under it when set (the rail). Its
// accessible name is `accessibleName`, else the text: an icon-only button
// must set it, and the tooltip shows it.
// `checked` (with checkable) lights it, for toggles. A screen reader's Press
// action clicks it.
B.AbstractButton {
    id: control

    property string iconName
    property string accessibleName: text
    property int iconSize: 20
    property color iconColor: control.checked ? Theme.accent : Theme.textMuted
    property bool showToolTip: true

    implicitWidth: text !== "" ? Math.max(56, label.implicitWidth + 2 * Theme.spacingXs) : Theme.controlHeight
    implicitHeight: text !== "" ? iconSize + label.implicitHeight + 3 * Theme.spacingXs : Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName
    Accessible.checkable: control.checkable
    Accessible.checked: control.checked
    Accessible.onPressAction: if (control.enabled) { if (control.checkable) control.toggle(); control.clicked() }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 2
            OIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: control.iconName
                size: control.iconSize
                color: control.enabled ? control.iconColor : Theme.border
            }
            Text {
                id: label
                anchors.horizontalCenter: parent.horizontalCenter
                visible: control.text !== ""
                text: control.text
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeSmall
                font.weight: control.checked ? Font.DemiBold : Font.Normal
                color: control.iconColor
            }
        }
    }
    background: Rectangle {
        radius: Theme.radius
        color: control.down ? Theme.border : control.checked || control.hovered ? Theme.surfaceMuted : "transparent"
        OFocusRing { target: control }
    }
    // The tooltip is a popup of its own and a page holds many icon buttons:
    // it is made only while it may show (it still waits its delay).
    Loader {
        anchors.fill: parent
        active: control.showToolTip && control.text === "" && (control.hovered || control.visualFocus)
        sourceComponent: OToolTip {
            text: control.accessibleName
            shown: true
        }
    }
}
