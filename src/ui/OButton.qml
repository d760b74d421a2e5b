// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// The standard push button. `primary` fills it with the accent colour,
// `danger` with red (a destructive action). The accessible name is the text
// unless `accessibleName` is set (a button that shows a symbol). A screen
// reader's Press action clicks it. `iconName` puts an icon of our set
// before the text.
B.Button {
    id: control

    property bool primary: false
    property bool danger: false
    property string accessibleName: text
    property string iconName

    implicitHeight: Theme.controlHeight
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL
    font.pixelSize: Theme.fontSizeBody

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName
    Accessible.onPressAction: if (control.enabled) control.clicked()

    readonly property color foreground: !control.enabled ? Theme.textMuted
        : control.primary ? Theme.textOnAccent : Theme.text

    contentItem: Item {
        id: content
        readonly property real iconRoom: control.iconName !== "" ? 16 + (control.text !== "" ? Theme.spacingS : 0) : 0
        implicitWidth: iconRoom + (control.text !== "" ? label.implicitWidth : 0)
        implicitHeight: Math.max(16, label.implicitHeight)
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingS
            OIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                name: control.iconName
                size: 16
                color: control.foreground
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                visible: control.text !== ""
                width: Math.min(implicitWidth, Math.max(0, content.width - content.iconRoom))
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                elide: Text.ElideRight
                color: control.foreground
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: {
            if (!control.primary)
                return control.down ? Theme.border : control.hovered ? Theme.surfaceMuted : Theme.surface
            if (!control.enabled)
                return Theme.surfaceMuted
            if (control.danger)
                return control.down || control.hovered ? Qt.darker(Theme.danger, 1.15) : Theme.danger
            return control.down ? Theme.accentPressed : control.hovered ? Theme.accentHover : Theme.accent
        }
        border.width: control.primary ? 0 : 1
        border.color: Theme.border
        OFocusRing { target: control }
    }
}
