// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A menu entry. `danger` draws it in red; `iconName` puts an icon of our
// set before the text (a tick on the current choice, say). A screen reader's Press action
// triggers it (and flips it when it is checkable).
B.MenuItem {
    id: control

    property bool danger: false
    property string iconName

    font.pixelSize: Theme.fontSizeBody
    Accessible.role: control.checkable ? Accessible.CheckBox : Accessible.MenuItem
    Accessible.name: control.text
    Accessible.checkable: control.checkable
    Accessible.checked: control.checked
    Accessible.onPressAction: {
        if (!control.enabled)
            return
        if (control.checkable)
            control.toggle()
        control.triggered()
        // An entry that opens a submenu leaves its menu open under it.
        if (control.menu && !control.subMenu)
            control.menu.close()
    }

    // Our own box, so the state shows whatever the style's images are.
    indicator: Rectangle {
        visible: control.checkable
        x: control.leftPadding
        y: (control.height - height) / 2
        width: 16
        height: 16
        radius: 3
        color: control.checked ? Theme.accent : "transparent"
        border.color: control.checked ? Theme.accent : Theme.border
        Rectangle {
            anchors.centerIn: parent
            visible: control.checked
            width: 8
            height: 8
            radius: 2
            color: Theme.textOnAccent
        }
    }

    contentItem: Row {
        leftPadding: control.checkable ? control.indicator.width + Theme.spacingS : 0
        spacing: Theme.spacingS
        OIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== ""
            name: control.iconName
            size: 16
            color: control.danger ? Theme.danger : Theme.textMuted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            elide: Text.ElideRight
            color: !control.enabled ? Theme.textMuted : control.danger ? Theme.danger : Theme.text
        }
    }
    background: Rectangle {
        implicitWidth: 220
        implicitHeight: Theme.controlHeight
        color: control.highlighted ? Theme.surfaceMuted : "transparent"
    }
}
