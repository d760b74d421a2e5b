// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// "Edit ticket": title, description, priority, status, assignee, customer and the
// ticket's custom fields, opened and sent by the detail view model.
B.Dialog {
    id: editDialog

    required property TicketDetailViewModel viewModel

    modal: true
    visible: editDialog.viewModel.editOpen
    title: "Edit ticket"
    width: Math.min((editDialog.parent ? editDialog.parent.width : 600) - 40, 560)
    closePolicy: B.Popup.CloseOnEscape
    onRejected: editDialog.viewModel.closeEdit()
    property var form: ({})
    onVisibleChanged: if (visible) {
        const i = editDialog.viewModel.editInitial
        form = Object.assign({}, i)
        editTitle.text = i.title
        editDescription.text = i.description
        editPriority.currentIndex = i.priority
        editStatus.currentIndex = Math.max(0, editDialog.viewModel.statuses.findIndex(s => s.id === i.statusId))
    }
    contentItem: B.ScrollView {
        implicitHeight: Math.min(editColumn.implicitHeight, (editDialog.parent ? editDialog.parent.height : 600) - 200)
        ColumnLayout {
            id: editColumn
            width: editDialog.availableWidth
            spacing: Theme.spacingXs
            OLabel { text: editDialog.viewModel.editInitial.number || ""; color: Theme.textMuted }
            OLabel { text: "Title" }
            B.TextField { id: editTitle; Layout.fillWidth: true; placeholderText: "Ticket title"; Accessible.name: "Title" }
            OLabel { text: "Description" }
            B.TextArea {
                id: editDescription
                Layout.fillWidth: true
                Layout.preferredHeight: 4 * font.pixelSize * 1.6
                placeholderText: "Describe the issue…"
                Accessible.name: "Description"
            }
            OLabel { text: "Priority" }
            B.ComboBox { id: editPriority; Layout.fillWidth: true; model: ["Low", "Medium", "High", "Urgent"]; Accessible.name: "Priority" }
            OLabel { text: "Status" }
            B.ComboBox {
                id: editStatus
                Layout.fillWidth: true
                // An open linked bug holds the status.
                enabled: !editDialog.viewModel.bugLocked
                Accessible.name: "Status"
                Accessible.description: editDialog.viewModel.bugLocked ? editDialog.viewModel.bugTitle : ""
                model: editDialog.viewModel.statuses
                textRole: "name"
                delegate: B.ItemDelegate {
                    required property var modelData
                    required property int index
                    width: editStatus.width
                    text: modelData.name + (modelData.locked ? " (locked)" : "")
                    enabled: !modelData.locked
                    Accessible.name: text
                }
            }
            OLabel {
                visible: editDialog.viewModel.bugLocked
                Layout.fillWidth: true
                text: editDialog.viewModel.bugTitle
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.textMuted
            }
            OLabel { text: "Assigned to" }
            B.ComboBox {
                id: editAssignee
                Layout.fillWidth: true
                Accessible.name: "Assigned to"
                model: [{ id: "", name: "Unassigned" }].concat(editDialog.viewModel.agents)
                textRole: "name"
                valueRole: "id"
                displayText: editDialog.form.assigneeId === "" ? "Unassigned"
                    : (currentIndex > 0 ? currentText : (editDialog.form.assigneeName || "Selected"))
                onActivated: { editDialog.form.assigneeId = currentValue; editDialog.formChanged() }
            }
            Repeater {
                // Customer (a customer organisation) and contact (a person), searched
                // through the contacts' picker when the application offers one.
                model: [
                    { key: "customer", type: 1, label: "Customer", placeholder: "Select customer", search: "Search customer…" },
                    { key: "contact", type: 0, label: "Contact", placeholder: "Select contact", search: "Search contact…" }
                ]
                ColumnLayout {
                    id: choice
                    required property var modelData
                    readonly property string idKey: modelData.key + "Id"
                    readonly property string nameKey: modelData.key + "Name"
                    Layout.fillWidth: true
                    spacing: Theme.spacingXs
                    OLabel { text: choice.modelData.label; visible: !pickerLoader.item }
                    RowLayout {
                        Layout.fillWidth: true
                        Loader {
                            id: pickerLoader
                            Layout.fillWidth: true
                            property QtObject picker: null
                            function showCurrent() {
                                if (picker) picker.select(editDialog.form[choice.idKey] || "", editDialog.form[choice.nameKey] || "")
                            }
                            Component.onCompleted: {
                                if (editDialog.viewModel.contactPickerInput.toString() === "") return
                                picker = editDialog.viewModel.contactPicker(pickerLoader, choice.modelData.type)
                                if (!picker) return
                                showCurrent()
                                setSource(editDialog.viewModel.contactPickerInput, {
                                    picker: picker, label: choice.modelData.label,
                                    placeholderText: choice.modelData.placeholder,
                                    searchPlaceholder: choice.modelData.search
                                })
                            }
                            Connections {
                                target: editDialog
                                function onVisibleChanged() { if (editDialog.visible) pickerLoader.showCurrent() }
                            }
                            Connections {
                                target: pickerLoader.item
                                ignoreUnknownSignals: true
                                function onChosen(id, label) {
                                    editDialog.form[choice.idKey] = id
                                    editDialog.form[choice.nameKey] = label
                                    editDialog.formChanged()
                                }
                            }
                        }
                        OLabel {
                            visible: !pickerLoader.item
                            Layout.fillWidth: true
                            text: editDialog.form[choice.idKey] ? (editDialog.form[choice.nameKey] || editDialog.form[choice.idKey]) : choice.modelData.placeholder
                        }
                        OButton {
                            Layout.alignment: Qt.AlignBottom
                            text: "Clear " + choice.modelData.key
                            enabled: !!editDialog.form[choice.idKey]
                            onClicked: {
                                editDialog.form[choice.idKey] = ""
                                editDialog.form[choice.nameKey] = ""
                                editDialog.formChanged()
                                if (pickerLoader.picker) pickerLoader.picker.clearSelection()
                            }
                        }
                    }
                }
            }
            OLabel { text: "Fields"; visible: editDialog.viewModel.editFieldsLoading || editDialog.viewModel.editFields.length > 0 }
            OLabel { visible: editDialog.viewModel.editFieldsLoading; text: "Loading fields…" }
            Repeater {
                model: editDialog.viewModel.editFieldsLoading ? [] : editDialog.viewModel.editFields
                Loader {
                    id: fieldInput
                    required property var modelData
                    Layout.fillWidth: true
                    // The custom-field feature's shared input, else a plain text box.
                    Component.onCompleted: {
                        const d = modelData
                        if (editDialog.viewModel.fieldInput.toString() !== "")
                            setSource(editDialog.viewModel.fieldInput, {
                                label: d.label, fieldType: d.fieldType || "text", required: !!d.isRequired,
                                placeholder: d.placeholder || "", tooltip: d.tooltip || "",
                                options: d.options || [], value: d.value || ""
                            })
                        else
                            sourceComponent = plainField
                    }
                    Connections {
                        target: fieldInput.item
                        ignoreUnknownSignals: true
                        // The input reads its own value back (a multi-select adds to it).
                        function onEdited(value) {
                            fieldInput.item.value = value
                            editDialog.viewModel.setEditFieldValue(fieldInput.modelData.id, value)
                        }
                    }
                    Component {
                        id: plainField
                        ColumnLayout {
                            OLabel {
                                textFormat: Text.StyledText
                                text: fieldInput.modelData.label.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                                    + (fieldInput.modelData.isRequired ? " <font color='red'>*</font>" : "")
                            }
                            B.TextField {
                                Layout.fillWidth: true
                                text: fieldInput.modelData.value
                                placeholderText: fieldInput.modelData.placeholder || ""
                                Accessible.name: fieldInput.modelData.label
                                onTextEdited: editDialog.viewModel.setEditFieldValue(fieldInput.modelData.id, text)
                            }
                        }
                    }
                }
            }
            OLabel {
                visible: editDialog.viewModel.editError !== ""
                text: editDialog.viewModel.editError
                color: Theme.danger
                Accessible.role: Accessible.AlertMessage
            }
        }
    }
    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        OButton { text: "Cancel"; enabled: !editDialog.viewModel.editSaving; onClicked: editDialog.viewModel.closeEdit() }
        OButton {
            text: editDialog.viewModel.editSaving ? "Saving…" : "Save"
            primary: true
            enabled: !editDialog.viewModel.editSaving
            onClicked: {
                const s = editDialog.viewModel.statuses[editStatus.currentIndex]
                editDialog.viewModel.saveEdit({
                    title: editTitle.text, description: editDescription.text,
                    priority: editPriority.currentIndex, statusId: s ? s.id : "",
                    assigneeId: editDialog.form.assigneeId || "", customerId: editDialog.form.customerId || "",
                    contactId: editDialog.form.contactId || ""
                })
            }
        }
    }
}
