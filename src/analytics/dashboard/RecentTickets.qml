// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Analytics
import Ombrel.Ui

// The recent tickets: count, "View All", "Refresh", search and the two pickers, the table
// (a row opens its ticket) and the pager when there is more than one page.
Panel {
    id: recent

    required property DashboardViewModel viewModel
    readonly property var vm: viewModel

    title: "Recent Tickets"

    RowLayout {
        Layout.fillWidth: true
        OLabel { Layout.fillWidth: true; text: recent.vm.countText; color: Theme.textMuted }
        OButton { text: "View All"; onClicked: recent.vm.viewAll() }
        OButton { text: "Refresh"; enabled: !recent.vm.loading; onClicked: recent.vm.refresh() }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS
        B.TextField {
            id: search
            Layout.fillWidth: true
            placeholderText: "Search tickets..."
            text: recent.vm.search
            onTextEdited: recent.vm.search = text
            Accessible.name: "Search tickets..."
        }
        Picker {
            choices: recent.vm.statusChoices
            current: recent.vm.statusFilter
            accessibleName: "Status filter"
            onChosen: (value) => recent.vm.statusFilter = value
        }
        Picker {
            choices: recent.vm.priorityChoices
            current: recent.vm.priorityFilter
            accessibleName: "Priority filter"
            onChosen: (value) => recent.vm.priorityFilter = value
        }
    }

    // Header
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingS
        spacing: Theme.spacingM
        Repeater {
            model: [["Ticket", 2], ["Subject", 4], ["Status", 2], ["Priority", 1], ["Date", 1]]
            delegate: OLabel {
                required property var modelData
                Layout.fillWidth: true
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
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }

    OLabel {
        visible: recent.vm.matchCount === 0
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingL
        Layout.bottomMargin: Theme.spacingL
        horizontalAlignment: Text.AlignHCenter
        text: "No tickets match the current filters."
        color: Theme.textMuted
    }

    Repeater {
        model: recent.vm.rows
        delegate: B.AbstractButton {
            id: row
            required property var modelData
            Layout.fillWidth: true
            padding: Theme.spacingS
            implicitHeight: cells.implicitHeight + topPadding + bottomPadding
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Row
            Accessible.name: modelData.number + " " + modelData.title
            Accessible.onPressAction: row.clicked()
            Keys.onReturnPressed: row.clicked()
            Keys.onEnterPressed: row.clicked()
            onClicked: recent.vm.openTicket(modelData.id)
            background: Rectangle {
                color: row.hovered ? Theme.surfaceMuted : "transparent"
                border.width: row.visualFocus ? 2 : 0
                border.color: Theme.focusRing
                radius: Theme.radius
            }
            contentItem: RowLayout {
                id: cells
                spacing: Theme.spacingM
                ColumnLayout {
                    Layout.fillWidth: true; Layout.preferredWidth: 2; spacing: 0
                    OLabel { text: row.modelData.number; font.weight: Font.DemiBold; Accessible.ignored: true }
                    OLabel { text: row.modelData.date; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall; Accessible.ignored: true }
                }
                ColumnLayout {
                    Layout.fillWidth: true; Layout.preferredWidth: 4; spacing: 0
                    OLabel { Layout.fillWidth: true; text: row.modelData.title; elide: Text.ElideRight; wrapMode: Text.NoWrap; Accessible.ignored: true }
                    OLabel {
                        visible: row.modelData.agent.length > 0
                        text: row.modelData.agent; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall; Accessible.ignored: true
                    }
                }
                Item {
                    Layout.fillWidth: true; Layout.preferredWidth: 2; implicitHeight: sb.implicitHeight
                    Badge { id: sb; text: row.modelData.status; tone: row.modelData.statusColor }
                }
                Item {
                    Layout.fillWidth: true; Layout.preferredWidth: 1; implicitHeight: pb.implicitHeight
                    Badge { id: pb; text: row.modelData.priority; tone: row.modelData.priorityColor }
                }
                OLabel {
                    Layout.fillWidth: true; Layout.preferredWidth: 1
                    text: row.modelData.date; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall; Accessible.ignored: true
                }
            }
        }
    }

    // Pager
    RowLayout {
        visible: recent.vm.pageCount > 1
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingS
        spacing: Theme.spacingS
        OLabel { Layout.fillWidth: true; text: recent.vm.rangeText; color: Theme.textMuted }
        OButton { text: "← Prev"; enabled: recent.vm.page > 1; onClicked: recent.vm.previousPage() }
        Repeater {
            model: recent.vm.pageButtons
            delegate: OButton {
                required property var modelData
                text: modelData.label
                primary: modelData.current
                enabled: modelData.page > 0
                leftPadding: Theme.spacingM
                rightPadding: Theme.spacingM
                Accessible.name: modelData.page > 0 ? "Page " + modelData.label : "…"
                onClicked: recent.vm.page = modelData.page
            }
        }
        OButton { text: "Next →"; enabled: recent.vm.page < recent.vm.pageCount; onClicked: recent.vm.nextPage() }
    }
}
