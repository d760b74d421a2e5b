// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Team
import Ombrel.Ui

// Create role (`/<nick>/roles/new`) and edit role (`/<nick>/roles/<id>`).
Item {
    id: page

    required property RoleEditorViewModel viewModel
    readonly property bool editing: viewModel.editing

    // A switch that shows the selection and asks the view model to change
    // it (it does not flip itself, so `checked` stays bound). A screen
    // reader's Press action clicks it.
    component Toggle: B.Switch {
        id: toggle
        checkable: false
        Accessible.checkable: true
        Accessible.checked: toggle.checked
        Accessible.onPressAction: toggle.clicked()
        Accessible.onToggleAction: toggle.clicked()
    }

    component Heading: OLabel {
        Layout.fillWidth: true
        font.bold: true
        font.pixelSize: Theme.fontSizeTitle
        Accessible.role: Accessible.Heading
    }

    component Caption: OLabel {
        Layout.fillWidth: true
        color: Theme.textMuted
    }

    B.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: Math.min(scroll.availableWidth - 2 * Theme.spacingXl, 820)
            x: Theme.spacingXl
            spacing: Theme.spacingL

            Item { Layout.preferredHeight: Theme.spacingS }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                OButton {
                    visible: page.editing
                    text: "Back"
                    onClicked: page.viewModel.cancel()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    OLabel {
                        Layout.fillWidth: true
                        text: page.editing ? "Edit Role" : "Create New Role"
                        font.pixelSize: Theme.fontSizeHeadline
                        font.bold: true
                        Accessible.role: Accessible.Heading
                    }
                    Caption {
                        visible: page.editing
                        text: "Update role name, description and permissions."
                    }
                }
                OButton {
                    visible: !page.editing
                    text: "×"
                    Accessible.name: "Close"
                    onClicked: page.viewModel.cancel()
                }
            }

            // Errors, above the form.
            Rectangle {
                Layout.fillWidth: true
                visible: page.viewModel.error.length > 0
                implicitHeight: errorText.implicitHeight + 2 * Theme.spacingM
                radius: Theme.radius
                color: Qt.rgba(0.82, 0.24, 0.24, 0.1)
                border.color: Theme.danger
                OLabel {
                    id: errorText
                    anchors.fill: parent
                    anchors.margins: Theme.spacingM
                    text: page.viewModel.error
                    color: Theme.danger
                    Accessible.role: Accessible.AlertMessage
                }
            }

            // Three placeholder bars while the role loads.
            Repeater {
                model: page.viewModel.loading ? 3 : 0
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 72
                    radius: Theme.radius
                    color: Theme.surfaceMuted
                    opacity: 0.7
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: !page.viewModel.loading
                spacing: Theme.spacingM

                Heading {
                    visible: page.editing
                    text: "Basic Information"
                }
                // The fields carry these names themselves.
                OLabel { text: page.editing ? "Role Name *" : "Role Name"; font.bold: true; Accessible.name: ""; Accessible.ignored: true }
                B.TextField {
                    id: nameField
                    Layout.fillWidth: true
                    placeholderText: page.editing ? "e.g. Support Agent" : "Enter role name"
                    text: page.viewModel.name
                    font.pixelSize: Theme.fontSizeBody
                    focus: true
                    Accessible.name: "Role Name"
                    onTextEdited: page.viewModel.name = text
                    onAccepted: page.viewModel.save()
                }
                OLabel { text: "Description"; font.bold: true; Accessible.name: ""; Accessible.ignored: true }
                B.TextArea {
                    id: descriptionField
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(implicitHeight, 3 * font.pixelSize * 1.6 + topPadding + bottomPadding)
                    placeholderText: page.editing ? "Describe what this role can do..." : "Enter description"
                    text: page.viewModel.description
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font.pixelSize: Theme.fontSizeBody
                    Accessible.name: "Description"
                    onTextChanged: if (text !== page.viewModel.description) page.viewModel.description = text
                    background: Rectangle {
                        radius: Theme.radius
                        color: Theme.surface
                        border.color: descriptionField.activeFocus ? Theme.focusRing : Theme.border
                    }
                }

                Heading { text: "Permissions" }
                Caption {
                    visible: page.editing
                    text: "Control what this role can access."
                }
                Caption {
                    visible: page.viewModel.groups.empty
                    text: "Loading permissions..."
                }

                Repeater {
                    model: page.viewModel.groups
                    delegate: Rectangle {
                        id: group
                        required property string resource
                        required property string label
                        required property bool wholeGroup
                        required property bool expanded
                        required property string countText
                        required property bool allSelected
                        required property int size
                        required property var permissions
                        Layout.fillWidth: true
                        implicitHeight: groupColumn.implicitHeight
                        radius: Theme.radius
                        color: Theme.surface
                        border.color: Theme.border

                        ColumnLayout {
                            id: groupColumn
                            width: parent.width
                            spacing: 0

                            // The header: expands or collapses (click, Enter,
                            // Space); the switch beside it does not.
                            RowLayout {
                                Layout.fillWidth: true
                                Layout.margins: Theme.spacingM
                                spacing: Theme.spacingM

                                Rectangle {
                                    id: header
                                    Layout.fillWidth: true
                                    implicitHeight: headerRow.implicitHeight + Theme.spacingS
                                    color: "transparent"
                                    radius: Theme.radius
                                    border.width: header.activeFocus ? 2 : 0
                                    border.color: Theme.focusRing
                                    activeFocusOnTab: !group.wholeGroup
                                    Accessible.role: Accessible.Button
                                    Accessible.name: group.label
                                    Accessible.onPressAction: page.viewModel.groups.toggleExpanded(group.resource)
                                    Keys.onReturnPressed: page.viewModel.groups.toggleExpanded(group.resource)
                                    Keys.onEnterPressed: page.viewModel.groups.toggleExpanded(group.resource)
                                    Keys.onSpacePressed: page.viewModel.groups.toggleExpanded(group.resource)

                                    RowLayout {
                                        id: headerRow
                                        anchors.fill: parent
                                        anchors.leftMargin: Theme.spacingXs
                                        spacing: Theme.spacingS
                                        OLabel {
                                            visible: !group.wholeGroup
                                            text: group.expanded ? "▾" : "▸"
                                            Accessible.name: ""
                                            Accessible.ignored: true
                                        }
                                        OLabel {
                                            Layout.fillWidth: true
                                            text: group.label
                                            font.bold: true
                                            Accessible.name: ""
                                            Accessible.ignored: true
                                        }
                                        Rectangle {
                                            visible: !group.wholeGroup
                                            implicitWidth: countLabel.implicitWidth + 2 * Theme.spacingS
                                            implicitHeight: countLabel.implicitHeight + Theme.spacingXs
                                            radius: height / 2
                                            color: Theme.surfaceMuted
                                            OLabel {
                                                id: countLabel
                                                anchors.centerIn: parent
                                                text: group.countText
                                                font.pixelSize: Theme.fontSizeSmall
                                                color: Theme.textMuted
                                            }
                                        }
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        enabled: !group.wholeGroup
                                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                                        onClicked: {
                                            header.forceActiveFocus()
                                            page.viewModel.groups.toggleExpanded(group.resource)
                                        }
                                    }
                                }
                                OLabel { text: "Select all"; color: Theme.textMuted; Accessible.name: ""; Accessible.ignored: true }
                                Toggle {
                                    checked: group.allSelected
                                    Accessible.name: "Select all " + group.label
                                    onClicked: page.viewModel.groups.setGroupSelected(group.resource, !checked)
                                }
                            }

                            Repeater {
                                // A count, so that a change of the selection updates
                                // the rows in place (keyboard focus stays on the switch).
                                model: group.expanded && !group.wholeGroup ? group.size : 0
                                delegate: RowLayout {
                                    id: permissionRow
                                    required property int index
                                    readonly property var permission: group.permissions[index] || ({})
                                    Layout.fillWidth: true
                                    Layout.leftMargin: Theme.spacingXl
                                    Layout.rightMargin: Theme.spacingM
                                    Layout.bottomMargin: Theme.spacingS
                                    OLabel {
                                        Layout.fillWidth: true
                                        text: permissionRow.permission.label || ""
                                        Accessible.name: ""
                                        Accessible.ignored: true
                                    }
                                    Toggle {
                                        checked: !!permissionRow.permission.selected
                                        Accessible.name: permissionRow.permission.label || ""
                                        onClicked: page.viewModel.groups.setSelected(permissionRow.permission.id, !checked)
                                    }
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingM
                    spacing: Theme.spacingM
                    Item { Layout.fillWidth: true }
                    OButton {
                        text: "Cancel"
                        onClicked: page.viewModel.cancel()
                    }
                    OButton {
                        primary: true
                        enabled: page.viewModel.canSave
                        text: page.viewModel.saving ? (page.editing ? "Saving…" : "Saving...")
                                                    : (page.editing ? "Save Changes" : "Save")
                        onClicked: page.viewModel.save()
                    }
                }
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }
}
