// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Knowledge
import Ombrel.Ui

// "/<nick>/knowledge-base" (inside PermissionGuard): the toolbar, a page of entries as a table
// (cards on narrow windows), the pager, and the create/edit dialog.
Item {
    id: page

    required property KnowledgeBaseViewModel viewModel
    readonly property var vm: viewModel
    readonly property bool narrow: width > 0 && width < 768

    Component.onCompleted: vm.start()

    B.ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            x: Theme.spacingXl
            width: parent.width - 2 * Theme.spacingXl
            spacing: Theme.spacingL

            Item { Layout.preferredHeight: Theme.spacingS }
            OLabel {
                text: "Knowledge Base"
                font.pixelSize: Theme.fontSizeHeadline
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }

            // Toolbar
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                B.TextField {
                    width: page.narrow ? parent.width : 300
                    placeholderText: "Search knowledge base..."
                    text: page.vm.searchText
                    onTextEdited: page.vm.searchText = text
                    onAccepted: page.vm.submitSearch()
                    Accessible.name: "Search knowledge base..."
                }
                KbPicker {
                    choices: page.vm.visibilityChoices
                    current: page.vm.visibilityFilter
                    accessibleName: "Visibility filter"
                    onChosen: (value) => page.vm.visibilityFilter = value
                }
                KbPicker {
                    visible: page.vm.hasProducts
                    width: 190
                    choices: page.vm.productFilterChoices
                    current: page.vm.productFilter
                    accessibleName: "Product filter"
                    onChosen: (value) => page.vm.productFilter = value
                }
                OLabel {
                    height: Theme.controlHeight
                    verticalAlignment: Text.AlignVCenter
                    text: page.vm.totalText
                    color: Theme.textMuted
                }
                OButton { text: "Create Entry"; primary: true; onClicked: page.vm.openCreate() }
            }

            // Loading: five placeholder rows.
            Repeater {
                model: page.vm.loading ? 5 : 0
                Rectangle { Layout.fillWidth: true; height: 44; radius: Theme.radius; color: Theme.surfaceMuted }
            }

            Rectangle {
                visible: !page.vm.loading && page.vm.error.length > 0
                Layout.fillWidth: true
                implicitHeight: errorText.implicitHeight + 2 * Theme.spacingM
                radius: Theme.radius
                color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.1)
                border.color: Theme.danger
                OLabel {
                    id: errorText
                    anchors.fill: parent
                    anchors.margins: Theme.spacingM
                    text: page.vm.error
                    color: Theme.danger
                }
            }

            // Empty
            ColumnLayout {
                visible: !page.vm.loading && page.vm.error.length === 0 && page.vm.entries.length === 0
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXl
                spacing: Theme.spacingM
                OLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: page.vm.emptyHeading
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                }
                OLabel {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 520
                    horizontalAlignment: Text.AlignHCenter
                    text: page.vm.emptyText
                    color: Theme.textMuted
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    OButton { text: "Create Entry"; onClicked: page.vm.openCreate() }
                    // No screen serves the docs yet: the link goes nowhere outside the program.
                    OButton { text: "Learn More"; flat: true; onClicked: page.vm.learnMore() }
                }
            }

            // Table (wide) or cards (narrow)
            ColumnLayout {
                visible: !page.vm.loading && page.vm.entries.length > 0
                Layout.fillWidth: true
                spacing: 0

                RowLayout {
                    visible: !page.narrow
                    Layout.fillWidth: true
                    Layout.preferredHeight: 28
                    spacing: Theme.spacingM
                    Repeater {
                        model: page.columns
                        delegate: OLabel {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            Layout.maximumWidth: Infinity
                            Layout.preferredWidth: modelData[1]
                            text: modelData[0]
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.ColumnHeader
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                        }
                    }
                }
                Repeater {
                    model: page.vm.entries
                    delegate: KbEntryRow {
                        required property var modelData
                        Layout.fillWidth: true
                        entry: modelData
                        narrow: page.narrow
                        showProduct: page.vm.hasProducts
                        onEditRequested: page.vm.openEdit(modelData.id)
                        onDeleteRequested: page.vm.remove(modelData.id)
                        onLinkRequested: page.vm.openLink(modelData.link)
                    }
                }
            }

            // Pager
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacingXl
                OLabel { Layout.fillWidth: true; text: page.vm.pageText; color: Theme.textMuted }
                OButton { text: "Prev"; enabled: page.vm.page > 1; onClicked: page.vm.previousPage() }
                OButton { text: "Next"; enabled: page.vm.page < page.vm.totalPages; onClicked: page.vm.nextPage() }
            }
        }
    }

    // Column titles and widths; "Product" only when the organisation has products.
    readonly property var columns: vm.hasProducts
        ? [["Question", 3], ["Product", 2], ["Visibility", 2], ["Answer", 4], ["Tags", 2], ["Link", 1], ["Actions", 2]]
        : [["Question", 3], ["Visibility", 2], ["Answer", 4], ["Tags", 2], ["Link", 1], ["Actions", 2]]

    KbEntryDialog { viewModel: page.vm }
}
