// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Analytics
import Ombrel.Ui

// The dashboard for windows 768 px and wider: greeting, decision report, organisation overview,
// My Dashboard (work, attention, performance), monthly bars beside the status ring, and the
// recent tickets with their filters and pager.
B.ScrollView {
    id: full

    required property DashboardViewModel viewModel
    readonly property var vm: viewModel

    contentWidth: availableWidth
    clip: true

    component Figure: ColumnLayout {
        property string label
        property var value
        Layout.fillWidth: true
        spacing: 0
        OLabel { text: String(parent.value === undefined ? "" : parent.value); font.pixelSize: Theme.fontSizeTitle; font.weight: Font.DemiBold }
        OLabel { text: parent.label; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }
    }

    ColumnLayout {
        width: full.availableWidth
        spacing: Theme.spacingL

        Item { Layout.preferredHeight: Theme.spacingS }

        // --- loading: seven tiles and three panels --------------------------------------
        GridLayout {
            visible: full.vm.loading && !full.vm.hasSummary && full.vm.error.length === 0
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingXl
            Layout.rightMargin: Theme.spacingXl
            columns: 7
            columnSpacing: Theme.spacingM
            rowSpacing: Theme.spacingM
            Accessible.name: "Loading dashboard"
            Repeater {
                model: 7
                Rectangle { Layout.fillWidth: true; height: 84; radius: Theme.radius; color: Theme.surfaceMuted }
            }
            Repeater {
                model: 3
                Rectangle {
                    Layout.fillWidth: true; Layout.columnSpan: index < 2 ? 2 : 3; height: 200
                    radius: Theme.radiusLarge; color: Theme.surfaceMuted
                }
            }
        }

        // --- failure: the error replaces the content until a retry succeeds ------------
        ColumnLayout {
            visible: full.vm.error.length > 0
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingXxl
            spacing: Theme.spacingM
            OLabel {
                Layout.alignment: Qt.AlignHCenter
                text: full.vm.error
                color: Theme.danger
            }
            OButton {
                Layout.alignment: Qt.AlignHCenter
                text: "Retry"
                primary: true
                onClicked: full.vm.refresh()
            }
        }

        // --- the summary -------------------------------------------------------------
        ColumnLayout {
            visible: full.vm.hasSummary
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingXl
            Layout.rightMargin: Theme.spacingXl
            Layout.bottomMargin: Theme.spacingXl
            spacing: Theme.spacingXl

            // Greeting
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    OLabel { text: full.vm.dateText; color: Theme.textMuted }
                    OLabel {
                        text: full.vm.greeting
                        font.pixelSize: Theme.fontSizeHeadline
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacingS
                        Repeater {
                            model: full.vm.chips
                            delegate: Badge {
                                required property var modelData
                                text: modelData.label + modelData.value
                                tone: Theme.accent
                            }
                        }
                    }
                }
                OLabel {
                    Layout.alignment: Qt.AlignTop
                    text: full.vm.organisationName
                    color: Theme.textMuted
                    font.weight: Font.DemiBold
                }
            }

            // Decision report
            Panel {
                id: decisionPanel
                visible: full.vm.decision.tiles !== undefined
                Layout.fillWidth: true
                title: "Decision report"
                readonly property var d: full.vm.decision

                Badge {
                    text: decisionPanel.d.badge || ""
                    tone: decisionPanel.d.orgScope ? "#6366f1" : "#3b82f6"
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingM
                    Repeater {
                        model: decisionPanel.d.tiles || []
                        delegate: Tile {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            // One height for the row: the breached tile's extra line would
                            // otherwise leave the others shorter and centred.
                            Layout.fillHeight: true
                            label: modelData.label
                            value: modelData.value
                            accent: index === 3 ? Theme.danger : index === 2 ? Theme.warning : Theme.accent
                            note: index === 3 ? decisionPanel.d.breachedLine : ""
                            onClicked: full.vm.open(modelData.link)
                        }
                    }
                }
                RowLayout {
                    spacing: Theme.spacingL
                    LinkText { text: decisionPanel.d.nearingText || ""; onActivated: full.vm.open(decisionPanel.d.nearingLink) }
                    LinkText {
                        visible: (decisionPanel.d.oldestText || "").length > 0
                        text: decisionPanel.d.oldestText || ""
                        onActivated: full.vm.open(decisionPanel.d.oldestLink)
                    }
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: Theme.spacingXl
                    rowSpacing: Theme.spacingM

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: Theme.spacingS
                        SectionTitle { text: "Why the SLA slipped" }
                        OLabel {
                            visible: (decisionPanel.d.reasons || []).length === 0
                            text: "No breached tickets to explain."
                            color: Theme.textMuted
                        }
                        Repeater {
                            model: decisionPanel.d.reasons || []
                            delegate: B.AbstractButton {
                                id: reason
                                required property var modelData
                                Layout.fillWidth: true
                                padding: Theme.spacingS
                                implicitHeight: reasonRow.implicitHeight + topPadding + bottomPadding
                                hoverEnabled: true
                                Accessible.role: Accessible.Link
                                Accessible.name: modelData.chip
                                Accessible.description: modelData.hint
                                Accessible.onPressAction: reason.clicked()
                                onClicked: full.vm.open(modelData.link)
                                background: Rectangle {
                                    radius: Theme.radius
                                    color: reason.hovered ? Theme.surfaceMuted : "transparent"
                                    border.color: reason.visualFocus ? Theme.focusRing : Theme.border
                                }
                                contentItem: RowLayout {
                                    id: reasonRow
                                    spacing: Theme.spacingM
                                    OLabel {
                                        text: reason.modelData.count
                                        font.pixelSize: Theme.fontSizeTitle
                                        font.weight: Font.DemiBold
                                        color: Theme.danger
                                        Accessible.ignored: true
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 0
                                        OLabel { Layout.fillWidth: true; text: reason.modelData.label; font.weight: Font.DemiBold; Accessible.ignored: true }
                                        OLabel { Layout.fillWidth: true; text: reason.modelData.hint; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall; Accessible.ignored: true }
                                    }
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: Theme.spacingS
                        SectionTitle { visible: (decisionPanel.d.agents || []).length > 0; text: "By agent" }
                        Repeater {
                            model: decisionPanel.d.agents || []
                            delegate: OLabel { required property var modelData; text: modelData }
                        }
                        SectionTitle { visible: (decisionPanel.d.highlights || []).length > 0; text: "Read this first" }
                        Repeater {
                            model: decisionPanel.d.highlights || []
                            delegate: OLabel { required property var modelData; Layout.fillWidth: true; text: "•  " + modelData }
                        }
                        SectionTitle { visible: (decisionPanel.d.worst || []).length > 0; text: "Furthest over" }
                        Repeater {
                            model: decisionPanel.d.worst || []
                            delegate: LinkText {
                                required property var modelData
                                Layout.fillWidth: true
                                text: modelData.number + "  " + modelData.title + " · " + modelData.agent + " · " + modelData.overrun
                                onActivated: full.vm.open(modelData.link)
                            }
                        }
                    }
                }
            }

            // Organization Overview
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                SectionTitle { text: "Organization Overview"; font.pixelSize: Theme.fontSizeTitle }
                GridLayout {
                    Layout.fillWidth: true
                    columns: full.availableWidth > 1100 ? 7 : 4
                    columnSpacing: Theme.spacingM
                    rowSpacing: Theme.spacingM
                    Repeater {
                        model: full.vm.overviewTiles
                        delegate: Tile {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            label: modelData.label
                            value: modelData.value
                            accent: ["#6366f1", "#3b82f6", "#f59e0b", "#64748b", "#10b981", "#ec4899", "#8b5cf6"][index % 7]
                            onClicked: full.vm.open(modelData.link)
                        }
                    }
                }
            }

            // My Dashboard
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                SectionTitle { text: "My Dashboard"; font.pixelSize: Theme.fontSizeTitle }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingL
                    Panel {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 1
                        title: "My Work"
                        subtitle: "Tickets assigned to you"
                        GridLayout {
                            Layout.fillWidth: true
                            columns: 2
                            Repeater {
                                model: full.vm.myWorkTiles
                                delegate: Tile {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    label: modelData.label
                                    value: modelData.value
                                    onClicked: full.vm.open(modelData.link)
                                }
                            }
                        }
                    }
                    Panel {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 1
                        title: "Urgent / Need Attention"
                        subtitle: "Org-wide tickets needing action"
                        Repeater {
                            model: full.vm.attentionTiles
                            delegate: Tile {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                label: modelData.label
                                value: modelData.value
                                accent: index === 0 ? "#f97316" : index === 1 ? Theme.danger : "#8b5cf6"
                                onClicked: full.vm.open(modelData.link)
                            }
                        }
                    }
                    Panel {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 1
                        title: "My Performance"
                        subtitle: "Your output today"
                        RowLayout {
                            Layout.fillWidth: true
                            Figure { label: "Resolved"; value: full.vm.performance.resolved }
                            Figure { label: "Avg resp."; value: full.vm.performance.avgResponse }
                            Figure { label: "Rate"; value: full.vm.performance.rate }
                        }
                        OLabel { text: "Completion progress"; font.pixelSize: Theme.fontSizeSmall; color: Theme.textMuted }
                        Rectangle {
                            Layout.fillWidth: true
                            height: 10
                            radius: 5
                            color: Theme.surfaceMuted
                            Accessible.role: Accessible.ProgressBar
                            Accessible.name: "Completion progress"
                            Accessible.description: full.vm.performance.rate || ""
                            Rectangle {
                                height: parent.height
                                radius: 5
                                width: parent.width * (full.vm.performance.progress || 0) / 100
                                color: Theme.success
                            }
                        }
                        OLabel {
                            Layout.fillWidth: true
                            text: "Response time estimated from first move to In Progress."
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                }
            }

            // Monthly Tickets beside By Status
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Panel {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 3
                    title: "Monthly Tickets"
                    subtitle: "Last 6 months"
                    MonthlyBars { Layout.fillWidth: true; months: full.vm.monthly }
                }
                Panel {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 2
                    title: "By Status"
                    subtitle: "Recent tickets distribution"
                    OLabel { visible: full.vm.recentCount === 0; text: "No data"; color: Theme.textMuted }
                    RowLayout {
                        visible: full.vm.recentCount > 0
                        spacing: Theme.spacingXl
                        StatusRing { slices: full.vm.ringSlices; total: full.vm.recentCount }
                        ColumnLayout {
                            spacing: Theme.spacingS
                            Repeater {
                                model: full.vm.statusGroups
                                delegate: RowLayout {
                                    required property var modelData
                                    spacing: Theme.spacingS
                                    Rectangle { width: 12; height: 12; radius: 3; color: modelData.color }
                                    OLabel { text: modelData.name + "  " + modelData.percent + "%" }
                                }
                            }
                        }
                    }
                }
            }

            RecentTickets { Layout.fillWidth: true; viewModel: full.vm }
        }
    }
}
