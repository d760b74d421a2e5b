// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// A labelled one-line text field with its error line. The label (else the
// placeholder) is its accessible name and the error its description; a
// `prefix` (a phone code) is drawn before the text.
FocusScope {
    id: field

    property string label
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias readOnly: input.readOnly
    property alias validator: input.validator
    property alias maximumLength: input.maximumLength
    property alias inputMethodHints: input.inputMethodHints
    property alias input: input
    property string error
    property string prefix
    // The accessible name; the label unless set.
    property string accessibleName: label !== "" ? label : placeholderText

    signal accepted()
    signal editingFinished()

    implicitWidth: 240
    implicitHeight: column.implicitHeight
    activeFocusOnTab: false

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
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
            Text {
                visible: field.prefix !== ""
                text: field.prefix
                textFormat: Text.PlainText
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeBody
            }
            B.TextField {
                id: input
                Layout.fillWidth: true
                focus: true
                implicitHeight: Theme.controlHeight
                font.pixelSize: Theme.fontSizeBody
                color: Theme.text
                placeholderTextColor: Theme.textMuted
                selectionColor: Theme.accent
                selectedTextColor: Theme.textOnAccent
                leftPadding: Theme.spacingM
                rightPadding: Theme.spacingM
                Accessible.name: field.accessibleName
                Accessible.description: field.error
                onAccepted: field.accepted()
                onEditingFinished: field.editingFinished()
                background: Rectangle {
                    radius: Theme.radius
                    color: input.enabled ? Theme.surface : Theme.surfaceMuted
                    border.width: input.activeFocus ? 2 : 1
                    border.color: input.activeFocus ? Theme.focusRing
                        : field.error !== "" ? Theme.danger : Theme.border
                }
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
    }
}
