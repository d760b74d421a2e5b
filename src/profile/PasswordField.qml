// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Ui

// A password field with the button that shows or hides its characters, and
// an optional hint under it. Drawn like OTextField, but on a plain TextInput:
// in Qt 6.4 the Controls TextField loses its accessible name while it hides
// its characters (as does any item whose Accessible password state is set),
// and a screen reader must still hear which password is asked for. A
// TextInput in password mode is announced as a password field by itself.
ColumnLayout {
    id: field

    property string label
    property alias text: input.text
    property string error
    property string placeholderText
    property string hint
    property bool revealed: false
    readonly property alias input: input
    signal accepted()

    Layout.fillWidth: true
    spacing: Theme.spacingXs

    Text {
        visible: field.label !== ""
        text: field.label
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.controlHeight
            radius: Theme.radius
            color: Theme.surface
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.focusRing
                : field.error !== "" ? Theme.danger : Theme.border

            TextInput {
                id: input
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingM
                anchors.rightMargin: Theme.spacingM
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                focus: true
                activeFocusOnTab: true
                selectByMouse: true
                font.pixelSize: Theme.fontSizeBody
                color: Theme.text
                selectionColor: Theme.accent
                selectedTextColor: Theme.textOnAccent
                echoMode: field.revealed ? TextInput.Normal : TextInput.Password
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                Accessible.role: Accessible.EditableText
                Accessible.name: field.label !== "" ? field.label : field.placeholderText
                Accessible.description: field.error
                onAccepted: field.accepted()
            }
            Text {
                anchors.fill: input
                verticalAlignment: Text.AlignVCenter
                visible: input.text === "" && field.placeholderText !== ""
                text: field.placeholderText
                textFormat: Text.PlainText
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeBody
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        OButton {
            text: field.revealed ? "Hide" : "Show"
            accessibleName: "Toggle password visibility"
            onClicked: field.revealed = !field.revealed
        }
    }
    Text {
        Layout.fillWidth: true
        visible: field.error !== ""
        text: field.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.danger
        font.pixelSize: Theme.fontSizeSmall
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    OLabel {
        Layout.fillWidth: true
        visible: field.hint !== ""
        text: field.hint
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeSmall
        wrapMode: Text.Wrap
    }
}
