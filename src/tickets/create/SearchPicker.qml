// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// A choice whose options come from a search: a button showing the current
// choice that opens a list with a search box. Opening and every keystroke
// ask for options (`searched`); the owner answers by setting `options`
// (objects with `label`). The button is named by the caption; its
// description is the choice.
ColumnLayout {
    id: picker

    property string label
    property string text
    property string searchPlaceholder
    property var options: []
    // An entry before the options that clears the choice ("— None —").
    property string noneText
    property bool readOnly: false

    signal searched(string text)
    signal chosen(int index)
    signal cleared()

    spacing: Theme.spacingXs

    Text {
        text: picker.label
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }

    B.AbstractButton {
        id: button
        Layout.fillWidth: true
        implicitHeight: Theme.controlHeight
        enabled: picker.enabled && !picker.readOnly
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.ComboBox
        Accessible.name: picker.label
        Accessible.description: picker.text
        Accessible.onPressAction: if (button.enabled) popup.open()
        onClicked: popup.open()
        contentItem: Text {
            leftPadding: Theme.spacingM
            rightPadding: 16 + Theme.spacingM + Theme.spacingS
            text: picker.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontSizeBody
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: button.enabled ? Theme.text : Theme.textMuted
        }
        background: Rectangle {
            radius: Theme.radius
            color: !button.enabled || button.down ? Theme.surfaceMuted : Theme.surface
            border.width: button.visualFocus || popup.visible ? 2 : 1
            border.color: button.visualFocus || popup.visible ? Theme.focusRing : Theme.border
            OIcon {
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingM
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-down"
                size: 16
                color: Theme.textMuted
            }
        }
    }

    B.Popup {
        id: popup
        y: button.y + button.height + 2
        width: button.width
        padding: Theme.spacingS
        focus: true
        closePolicy: B.Popup.CloseOnEscape | B.Popup.CloseOnPressOutside
        onOpened: {
            search.text = ""
            picker.searched("")
            search.input.forceActiveFocus()
        }
        background: Rectangle {
            color: Theme.surface
            border.color: Theme.border
            radius: Theme.radius
        }
        contentItem: ColumnLayout {
            spacing: Theme.spacingXs
            Accessible.role: Accessible.List
            Accessible.name: picker.label + " options"

            OTextField {
                id: search
                Layout.fillWidth: true
                placeholderText: picker.searchPlaceholder
                Connections {
                    target: search.input
                    function onTextEdited() { picker.searched(search.text) }
                }
            }
            OListRow {
                Layout.fillWidth: true
                visible: picker.noneText !== ""
                text: picker.noneText
                onClicked: { picker.cleared(); popup.close() }
            }
            ListView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 280)
                clip: true
                model: picker.options
                delegate: OListRow {
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    text: modelData.label
                    onClicked: { picker.chosen(index); popup.close() }
                }
            }
            OLabel {
                visible: picker.options.length === 0
                text: "No results found"
                color: Theme.textMuted
            }
        }
    }
}
