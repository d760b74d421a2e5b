// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Team
import Ombrel.Ui

// The agents screen (`/<nick>/agents`), inside PermissionGuard with `agent`.
Item {
    id: page

    required property AgentsViewModel viewModel
    readonly property bool narrow: width < 720
    // The initial badges' six tints; the view model picks one per e-mail.
    readonly property var tints: ["#2f6fed", "#1f9d62", "#b7791f", "#d23c3c", "#7c4dcc", "#0f8b8d"]
    readonly property var columns: [
        { title: "Email", width: 0 }, { title: "Role", width: 200 },
        { title: "Type", width: 110 }, { title: "Actions", width: 170 }]
    readonly property var typeChoices: [{ value: "2", text: "Agent" }, { value: "1", text: "Watcher" }]

    component Badge: Rectangle {
        property string initial
        property int tint
        implicitWidth: 32
        implicitHeight: 32
        radius: 16
        color: Qt.rgba(0, 0, 0, 0)
        border.color: page.tints[tint]
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: page.tints[parent.tint]
            opacity: 0.15
        }
        Text {
            anchors.centerIn: parent
            text: parent.initial
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.fontSizeBody
            color: page.tints[parent.tint]
        }
    }

    OListPage {
        id: list
        anchors.fill: parent
        loadOnStart: false
        model: page.viewModel.agents
        title: "Agents"
        countText: page.viewModel.totalText
        searchPlaceholder: "Search agents..."
        newText: "Invite Agent"
        onNewClicked: page.viewModel.openInvite()
        placeholderCount: model.loading ? 5 : 0
        emptyTitle: "No Agents Yet"
        emptyText: "Invite agents to manage and respond to support tickets."
        emptyActionText: "Invite Agent"
        onEmptyActionClicked: page.viewModel.openInvite()
        pagerAlways: true
        columnHeader: page.narrow ? null : header
        actions: OButton {
            visible: list.isEmpty
            text: "Learn More"
            onClicked: page.viewModel.learnMore()
        }
        delegate: OTableRow {
            id: row
            required property string agentId
            required property string email
            required property string initial
            required property int tint
            required property string roleText
            required property string typeText
            required property int rowIndex
            width: ListView.view ? ListView.view.width : 0
            pressable: false
            columns: page.narrow ? [{ width: 0 }, { width: 170 }] : page.columns
            accessibleName: email

            RowLayout {
                spacing: Theme.spacingS
                Badge { initial: row.initial; tint: row.tint }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    OLabel { Layout.fillWidth: true; text: row.email; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                    OLabel {
                        visible: page.narrow
                        text: row.roleText + " · " + row.typeText
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
            }
            OLabel { visible: !page.narrow; text: row.roleText; color: Theme.textMuted; elide: Text.ElideRight }
            Item {
                visible: !page.narrow
                implicitHeight: typeChip.implicitHeight
                OChip {
                    id: typeChip
                    text: row.typeText
                    tint: row.typeText === "Watcher" ? "#7c4dcc" : Theme.accent
                }
            }
            RowLayout {
                spacing: Theme.spacingS
                OButton {
                    text: "Edit"
                    accessibleName: "Edit " + row.email
                    onClicked: page.viewModel.openEdit(row.rowIndex)
                }
                OButton {
                    text: "Delete"
                    danger: true
                    accessibleName: "Delete " + row.email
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
        acceptText: page.viewModel.saveText
        busy: page.viewModel.saving
        acceptEnabled: !page.viewModel.saving
        closeOnAccept: false
        onAcceptRequested: page.viewModel.save()
        onRejected: page.viewModel.closeDialog()
        onClosed: page.viewModel.closeDialog()

        Connections {
            target: page.viewModel
            function onDialogChanged() {
                if (page.viewModel.dialogOpen && !dialog.opened && !dialog.visible) {
                    typeSelect.currentIndex = typeSelect.indexOfValue(page.viewModel.participantType)
                    roleSelect.currentIndex = roleSelect.indexOfValue(page.viewModel.roleId)
                    emailField.text = page.viewModel.email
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
            OSelect {
                id: typeSelect
                Layout.fillWidth: true
                label: "Participant Type"
                placeholderText: "Select type"
                model: page.typeChoices
                textRole: "text"
                valueRole: "value"
                onActivated: page.viewModel.participantType = currentValue
            }
            OSelect {
                id: roleSelect
                Layout.fillWidth: true
                label: "Role"
                placeholderText: "Select a role"
                model: page.viewModel.roles
                textRole: "name"
                valueRole: "id"
                onActivated: page.viewModel.roleId = currentValue
                onCountChanged: currentIndex = indexOfValue(page.viewModel.roleId)
            }
            OTextField {
                id: emailField
                Layout.fillWidth: true
                label: "Email"
                placeholderText: "agent@example.com"
                onTextChanged: page.viewModel.email = text
            }
        }
    }
}
