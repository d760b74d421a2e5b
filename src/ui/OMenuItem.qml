// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A menu entry. `danger` draws it in red. A screen reader's Press action
// triggers it (and flips it when it is checkable).
B.MenuItem {
    id: control

    property bool danger: false

    font.pixelSize: Theme.fontSizeBody
    Accessible.role: control.checkable ? Accessible.CheckBox : Accessible.MenuItem
    Accessible.name: control.text
    Accessible.checkable: control.checkable
    Accessible.checked: control.checked
    Accessible.onPressAction: {
        if (control.checkable)
            control.toggle()
        control.triggered()
        if (control.menu)
            control.menu.close()
    }

    contentItem: Text {
        leftPadding: control.checkable ? control.indicator.width + Theme.spacingS : 0
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: control.danger ? Theme.danger : Theme.text
    }
    background: Rectangle {
        implicitWidth: 220
        implicitHeight: Theme.controlHeight
        color: control.highlighted ? Theme.surfaceMuted : "transparent"
    }
}
