// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// The custom field definitions of one entity type, with the dialog that adds
// or edits one. All state and rules are the view model's.
Item {
    id: editor

    required property CustomFieldEditorViewModel viewModel

    implicitHeight: card.implicitHeight

    Rectangle {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: column.implicitHeight + 2 * Theme.spacingL
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Theme.spacingL
            spacing: Theme.spacingM

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10000
                    spacing: 2
                    Text {
                        text: "Custom Fields"
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.pixelSize: Theme.fontSizeTitle
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        text: editor.viewModel.subtitle
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeBody
                    }
                }
                OButton {
                    text: "Add Field"
                    primary: true
                    onClicked: editor.viewModel.openCreate()
                }
            }

            Text {
                Layout.fillWidth: true
                visible: editor.viewModel.loadError.length > 0
                text: editor.viewModel.loadError
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.danger
            }
            Text {
                visible: editor.viewModel.loading && editor.viewModel.fields.length === 0
                text: "Loading..."
                textFormat: Text.PlainText
                color: Theme.textMuted
            }
            Text {
                visible: !editor.viewModel.loading && editor.viewModel.fields.length === 0
                    && editor.viewModel.loadError.length === 0
                text: "No custom fields yet. Click \"Add Field\" to create one."
                textFormat: Text.PlainText
                color: Theme.textMuted
            }

            Repeater {
                model: editor.viewModel.fields
                Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    implicitHeight: rowLayout.implicitHeight + 2 * Theme.spacingS
                    radius: Theme.radius
                    color: Theme.surfaceMuted

                    RowLayout {
                        id: rowLayout
                        anchors.fill: parent
                        anchors.margins: Theme.spacingS
                        spacing: Theme.spacingM
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10000
                            spacing: 2
                            Text {
                                text: row.modelData.label
                                textFormat: Text.PlainText
                                color: Theme.text
                                font.bold: true
                            }
                            Text {
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                color: Theme.textMuted
                                font.pixelSize: Theme.fontSizeSmall
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: false
                            implicitWidth: badge.implicitWidth + 2 * Theme.spacingS
                            implicitHeight: badge.implicitHeight + Theme.spacingXs
                            radius: height / 2
                            color: Theme.surface
                            border.color: Theme.border
                            Text {
                                id: badge
                                anchors.centerIn: parent
                                text: row.modelData.fieldType
                                textFormat: Text.PlainText
                                color: Theme.textMuted
                                font.pixelSize: Theme.fontSizeSmall
                            }
                        }
                        Repeater {
                            model: row.modelData.dots
                            Rectangle {
                                required property var modelData
                                implicitWidth: 12
                                implicitHeight: 12
                                radius: 6
                                color: modelData.color
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label
                                HoverHandler { id: dotHover }
                                B.ToolTip.visible: dotHover.hovered
                                B.ToolTip.text: modelData.label
                            }
                        }
                        Text {
                            visible: row.modelData.more.length > 0
                            text: row.modelData.more
                            textFormat: Text.PlainText
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                        }
                        B.Switch {
                            checked: row.modelData.active
                            Accessible.name: "Active " + row.modelData.label
                            Accessible.onPressAction: editor.viewModel.toggle(row.index)
                            Accessible.onToggleAction: editor.viewModel.toggle(row.index)
                            onToggled: editor.viewModel.toggle(row.index)
                        }
                        OButton {
                            text: "Edit"
                            Accessible.name: "Edit " + row.modelData.label
                            onClicked: editor.viewModel.openEdit(row.index)
                        }
                        OButton {
                            text: "Delete"
                            Accessible.name: "Delete " + row.modelData.label
                            onClicked: editor.viewModel.remove(row.index)
                        }
                    }
                }
            }
        }
    }

    B.Dialog {
        id: dialog
        x: (editor.width - width) / 2
        y: Math.max(0, (Math.min(editor.height, 700) - height) / 2)
        width: Math.min(480, editor.width - 2 * Theme.spacingXl)
        modal: true
        visible: editor.viewModel.dialogOpen
        title: editor.viewModel.editing ? "Edit Field" : "Add Field"
        closePolicy: B.Popup.CloseOnEscape
        onRejected: editor.viewModel.closeDialog()

        contentItem: ColumnLayout {
            spacing: Theme.spacingS

            Text { text: "Name"; textFormat: Text.PlainText; color: Theme.text }
            B.TextField {
                Layout.fillWidth: true
                placeholderText: "field_name"
                text: editor.viewModel.name
                Accessible.name: "Name"
                onTextEdited: editor.viewModel.name = text
            }
            Text { text: "Label"; textFormat: Text.PlainText; color: Theme.text }
            B.TextField {
                Layout.fillWidth: true
                placeholderText: "Display Label"
                text: editor.viewModel.label
                Accessible.name: "Label"
                onTextEdited: editor.viewModel.label = text
            }
            Text { text: "Field Type"; textFormat: Text.PlainText; color: Theme.text }
            B.ComboBox {
                id: typeBox
                Layout.fillWidth: true
                model: editor.viewModel.fieldTypeLabels
                currentIndex: editor.viewModel.fieldTypes.indexOf(editor.viewModel.fieldType)
                displayText: currentIndex < 0 ? "Select type" : currentText
                Accessible.name: "Field Type"
                Accessible.description: displayText
                Accessible.onPressAction: popup.open()
                onActivated: (i) => editor.viewModel.fieldType = editor.viewModel.fieldTypes[i]
                delegate: B.ItemDelegate {
                    required property var modelData
                    required property int index
                    width: typeBox.width
                    text: modelData
                    Accessible.name: modelData
                    Accessible.onPressAction: { typeBox.activated(index); typeBox.popup.close() }
                }
            }
            Text { text: "Placeholder"; textFormat: Text.PlainText; color: Theme.text }
            B.TextField {
                Layout.fillWidth: true
                placeholderText: "Optional"
                text: editor.viewModel.placeholder
                Accessible.name: "Placeholder"
                onTextEdited: editor.viewModel.placeholder = text
            }
            B.CheckBox {
                text: "Required"
                checked: editor.viewModel.required
                Accessible.name: text
                Accessible.onPressAction: editor.viewModel.required = !editor.viewModel.required
                Accessible.onToggleAction: editor.viewModel.required = !editor.viewModel.required
                onToggled: editor.viewModel.required = checked
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: editor.viewModel.hasOptions
                spacing: Theme.spacingS
                Text { text: "Options"; textFormat: Text.PlainText; color: Theme.text }
                RowLayout {
                    Layout.fillWidth: true
                    B.TextField {
                        Layout.fillWidth: true
                        placeholderText: "Option label"
                        text: editor.viewModel.optionLabel
                        Accessible.name: "Option label"
                        onTextEdited: editor.viewModel.optionLabel = text
                        onAccepted: editor.viewModel.addOption()
                    }
                    B.TextField {
                        implicitWidth: 88
                        text: editor.viewModel.optionColor
                        Accessible.name: "Pick option color"
                        B.ToolTip.visible: hovered
                        B.ToolTip.text: "Pick option color"
                        validator: RegularExpressionValidator { regularExpression: /^#[0-9a-fA-F]{0,8}$/ }
                        onTextEdited: editor.viewModel.optionColor = text
                        leftPadding: 28
                        Rectangle {
                            x: 6
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            radius: 3
                            color: editor.viewModel.optionColor
                            border.color: Theme.border
                        }
                    }
                    OButton {
                        text: "Add"
                        onClicked: editor.viewModel.addOption()
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXs
                    Repeater {
                        model: editor.viewModel.options
                        Rectangle {
                            required property var modelData
                            required property int index
                            implicitWidth: chip.implicitWidth + Theme.spacingS
                            implicitHeight: chip.implicitHeight + Theme.spacingXs
                            radius: height / 2
                            color: Theme.surfaceMuted
                            border.color: modelData.color.length > 0 ? modelData.color : Theme.border
                            RowLayout {
                                id: chip
                                anchors.centerIn: parent
                                spacing: Theme.spacingXs
                                Rectangle {
                                    width: 10; height: 10; radius: 5
                                    color: modelData.color.length > 0 ? modelData.color : "transparent"
                                }
                                Text {
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    color: Theme.text
                                }
                                B.ToolButton {
                                    text: "×"
                                    Accessible.name: "Remove " + modelData.label
                                    Accessible.onPressAction: editor.viewModel.removeOption(index)
                                    onClicked: editor.viewModel.removeOption(index)
                                }
                            }
                        }
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                visible: editor.viewModel.dialogError.length > 0
                text: editor.viewModel.dialogError
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.danger
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                OButton {
                    text: "Cancel"
                    onClicked: editor.viewModel.closeDialog()
                }
                OButton {
                    text: editor.viewModel.editing ? "Update" : "Create"
                    primary: true
                    enabled: !editor.viewModel.saving
                    onClicked: editor.viewModel.save()
                }
            }
        }
    }
}
