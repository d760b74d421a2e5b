// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// A picker of one contact, customer organisation or supplier, searched on
// the service: a button showing the choice (or the placeholder) that opens
// a list with a search field. Opening lists afresh with an empty search
// and puts the focus in the field; every keystroke searches again. Bind a
// ContactPickerModel (CustomerServices.contactPicker) as `picker`.
FocusScope {
    id: root

    required property ContactPickerModel picker
    property string label
    property string placeholderText: "Select contact"
    property string searchPlaceholder: "Search contact…"
    property string emptyText: "No results"
    // Emitted when the user picks a row (also on the model: selectionChanged).
    signal chosen(string id, string label)

    implicitWidth: 280
    implicitHeight: column.implicitHeight

    function openPicker() {
        picker.reset()
        popup.open()
        focusTimer.ticks = 0
        focusTimer.start()
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.spacingXs

        Text {
            visible: root.label !== ""
            text: root.label
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
        }
        OButton {
            id: opener
            Layout.fillWidth: true
            focus: true
            text: root.picker.selectedLabel !== "" ? root.picker.selectedLabel : root.placeholderText
            accessibleName: (root.label !== "" ? root.label : root.placeholderText) + ": " + text
            iconName: "chevron-down"
            onClicked: root.openPicker()
        }
    }

    // The field may not exist yet when the list opens: keep asking for the
    // focus for a moment.
    Timer {
        id: focusTimer
        property int ticks: 0
        interval: 50
        repeat: true
        onTriggered: {
            ticks += 1
            if (ticks > 14 || !popup.visible) { stop(); return }
            if (!searchField.input.activeFocus) {
                searchField.input.forceActiveFocus()
                searchField.input.selectAll()
            }
        }
    }

    B.Popup {
        id: popup
        y: opener.y + opener.height + Theme.spacingXs
        width: Math.max(root.width, 280)
        padding: Theme.spacingS
        focus: true
        closePolicy: B.Popup.CloseOnEscape | B.Popup.CloseOnPressOutsideParent
        background: Rectangle {
            radius: Theme.radius
            color: Theme.surface
            border.color: Theme.border
        }
        contentItem: ColumnLayout {
            spacing: Theme.spacingXs
            Accessible.role: Accessible.List
            Accessible.name: root.searchPlaceholder
            OTextField {
                id: searchField
                Layout.fillWidth: true
                placeholderText: root.searchPlaceholder
                text: root.picker.query
                onTextChanged: if (root.picker.query !== text) root.picker.query = text
            }
            Text {
                visible: !root.picker.loading && root.picker.choices.length === 0
                text: root.emptyText
                textFormat: Text.PlainText
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
            ListView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 260)
                clip: true
                model: root.picker.choices
                delegate: OButton {
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    flat: true
                    text: modelData.label
                    accessibleName: modelData.label
                    onClicked: {
                        root.picker.choose(index)
                        root.chosen(modelData.id, modelData.label)
                        popup.close()
                    }
                }
            }
        }
    }
}
