// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// An on/off switch with its text. A screen reader's Press or Toggle action
// flips it and sends toggled() and clicked(), as a click does.
B.Switch {
    id: control

    property string accessibleName: text

    font.pixelSize: Theme.fontSizeBody
    spacing: Theme.spacingS

    Accessible.role: Accessible.CheckBox
    Accessible.name: control.accessibleName
    Accessible.checkable: true
    Accessible.checked: control.checked
    Accessible.onPressAction: control.flip()
    Accessible.onToggleAction: control.flip()

    function flip() {
        if (!control.enabled)
            return
        control.toggle()
        control.toggled()
        control.clicked()
    }

    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        implicitWidth: 36
        implicitHeight: 20
        radius: height / 2
        color: control.checked ? Theme.accent : Theme.surfaceMuted
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.focusRing : control.checked ? Theme.accent : Theme.border
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            y: 3
            width: parent.height - 6
            height: width
            radius: width / 2
            color: control.checked ? Theme.textOnAccent : Theme.textMuted
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? Theme.text : Theme.textMuted
    }
}
