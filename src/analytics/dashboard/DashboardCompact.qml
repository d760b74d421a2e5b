// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Analytics
import Ombrel.Ui

// The dashboard for windows narrower than 768 px: the organisation header with its switcher,
// greeting, the short decision report, overview, My Work, the two attention tiles, monthly
// bars and the status rows from the counts.
B.ScrollView {
    id: compact

    required property DashboardViewModel viewModel
    readonly property var vm: viewModel

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        x: Theme.spacingL
        width: compact.availableWidth - 2 * Theme.spacingL
        spacing: Theme.spacingL

        Item { Layout.preferredHeight: Theme.spacingS }

        // Organisation header: opens the switcher.
        B.AbstractButton {
            id: header
            Layout.fillWidth: true
            padding: Theme.spacingM
            implicitHeight: headerColumn.implicitHeight + topPadding + bottomPadding
            Accessible.role: Accessible.Button
            Accessible.name: compact.vm.organisationName
            Accessible.description: "Organizations"
            Accessible.onPressAction: header.clicked()
            onClicked: { compact.vm.loadOrganisations(); switcher.open() }
            background: Rectangle {
                radius: Theme.radiusLarge
                color: Theme.surface
                border.color: header.visualFocus ? Theme.focusRing : Theme.border
            }
            contentItem: ColumnLayout {
                id: headerColumn
                spacing: 0
                OLabel { text: compact.vm.organisationName; font.weight: Font.DemiBold; font.pixelSize: Theme.fontSizeTitle; Accessible.ignored: true }
                OLabel { text: compact.vm.nickname + " · Organization"; color: Theme.textMuted; Accessible.ignored: true }
            }
            B.Menu {
                id: switcher
                y: header.height
                width: header.width
                B.MenuItem { text: "Organizations"; enabled: false }
                Repeater {
                    model: compact.vm.organisations
                    delegate: OMenuItem {
                        required property var modelData
                        required property int index
                        text: (modelData.current ? "✓ " : "") + modelData.name + " · " + modelData.nickName
                        Accessible.name: modelData.name
                        onTriggered: compact.vm.switchOrganisation(index)
                    }
                }
                OMenuItem { text: "Add Organization"; onTriggered: compact.vm.addOrganisation() }
            }
        }

        // Loading: a header placeholder and four tiles.
        ColumnLayout {
            visible: compact.vm.loading && !compact.vm.hasSummary && compact.vm.error.length === 0
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Accessible.name: "Loading dashboard"
            Rectangle { Layout.fillWidth: true; height: 64; radius: Theme.radius; color: Theme.surfaceMuted }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                Repeater {
                    model: 4
                    Rectangle { Layout.fillWidth: true; height: 72; radius: Theme.radius; color: Theme.surfaceMuted }
                }
            }
        }

        // Failure: the text, and a way to try again.
        ColumnLayout {
            visible: compact.vm.error.length > 0
            Layout.fillWidth: true
            spacing: Theme.spacingM
            OLabel { Layout.fillWidth: true; text: compact.vm.error; color: Theme.danger; horizontalAlignment: Text.AlignHCenter }
            OButton { Layout.alignment: Qt.AlignHCenter; text: "Retry"; primary: true; onClicked: compact.vm.refresh() }
        }

        ColumnLayout {
            visible: compact.vm.hasSummary
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingXl
            spacing: Theme.spacingL

            ColumnLayout {
                spacing: 2
                OLabel { text: compact.vm.dateText; color: Theme.textMuted }
                OLabel {
                    text: compact.vm.compactGreeting
                    font.pixelSize: Theme.fontSizeTitle + 4
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Repeater {
                        model: compact.vm.chips
                        delegate: Badge { required property var modelData; text: modelData.label + modelData.value }
                    }
                }
            }

            Panel {
                id: decision
                readonly property var d: compact.vm.decision
                visible: d.tiles !== undefined
                Layout.fillWidth: true
                title: d.compactHeading || ""
                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    Repeater {
                        model: decision.d.compactTiles || []
                        delegate: Tile {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitWidth: 80
                            label: modelData.label
                            value: modelData.value
                            accent: index === 2 ? Theme.danger : Theme.accent
                            onClicked: compact.vm.open(modelData.link)
                        }
                    }
                }
                Repeater {
                    model: decision.d.highlights || []
                    delegate: OLabel { required property var modelData; Layout.fillWidth: true; text: "•  " + modelData }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Repeater {
                        model: decision.d.reasons || []
                        delegate: LinkText {
                            required property var modelData
                            text: modelData.chip
                            onActivated: compact.vm.open(modelData.link)
                        }
                    }
                }
            }

            SectionTitle { text: "Organization Overview" }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                Repeater {
                    model: compact.vm.overviewTiles
                    delegate: Tile {
                        required property var modelData
                        Layout.fillWidth: true
                        implicitWidth: 80
                        label: modelData.label
                        value: modelData.value
                        onClicked: compact.vm.open(modelData.link)
                    }
                }
            }

            SectionTitle { text: "My Work" }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                Repeater {
                    model: compact.vm.myWorkTiles
                    delegate: Tile {
                        required property var modelData
                        Layout.fillWidth: true
                        implicitWidth: 80
                        label: modelData.label
                        value: modelData.value
                        onClicked: compact.vm.open(modelData.link)
                    }
                }
            }

            SectionTitle { text: "Urgent / Need Attention" }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                Repeater {
                    model: compact.vm.compactAttentionTiles
                    delegate: Tile {
                        required property var modelData
                        Layout.fillWidth: true
                        implicitWidth: 80
                        label: modelData.label
                        value: modelData.value
                        accent: "#f97316"
                        onClicked: compact.vm.open(modelData.link)
                    }
                }
            }

            Panel {
                Layout.fillWidth: true
                title: "Monthly Tickets"
                subtitle: compact.vm.compactMonthsText
                MonthlyBars { Layout.fillWidth: true; compact: true; months: compact.vm.monthly; emptyText: "No data yet" }
            }

            Panel {
                Layout.fillWidth: true
                title: "By Status"
                subtitle: "Ticket distribution"
                Repeater {
                    model: compact.vm.compactStatusRows
                    delegate: ColumnLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            OLabel { Layout.fillWidth: true; text: modelData.label }
                            OLabel { text: modelData.value + " · " + modelData.percent + "%"; color: Theme.textMuted }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            height: 8
                            radius: 4
                            color: Theme.surfaceMuted
                            Rectangle {
                                height: parent.height
                                radius: 4
                                width: parent.width * modelData.percent / 100
                                color: ["#3b82f6", "#f59e0b", "#64748b"][index % 3]
                            }
                        }
                    }
                }
            }
        }
    }
}
