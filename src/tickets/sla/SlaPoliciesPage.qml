// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The SLA policies (`/<nick>/sla-policies`): a table (cards when narrow)
// and the create and edit dialog.
Rectangle {
    id: page

    required property SlaPoliciesViewModel viewModel
    readonly property bool narrow: width < 720
    readonly property var columns: [
        { title: "Name", width: 0 }, { title: "Priority", width: 110 },
        { title: "First Response Time", width: 170 }, { title: "Resolution Time", width: 170 },
        { title: "Actions", width: 170 }]
    readonly property var priorities: [
        { value: "0", text: "Low" }, { value: "1", text: "Medium" },
        { value: "2", text: "High" }, { value: "3", text: "Urgent" }]
    readonly property var units: [{ value: "minutes", text: "Minutes" }, { value: "hours", text: "Hours" }]

    color: Theme.background

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXl
        spacing: Theme.spacingM

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            OLabel {
                text: "SLA Policies"
                font.pixelSize: Theme.fontSizeHeadline
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            OLabel { text: page.viewModel.totalText; color: Theme.textMuted }
            Item { Layout.fillWidth: true }
            OButton {
                text: "Create"
                primary: true
                onClicked: page.viewModel.openCreate()
            }
        }
        OTextField {
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            placeholderText: "Search sla policies..."
            text: page.viewModel.search
            onTextChanged: page.viewModel.search = text
        }
        Rectangle {
            Layout.fillWidth: true
            visible: page.viewModel.loadError !== ""
            implicitHeight: errorText.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius
            color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12)
            border.color: Theme.danger
            OLabel {
                id: errorText
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                text: page.viewModel.loadError
                color: Theme.danger
                Accessible.role: Accessible.AlertMessage
            }
        }
        OLoadingIndicator {
            visible: page.viewModel.loading
            Layout.alignment: Qt.AlignHCenter
        }
        OLabel {
            Layout.fillWidth: true
            visible: page.viewModel.empty
            horizontalAlignment: Text.AlignHCenter
            text: "No SLA policies found."
            color: Theme.textMuted
        }
        OTableHeader {
            Layout.fillWidth: true
            visible: !page.narrow && !page.viewModel.empty
            columns: page.columns
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.viewModel.policies
            boundsBehavior: Flickable.StopAtBounds
            B.ScrollBar.vertical: B.ScrollBar { }
            delegate: OTableRow {
                id: row
                required property string policyId
                required property string name
                required property string priorityText
                required property string priorityColor
                required property string responseText
                required property string resolutionText
                required property int index
                width: ListView.view ? ListView.view.width : 0
                pressable: false
                accessibleName: name
                columns: page.narrow ? [{ width: 0 }, { width: 170 }] : page.columns

                ColumnLayout {
                    spacing: 2
                    OLabel { Layout.fillWidth: true; text: row.name; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                    RowLayout {
                        visible: page.narrow
                        spacing: Theme.spacingS
                        OChip { text: row.priorityText; tint: row.priorityColor }
                        OLabel {
                            text: "First Response " + row.responseText + " · Resolution " + row.resolutionText
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                }
                Item {
                    visible: !page.narrow
                    implicitHeight: chip.implicitHeight
                    OChip { id: chip; text: row.priorityText; tint: row.priorityColor }
                }
                OLabel { visible: !page.narrow; text: row.responseText }
                OLabel { visible: !page.narrow; text: row.resolutionText }
                RowLayout {
                    spacing: Theme.spacingS
                    OButton {
                        text: "Edit"
                        accessibleName: "Edit " + row.name
                        onClicked: page.viewModel.openEdit(row.index)
                    }
                    OButton {
                        text: "Delete"
                        danger: true
                        accessibleName: "Delete " + row.name
                        onClicked: page.viewModel.remove(row.index)
                    }
                }
            }
        }
    }

    ODialog {
        id: dialog
        title: page.viewModel.dialogTitle
        acceptText: page.viewModel.saveText
        busy: page.viewModel.saving
        acceptEnabled: !page.viewModel.saving
        closeOnAccept: false
        onAcceptRequested: page.viewModel.save()
        onClosed: page.viewModel.closeDialog()

        function fill() {
            const vm = page.viewModel
            nameField.text = vm.name
            prioritySelect.currentIndex = prioritySelect.indexOfValue(vm.priority)
            responseField.text = vm.responseValue
            responseUnit.currentIndex = responseUnit.indexOfValue(vm.responseUnit)
            resolutionField.text = vm.resolutionValue
            resolutionUnit.currentIndex = resolutionUnit.indexOfValue(vm.resolutionUnit)
            warnField.text = vm.warnBefore
            businessHours.checked = vm.businessHoursOnly
        }

        Connections {
            target: page.viewModel
            function onDialogChanged() {
                if (page.viewModel.dialogOpen && !dialog.visible) {
                    dialog.fill()
                    dialog.open()
                } else if (!page.viewModel.dialogOpen && dialog.visible) {
                    dialog.close()
                }
            }
        }

        ColumnLayout {
            width: parent ? parent.width : 400
            spacing: Theme.spacingM
            OTextField {
                id: nameField
                Layout.fillWidth: true
                label: "Name"
                placeholderText: "Enter policy name"
                onTextChanged: page.viewModel.name = text
            }
            OSelect {
                id: prioritySelect
                Layout.fillWidth: true
                label: "Priority"
                placeholderText: "Select priority"
                model: page.priorities
                textRole: "text"
                valueRole: "value"
                onActivated: page.viewModel.priority = currentValue
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                OTextField {
                    id: responseField
                    Layout.fillWidth: true
                    label: "First Response Time"
                    placeholderText: "Time"
                    onTextChanged: page.viewModel.responseValue = text
                }
                OSelect {
                    id: responseUnit
                    Layout.preferredWidth: 140
                    Layout.alignment: Qt.AlignBottom
                    accessibleName: "First Response Time unit"
                    model: page.units
                    textRole: "text"
                    valueRole: "value"
                    onActivated: page.viewModel.responseUnit = currentValue
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                OTextField {
                    id: resolutionField
                    Layout.fillWidth: true
                    label: "Resolution Time"
                    placeholderText: "Time"
                    onTextChanged: page.viewModel.resolutionValue = text
                }
                OSelect {
                    id: resolutionUnit
                    Layout.preferredWidth: 140
                    Layout.alignment: Qt.AlignBottom
                    accessibleName: "Resolution Time unit"
                    model: page.units
                    textRole: "text"
                    valueRole: "value"
                    onActivated: page.viewModel.resolutionUnit = currentValue
                }
            }
            OTextField {
                id: warnField
                Layout.fillWidth: true
                label: "Warn before breach"
                placeholderText: "60"
                onTextChanged: page.viewModel.warnBefore = text
            }
            OLabel {
                Layout.fillWidth: true
                text: "minutes before a response or resolution clock runs out, the assigned agent and participants are notified."
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
            OSwitch {
                id: businessHours
                text: "Only in business hours"
                onToggled: page.viewModel.businessHoursOnly = checked
            }
        }
    }
}
