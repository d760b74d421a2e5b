// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// "Ticket Status" (`/<nick>/ticket-status`): the organisation's statuses
// with their category, and the create and edit dialog.
Item {
    id: page

    required property TicketStatusViewModel viewModel
    readonly property bool narrow: width < 720
    readonly property var columns: [
        { title: "Name", width: 0 }, { title: "Order", width: 90 },
        { title: "Status", width: 200 }, { title: "Actions", width: 170 }]

    OListPage {
        id: list
        anchors.fill: parent
        model: page.viewModel.statuses
        title: "Ticket Status"
        countText: page.viewModel.totalText
        searchPlaceholder: "Search ticket status..."
        newText: "Create Status"
        onNewClicked: page.viewModel.openCreate()
        placeholderCount: model.loading ? 5 : 0
        emptyTitle: "No Ticket Statuses Yet"
        emptyText: "Add ticket statuses to control how tickets progress through your workflow."
        emptyActionText: "Create Ticket Status"
        onEmptyActionClicked: page.viewModel.openCreate()
        pagerAlways: true
        columnHeader: page.narrow ? null : header
        actions: OButton {
            visible: list.isEmpty
            text: "Learn More"
            onClicked: page.viewModel.learnMore()
        }
        delegate: OTableRow {
            id: row
            required property string statusId
            required property string name
            required property int orderNumber
            required property string statusName
            required property string chipColor
            required property string initial
            required property int rowIndex
            width: ListView.view ? ListView.view.width : 0
            pressable: false
            columns: page.narrow ? [{ width: 0 }, { width: 170 }] : page.columns
            accessibleName: name

            RowLayout {
                spacing: Theme.spacingS
                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: 14
                    color: row.chipColor
                    Text {
                        anchors.centerIn: parent
                        text: row.initial
                        textFormat: Text.PlainText
                        color: "white"
                        font.bold: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    OLabel { Layout.fillWidth: true; text: row.name; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                    OLabel {
                        visible: page.narrow
                        text: row.statusName + " · Order " + row.orderNumber
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
            }
            OLabel { visible: !page.narrow; text: String(row.orderNumber) }
            Item {
                visible: !page.narrow
                implicitHeight: chip.implicitHeight
                OChip { id: chip; text: row.statusName; tint: row.chipColor }
            }
            RowLayout {
                spacing: Theme.spacingS
                OButton {
                    text: "Edit"
                    accessibleName: "Edit " + row.name
                    onClicked: page.viewModel.openEdit(row.rowIndex)
                }
                OButton {
                    text: "Delete"
                    danger: true
                    accessibleName: "Delete " + row.name
                    onClicked: page.viewModel.remove(row.rowIndex)
                }
            }
        }
    }

    Component {
        id: header
        OTableHeader { columns: page.columns }
    }

    ODialog {
        id: dialog
        title: page.viewModel.dialogTitle
        acceptText: "Save Changes"
        busy: page.viewModel.saving
        acceptEnabled: !page.viewModel.saving
        closeOnAccept: false
        onAcceptRequested: page.viewModel.save()
        onClosed: page.viewModel.closeDialog()

        Connections {
            target: page.viewModel
            function onDialogChanged() {
                if (page.viewModel.dialogOpen && !dialog.visible) {
                    nameField.text = page.viewModel.name
                    orderField.text = page.viewModel.orderNumber
                    categorySelect.currentIndex = categorySelect.indexOfValue(page.viewModel.systemStatus)
                    dialog.open()
                } else if (!page.viewModel.dialogOpen && dialog.visible) {
                    dialog.close()
                }
            }
        }

        ColumnLayout {
            width: parent ? parent.width : 400
            spacing: Theme.spacingM
            OLabel {
                Layout.fillWidth: true
                text: page.viewModel.dialogDescription
                color: Theme.textMuted
            }
            OTextField {
                id: nameField
                Layout.fillWidth: true
                label: "Name"
                placeholderText: "e.g. In Review"
                onTextChanged: page.viewModel.name = text
            }
            OTextField {
                id: orderField
                Layout.fillWidth: true
                label: "Order Number"
                placeholderText: "e.g. 1"
                inputMethodHints: Qt.ImhDigitsOnly
                onTextChanged: page.viewModel.orderNumber = text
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
        }
    }
}
