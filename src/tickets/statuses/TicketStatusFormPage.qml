// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// One ticket status on a page of its own: create (`.../ticket-status/new`)
// or edit (`.../ticket-status/<id>`).
Rectangle {
    id: page

    required property TicketStatusFormViewModel viewModel
    color: Theme.background

    Connections {
        target: page.viewModel
        function onChanged() {
            if (nameField.text !== page.viewModel.name) nameField.text = page.viewModel.name
            categorySelect.currentIndex = categorySelect.indexOfValue(page.viewModel.systemStatus)
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.spacingXl
        width: Math.min(520, parent.width - 2 * Theme.spacingXl)
        spacing: Theme.spacingM

        RowLayout {
            Layout.fillWidth: true
            OLabel {
                Layout.fillWidth: true
                text: "Ticket Status"
                font.pixelSize: Theme.fontSizeTitle
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            OButton {
                visible: page.viewModel.editing
                text: "✕"
                accessibleName: "Close"
                onClicked: page.viewModel.close()
            }
        }
        OTextField {
            id: nameField
            Layout.fillWidth: true
            label: "Name"
            placeholderText: "Enter name"
            onTextChanged: page.viewModel.name = text
        }
        OSelect {
            id: categorySelect
            Layout.fillWidth: true
            label: "Status"
            placeholderText: "Select status"
            model: page.viewModel.categories
            textRole: "text"
            valueRole: "value"
            onActivated: page.viewModel.systemStatus = currentValue
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacingS
            OButton { text: "Cancel"; onClicked: page.viewModel.cancel() }
            OButton {
                text: page.viewModel.saveText
                accessibleName: "Save"
                primary: true
                enabled: !page.viewModel.saving
                onClicked: page.viewModel.save()
            }
        }
    }
}
