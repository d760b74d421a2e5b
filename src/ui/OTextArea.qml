// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// A labelled multi-line text field that scrolls, with its error line.
FocusScope {
    id: field

    property string label
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias readOnly: area.readOnly
    property alias area: area
    property string error
    property string accessibleName: label !== "" ? label : placeholderText
    // Height of the editing box.
    property int boxHeight: 120

    implicitWidth: 320
    implicitHeight: column.implicitHeight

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
        B.ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.preferredHeight: field.boxHeight
            background: Rectangle {
                radius: Theme.radius
                color: area.enabled ? Theme.surface : Theme.surfaceMuted
                border.width: area.activeFocus ? 2 : 1
                border.color: area.activeFocus ? Theme.focusRing
                    : field.error !== "" ? Theme.danger : Theme.border
            }
            B.TextArea {
                id: area
                focus: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                font.pixelSize: Theme.fontSizeBody
                color: Theme.text
                placeholderTextColor: Theme.textMuted
                selectionColor: Theme.accent
                selectedTextColor: Theme.textOnAccent
                padding: Theme.spacingM
                background: null
                Accessible.name: field.accessibleName
                Accessible.description: field.error
                // Tab leaves the field, as in every other control.
                Keys.onTabPressed: event => area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: event => area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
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
