// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Ui

// A password field with the button that shows or hides its characters, and
// an optional hint under it.
ColumnLayout {
    id: field

    property alias label: input.label
    property alias text: input.text
    property alias error: input.error
    property alias placeholderText: input.placeholderText
    property string hint
    property bool revealed: false
    signal accepted()

    Layout.fillWidth: true
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS
        OTextField {
            id: input
            Layout.fillWidth: true
            echoMode: field.revealed ? TextInput.Normal : TextInput.Password
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
            onAccepted: field.accepted()
        }
        OButton {
            Layout.alignment: Qt.AlignBottom
            text: field.revealed ? "Hide" : "Show"
            accessibleName: "Toggle password visibility"
            onClicked: field.revealed = !field.revealed
        }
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
