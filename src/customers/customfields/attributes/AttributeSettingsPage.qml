// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// /<nick>/settings/attribute: one page of attributes and the dialog that
// creates or edits one.
Item {
    id: page

    required property AttributeListViewModel viewModel

    // A picker over \a names with a placeholder; `chosen` is an index into names.
    component Picker: B.ComboBox {
        id: picker
        property string placeholder
        property string accessibleName
        property int chosen: -1
        currentIndex: chosen
        displayText: chosen < 0 ? placeholder : currentText
        Accessible.name: accessibleName
        Accessible.description: displayText
        Accessible.onPressAction: popup.open()
        // Spelt out: Qt 6.4 does not wrap a delegate in a Component inside an inline component.
        delegate: Component {
            B.ItemDelegate {
                required property var modelData
                required property int index
                width: picker.width
                text: modelData
                highlighted: picker.highlightedIndex === index
                Accessible.name: modelData
                Accessible.onPressAction: { picker.activated(index); picker.popup.close() }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXl
        spacing: Theme.spacingM

        Text {
            text: "Attributes"
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSizeHeadline
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            B.TextField {
                Layout.preferredWidth: 260
                placeholderText: "Search attributes..."
                text: page.viewModel.search
                Accessible.name: "Search attributes..."
                onTextEdited: page.viewModel.search = text
                onAccepted: page.viewModel.submitSearch()
            }
            Picker {
                Layout.preferredWidth: 180
                model: page.viewModel.filterNames
                placeholder: "Select type"
                accessibleName: "Type filter"
                chosen: page.viewModel.typeFilter + 1
                onActivated: (i) => page.viewModel.typeFilter = i - 1
            }
            Item { Layout.fillWidth: true }
            Text {
                text: page.viewModel.totalText
                textFormat: Text.PlainText
                color: Theme.textMuted
            }
            OButton {
                text: "Create"
                primary: true
                onClicked: page.viewModel.openCreate()
            }
        }

        Text {
            Layout.fillWidth: true
            visible: page.viewModel.error.length > 0
            text: page.viewModel.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.danger
        }

        // The table: header, rows, footer.
        GridLayout {
            id: header
            Layout.fillWidth: true
            columns: 7
            columnSpacing: Theme.spacingS
            Repeater {
                model: ["Name", "Type", "Entry Type", "Status", "Created By", "Created", "Actions"]
                Text {
                    required property string modelData
                    // The same cells as a row's: six growing columns and a fixed one for
                    // the actions, so that the header stands above its values.
                    Layout.fillWidth: modelData !== "Actions"
                    Layout.preferredWidth: modelData === "Actions" ? 160 : 100
                    text: modelData
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    font.bold: true
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: modelData
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }

        Text {
            visible: page.viewModel.loading
            text: "Loading attributes…"
            textFormat: Text.PlainText
            color: Theme.textMuted
        }
        Text {
            visible: !page.viewModel.loading && page.viewModel.rows.length === 0
            text: "No attributes found."
            textFormat: Text.PlainText
            color: Theme.textMuted
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.viewModel.rows
            spacing: 2
            delegate: GridLayout {
                id: row
                required property var modelData
                required property int index
                width: ListView.view.width
                columns: 7
                columnSpacing: Theme.spacingS
                Repeater {
                    model: [row.modelData.name, row.modelData.type, row.modelData.entryType,
                        row.modelData.status, row.modelData.createdBy, row.modelData.created]
                    Text {
                        required property string modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        text: modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text
                    }
                }
                RowLayout {
                    Layout.preferredWidth: 160
                    OButton {
                        text: "Edit"
                        Accessible.name: "Edit " + row.modelData.name
                        onClicked: page.viewModel.openEdit(row.index)
                    }
                    OButton {
                        text: "Delete"
                        Accessible.name: "Delete " + row.modelData.name
                        onClicked: page.viewModel.remove(row.index)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: page.viewModel.pageText
                textFormat: Text.PlainText
                color: Theme.textMuted
            }
            OButton {
                text: "Previous"
                enabled: page.viewModel.canPrevious
                onClicked: page.viewModel.previous()
            }
            OButton {
                text: "Next"
                enabled: page.viewModel.canNext
                onClicked: page.viewModel.next()
            }
        }
    }

    B.Dialog {
        x: (page.width - width) / 2
        y: Math.max(0, (Math.min(page.height, 700) - height) / 2)
        width: Math.min(460, page.width - 2 * Theme.spacingXl)
        modal: true
        visible: page.viewModel.dialogOpen
        title: page.viewModel.dialogTitle
        closePolicy: B.Popup.CloseOnEscape
        onRejected: page.viewModel.closeDialog()

        contentItem: ColumnLayout {
            spacing: Theme.spacingS
            Text {
                Layout.fillWidth: true
                text: "Fill in attribute details and click save when done."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.textMuted
            }
            Text { text: "Name"; textFormat: Text.PlainText; color: Theme.text }
            B.TextField {
                Layout.fillWidth: true
                placeholderText: "Attribute name"
                text: page.viewModel.name
                Accessible.name: "Name"
                onTextEdited: page.viewModel.name = text
            }
            Text { text: "Type"; textFormat: Text.PlainText; color: Theme.text }
            Picker {
                Layout.fillWidth: true
                model: page.viewModel.typeNames
                placeholder: "Select type"
                accessibleName: "Type"
                chosen: page.viewModel.attributeType
                onActivated: (i) => page.viewModel.attributeType = i
            }
            Text { text: "Entry Type"; textFormat: Text.PlainText; color: Theme.text }
            Picker {
                Layout.fillWidth: true
                model: page.viewModel.entryTypeNames
                placeholder: "Select entry type"
                accessibleName: "Entry Type"
                chosen: page.viewModel.entryType
                onActivated: (i) => page.viewModel.entryType = i
            }
            Text { text: "Status"; textFormat: Text.PlainText; color: Theme.text }
            Picker {
                Layout.fillWidth: true
                model: page.viewModel.statusNames
                placeholder: "Select status"
                accessibleName: "Status"
                chosen: page.viewModel.entryStatus
                onActivated: (i) => page.viewModel.entryStatus = i
            }
            Text { text: "Description"; textFormat: Text.PlainText; color: Theme.text }
            B.TextField {
                Layout.fillWidth: true
                placeholderText: "Description"
                text: page.viewModel.description
                Accessible.name: "Description"
                onTextEdited: page.viewModel.description = text
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                OButton {
                    text: "Cancel"
                    onClicked: page.viewModel.closeDialog()
                }
                OButton {
                    text: "Save"
                    primary: true
                    enabled: !page.viewModel.saving
                    onClicked: page.viewModel.save()
                }
            }
        }
    }
}
