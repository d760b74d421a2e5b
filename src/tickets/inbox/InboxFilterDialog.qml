// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The inbox's "Filters" dialog. It edits the view model's draft; "Apply"
// and "Clear" hand it back to the inbox.
B.Dialog {
    id: dialog

    required property TicketInboxViewModel inbox
    readonly property InboxFilterDialogModel draft: inbox.dialog

    modal: true
    visible: inbox.dialogOpen
    onRejected: inbox.closeDialog()
    anchors.centerIn: B.Overlay.overlay
    width: Math.min(560, parent ? parent.width - 2 * Theme.spacingXl : 560)
    height: Math.min(720, parent ? parent.height - 2 * Theme.spacingXl : 720)
    padding: Theme.spacingL
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Filters")

    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
    }

    header: ColumnLayout {
        spacing: 2
        OLabel {
            Layout.topMargin: Theme.spacingL
            Layout.leftMargin: Theme.spacingL
            text: qsTr("Filters")
            font.pixelSize: Theme.fontSizeTitle
            font.bold: true
        }
        OLabel {
            Layout.leftMargin: Theme.spacingL
            text: qsTr("Filter tickets by SLA, custom fields, and breach status.")
            color: Theme.textMuted
        }
    }

    component SearchBox: B.TextField {
        Layout.fillWidth: true
        Accessible.name: placeholderText
        color: Theme.text
        background: Rectangle {
            radius: Theme.radius
            color: Theme.background
            border.color: parent.activeFocus ? Theme.focusRing : Theme.border
        }
    }
    component Section: OLabel {
        Layout.topMargin: Theme.spacingM
        font.bold: true
    }
    component Choice: B.ItemDelegate {
        id: choice
        Layout.fillWidth: true
        height: 30
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.name: text
        Accessible.onPressAction: clicked()
        contentItem: RowLayout {
            OLabel {
                text: choice.checked ? "✓" : ""
                color: Theme.accent
                Layout.preferredWidth: 16
            }
            OLabel {
                Layout.fillWidth: true
                text: choice.text
                elide: Text.ElideRight
            }
        }
    }

    contentItem: B.ScrollView {
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingXs

            Section { text: qsTr("Ticket Status") }
            SearchBox {
                placeholderText: qsTr("Search status…")
                text: dialog.draft.statusSearch
                onTextEdited: dialog.draft.statusSearch = text
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingXs
                Repeater {
                    model: dialog.draft.chosenStatuses
                    B.Button {
                        required property var modelData
                        text: modelData.name + "  ×"
                        Accessible.name: qsTr("Remove %1").arg(modelData.name)
                        Accessible.onPressAction: clicked()
                        onClicked: dialog.draft.toggleStatus(modelData.id)
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: dialog.draft.statuses
                    Choice {
                        required property var modelData
                        text: modelData.name
                        checked: modelData.checked
                        onClicked: dialog.draft.toggleStatus(modelData.id)
                    }
                }
                OLabel {
                    visible: dialog.draft.statuses.length === 0
                    text: qsTr("No statuses found")
                    color: Theme.textMuted
                }
            }

            Section { text: qsTr("SLA Policy") }
            SearchBox {
                placeholderText: qsTr("Search policy…")
                text: dialog.draft.policySearch
                onTextEdited: dialog.draft.policySearch = text
            }
            Repeater {
                model: dialog.draft.policies
                Choice {
                    required property var modelData
                    text: modelData.name
                    checked: modelData.id === dialog.draft.policyId
                    onClicked: dialog.draft.policyId = modelData.id
                }
            }

            Section { text: qsTr("Assignee") }
            SearchBox {
                placeholderText: qsTr("Search assignee…")
                text: dialog.draft.agentSearch
                onTextEdited: dialog.draft.agentSearch = text
            }
            Repeater {
                model: dialog.draft.agents
                Choice {
                    required property var modelData
                    text: modelData.name
                    checked: modelData.id === dialog.draft.agentId
                    onClicked: dialog.draft.agentId = modelData.id
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Section {
                    text: qsTr("Custom fields")
                    Layout.fillWidth: true
                }
                OButton {
                    text: qsTr("Add")
                    onClicked: dialog.draft.addRow()
                }
            }
            SearchBox {
                placeholderText: qsTr("Search fields…")
                text: dialog.draft.fieldSearch
                onTextEdited: dialog.draft.fieldSearch = text
            }
            Repeater {
                model: dialog.draft.rows
                RowLayout {
                    id: fieldRow
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    B.ComboBox {
                        Layout.preferredWidth: 180
                        Accessible.name: qsTr("Field %1").arg(fieldRow.index + 1)
                        model: [{ id: "", name: qsTr("None") }].concat(dialog.draft.fields)
                        textRole: "name"
                        valueRole: "id"
                        displayText: fieldRow.modelData.fieldLabel
                        onActivated: dialog.draft.setRowField(fieldRow.index, currentValue)
                    }
                    B.ComboBox {
                        Layout.fillWidth: true
                        visible: fieldRow.modelData.kind === "choice" || fieldRow.modelData.kind === "checkbox"
                        enabled: fieldRow.modelData.fieldId.length > 0
                        Accessible.name: qsTr("Value %1").arg(fieldRow.index + 1)
                        model: fieldRow.modelData.kind === "checkbox"
                            ? [{ value: "", label: qsTr("Any") }, { value: "true", label: qsTr("True") }, { value: "false", label: qsTr("False") }]
                            : [{ value: "", label: qsTr("Any") }].concat(fieldRow.modelData.options)
                        textRole: "label"
                        valueRole: "value"
                        displayText: fieldRow.modelData.value.length > 0 ? fieldRow.modelData.value : qsTr("Select value")
                        onActivated: dialog.draft.setRowValue(fieldRow.index, currentValue)
                    }
                    SearchBox {
                        visible: !(fieldRow.modelData.kind === "choice" || fieldRow.modelData.kind === "checkbox")
                        enabled: fieldRow.modelData.fieldId.length > 0
                        placeholderText: fieldRow.modelData.kind === "date" ? "YYYY-MM-DD"
                            : fieldRow.modelData.kind === "datetime" ? "YYYY-MM-DD HH:MM" : qsTr("Value contains…")
                        Accessible.name: qsTr("Value %1").arg(fieldRow.index + 1)
                        text: fieldRow.modelData.value
                        onTextEdited: dialog.draft.setRowValue(fieldRow.index, text)
                    }
                    B.ToolButton {
                        text: "×"
                        enabled: dialog.draft.rows.length > 1
                        Accessible.name: qsTr("Remove field %1").arg(fieldRow.index + 1)
                        Accessible.onPressAction: clicked()
                        onClicked: dialog.draft.removeRow(fieldRow.index)
                    }
                }
            }

            B.CheckBox {
                Layout.topMargin: Theme.spacingM
                text: qsTr("My SLA breaches")
                checked: dialog.draft.mySlaBreaches
                onToggled: dialog.draft.mySlaBreaches = checked
                Accessible.name: text
                Accessible.onPressAction: { toggle(); toggled() }
            }
            OLabel {
                text: qsTr("Only tickets where you are a participant and SLA is breached.")
                color: Theme.textMuted
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        OButton {
            text: qsTr("Clear")
            onClicked: dialog.inbox.clearAdvanced()
        }
        OButton {
            Layout.rightMargin: Theme.spacingL
            Layout.bottomMargin: Theme.spacingL
            text: qsTr("Apply")
            primary: true
            onClicked: dialog.inbox.applyDialog()
        }
    }
}
