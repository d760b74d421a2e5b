// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The standard push button. `primary` fills it with the accent colour,
// `danger` with red (a destructive action). The accessible name is the text
// unless `accessibleName` is set (a button that shows a symbol). A screen
// reader's Press action clicks it, as do a click and the space bar (on
// release, as push buttons do). `iconName` puts an icon of our set before
// the text; `textColor` overrides the text's colour.
//
// Made of plain Qt Quick items, not a Qt Quick Controls button: the landing
// page shows nothing but these, and so the program does not load the
// controls' modules until a page needs a control that only they provide.
Item {
    id: control

    property string text
    property bool primary: false
    property bool danger: false
    property string accessibleName: text
    property string iconName
    property font font
    property color textColor: !control.enabled ? Theme.textMuted
        : control.primary ? Theme.textOnAccent : Theme.text
    // Kept for callers written for a controls button; the look is our own.
    property bool flat: false
    property bool highlighted: false
    property real leftPadding: Theme.spacingL
    property real rightPadding: Theme.spacingL

    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed || keyDown
    readonly property bool down: pressed
    // Focus from the keyboard (or set by the page), not from a click.
    readonly property bool visualFocus: activeFocus && !focusFromMouse
    readonly property color foreground: textColor

    property bool keyDown: false
    property bool focusFromMouse: false

    signal clicked()

    implicitHeight: Theme.controlHeight
    implicitWidth: leftPadding + rightPadding + content.implicitWidth
    font.pixelSize: Theme.fontSizeBody
    activeFocusOnTab: true
    onActiveFocusChanged: if (!activeFocus) { focusFromMouse = false; keyDown = false }

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: if (control.enabled) control.clicked()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            control.keyDown = true
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && control.keyDown) {
            control.keyDown = false
            event.accepted = true
            control.clicked()
        }
    }

    Rectangle {
        anchors.fill: parent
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

    Item {
        id: content
        readonly property real iconRoom: control.iconName !== "" ? 16 + (control.text !== "" ? Theme.spacingS : 0) : 0
        anchors { fill: parent; leftMargin: control.leftPadding; rightMargin: control.rightPadding }
        implicitWidth: iconRoom + (control.text !== "" ? label.implicitWidth : 0)
        implicitHeight: Math.max(16, label.implicitHeight)
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingS
            // The icon (its file, and the module it draws with) only when
            // the button has one.
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                readonly property url file: control.iconName !== "" ? Qt.resolvedUrl("OIcon.qml") : ""
                onFileChanged: if (file.toString() === "") source = ""; else setSource(file, { size: 16 })
                Component.onCompleted: if (file.toString() !== "") setSource(file, { size: 16 })
                onLoaded: {
                    item.name = Qt.binding(() => control.iconName)
                    item.color = Qt.binding(() => control.foreground)
                }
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

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: {
            control.focusFromMouse = true
            control.forceActiveFocus(Qt.MouseFocusReason)
        }
        onClicked: control.clicked()
    }
}
