// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Team
import Ombrel.Ui

// The roles list (`/<nick>/roles`), inside PermissionGuard with `role`.
Item {
    id: page

    required property RolesListViewModel viewModel
    readonly property bool narrow: width < 720
    // The initial badges' six tints; the view model picks one per name.
    readonly property var tints: ["#2f6fed", "#1f9d62", "#b7791f", "#d23c3c", "#7c4dcc", "#0f8b8d"]

    component Badge: Rectangle {
        property string initial
        property int tint
        implicitWidth: 32
        implicitHeight: 32
        radius: 16
        color: Qt.rgba(0, 0, 0, 0)
        border.color: page.tints[tint]
        border.width: 1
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

    B.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroll.availableWidth - 2 * Theme.spacingXl
            x: Theme.spacingXl
            spacing: Theme.spacingL

            Item { Layout.preferredHeight: Theme.spacingS }

            // Header: title, search, total, create.
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM

                OLabel {
                    Layout.fillWidth: true
                    text: "Roles"
                    font.pixelSize: Theme.fontSizeTitle
                    font.bold: true
                    Accessible.role: Accessible.Heading
                }
                B.TextField {
                    id: searchField
                    Layout.preferredWidth: page.narrow ? 160 : 260
                    placeholderText: "Search roles..."
                    text: page.viewModel.search
                    font.pixelSize: Theme.fontSizeBody
                    Accessible.name: "Search roles..."
                    onTextEdited: page.viewModel.search = text
                    onAccepted: page.viewModel.submitSearch()
                }
                OLabel {
                    text: page.viewModel.totalText
                    color: Theme.textMuted
                }
                OButton {
                    text: "Create Role"
                    primary: true
                    onClicked: page.viewModel.createRole()
                }
            }

            // The failure, in a red box.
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

            // Four placeholder rows while loading.
            Repeater {
                model: page.viewModel.loading ? 4 : 0
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 52
                    radius: Theme.radius
                    color: Theme.surfaceMuted
                    opacity: 0.7
                }
            }

            // Empty state.
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.viewModel.empty
                spacing: Theme.spacingM
                Item { Layout.preferredHeight: Theme.spacingXl }
                OLabel {
                    Layout.fillWidth: true
                    text: "No Roles Yet"
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Theme.fontSizeTitle
                    font.bold: true
                    Accessible.role: Accessible.Heading
                }
                OLabel {
                    Layout.fillWidth: true
                    text: "Create roles to manage permissions and access levels."
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textMuted
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Theme.spacingM
                    OButton {
                        text: "Create Role"
                        primary: true
                        onClicked: page.viewModel.createRole()
                    }
                    OButton {
                        text: "Learn More"
                        onClicked: page.viewModel.learnMore()
                    }
                }
            }

            // The table (wide) or cards (narrow).
            ColumnLayout {
                Layout.fillWidth: true
                visible: !page.viewModel.loading && page.viewModel.error.length === 0
                    && !page.viewModel.empty
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.bottomMargin: Theme.spacingS
                    Layout.leftMargin: Theme.spacingM
                    Layout.rightMargin: Theme.spacingM
                    visible: !page.narrow
                    spacing: Theme.spacingM
                    OLabel { Layout.preferredWidth: 260; text: "Role Name"; font.bold: true; color: Theme.textMuted }
                    OLabel { Layout.fillWidth: true; text: "Description"; font.bold: true; color: Theme.textMuted }
                    OLabel { Layout.preferredWidth: 180; text: "Actions"; font.bold: true; color: Theme.textMuted }
                }

                Repeater {
                    model: page.viewModel.rows
                    delegate: Rectangle {
                        id: row
                        required property string roleId
                        required property string name
                        required property string description
                        required property string initial
                        required property int tint
                        Layout.fillWidth: true
                        implicitHeight: rowLayout.implicitHeight + 2 * Theme.spacingM
                        color: Theme.surface
                        border.color: Theme.border

                        RowLayout {
                            id: rowLayout
                            anchors.fill: parent
                            anchors.margins: Theme.spacingM
                            spacing: Theme.spacingM

                            RowLayout {
                                Layout.preferredWidth: page.narrow ? -1 : 260
                                Layout.fillWidth: page.narrow
                                spacing: Theme.spacingS
                                Badge { initial: row.initial; tint: row.tint }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    OLabel { Layout.fillWidth: true; text: row.name; font.bold: true; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                                    OLabel {
                                        Layout.fillWidth: true
                                        visible: page.narrow
                                        text: row.description.length > 0 ? row.description : "No description"
                                        color: Theme.textMuted
                                        font.pixelSize: Theme.fontSizeSmall
                                    }
                                }
                            }
                            OLabel {
                                Layout.fillWidth: true
                                visible: !page.narrow
                                text: row.description.length > 0 ? row.description : "—"
                                color: Theme.textMuted
                            }
                            RowLayout {
                                Layout.preferredWidth: page.narrow ? -1 : 180
                                spacing: Theme.spacingS
                                OButton {
                                    text: "Edit"
                                    Accessible.name: "Edit " + row.name
                                    onClicked: page.viewModel.editRole(row.roleId)
                                }
                                OButton {
                                    text: "Delete"
                                    Accessible.name: "Delete " + row.name
                                    onClicked: page.viewModel.remove(row.roleId)
                                }
                            }
                        }
                    }
                }

                // Pager.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingM
                    spacing: Theme.spacingM
                    OLabel {
                        Layout.fillWidth: true
                        text: "Page " + page.viewModel.page + " of " + page.viewModel.totalPages
                        color: Theme.textMuted
                    }
                    OButton {
                        text: "Prev"
                        enabled: page.viewModel.canGoPrevious
                        onClicked: page.viewModel.previousPage()
                    }
                    OButton {
                        text: "Next"
                        enabled: page.viewModel.canGoNext
                        onClicked: page.viewModel.nextPage()
                    }
                }
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }
}
