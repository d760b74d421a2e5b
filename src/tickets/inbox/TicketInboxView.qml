// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The ticket inbox: filters beside the cards of one page, and the tickets
// opened from it in tabs to the right. Everything it shows comes from the
// view model; the page only lays it out.
Item {
    id: page

    required property TicketInboxViewModel viewModel
    required property string nickname
    /// Makes the view models of the tickets opened beside the list.
    required property TicketServices tickets
    /// Opens a link of a message outside the program.
    property var openLink: function (url) {}

    /// Phone under 768 px, tablet under 1400 px, else desktop, by the window's width.
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property string layout: windowWidth < 768 ? "phone" : windowWidth < 1400 ? "tablet" : "desktop"
    readonly property bool desktop: layout === "desktop"
    readonly property bool phone: layout === "phone"
    readonly property bool hasTabs: !phone && page.viewModel.tabs.length > 0

    onLayoutChanged: viewModel.layout = layout
    Component.onCompleted: {
        viewModel.layout = layout
        viewModel.start(nickname)
    }

    // The "Filters" dialog is made when it is first opened and kept after.
    Loader {
        id: filterDialog
        active: page.viewModel.dialogOpen
        Connections {
            target: page.viewModel
            function onDialogOpenChanged() { if (page.viewModel.dialogOpen) filterDialog.active = true }
        }
        sourceComponent: Component {
            InboxFilterDialog {
                parent: page
                inbox: page.viewModel
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // Filters with their counters.
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 240
            visible: page.desktop
            color: Theme.surface
            border.color: Theme.border

            ListView {
                id: filterList
                anchors.fill: parent
                anchors.margins: Theme.spacingS
                spacing: 2
                clip: true
                model: page.viewModel.filters
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Filters")
                delegate: B.ItemDelegate {
                    id: filterRow
                    required property var modelData
                    readonly property bool current: modelData.key === page.viewModel.filter
                    width: filterList.width
                    height: 34
                    text: modelData.label
                    highlighted: current
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.count > 0 ? modelData.label + " (" + modelData.count + ")" : modelData.label
                    Accessible.onPressAction: clicked()
                    onClicked: page.viewModel.setFilter(modelData.key)
                    contentItem: RowLayout {
                        OLabel {
                            Layout.fillWidth: true
                            text: filterRow.modelData.label
                            elide: Text.ElideRight
                            font.bold: filterRow.current
                        }
                        Rectangle {
                            visible: filterRow.modelData.count > 0
                            radius: height / 2
                            color: filterRow.current ? Theme.accent : Theme.surfaceMuted
                            implicitHeight: 20
                            implicitWidth: Math.max(20, countText.implicitWidth + 10)
                            OLabel {
                                id: countText
                                anchors.centerIn: parent
                                text: filterRow.modelData.count
                                font.pixelSize: Theme.fontSizeSmall
                                color: filterRow.current ? Theme.textOnAccent : Theme.text
                            }
                        }
                    }
                    background: Rectangle {
                        radius: Theme.radius
                        color: filterRow.current ? Theme.surfaceMuted : filterRow.hovered ? Theme.background : "transparent"
                        border.width: filterRow.visualFocus ? 2 : 0
                        border.color: Theme.focusRing
                    }
                }
            }
        }

        // The list of one page (hidden while a tablet shows its ticket maximised).
        ColumnLayout {
            Layout.fillHeight: true
            visible: !(page.hasTabs && page.viewModel.maximized)
            Layout.fillWidth: !page.hasTabs
            Layout.preferredWidth: !page.hasTabs ? -1 : page.desktop ? 420 : 340
            Layout.margins: Theme.spacingL
            spacing: Theme.spacingM

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    OLabel {
                        text: qsTr("Tickets")
                        font.pixelSize: Theme.fontSizeTitle
                        font.bold: true
                    }
                    OLabel {
                        visible: !page.phone
                        text: qsTr("Browse, filter, and manage support tickets.")
                        color: Theme.textMuted
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                OButton {
                    text: qsTr("New Ticket")
                    primary: true
                    onClicked: page.viewModel.newTicket()
                }
                // Our push button, like "New Ticket" beside it (a controls
                // tool button drew a grey square that looked pressed).
                OButton {
                    id: moreButton
                    text: page.viewModel.advancedActive ? "⋯ •" : "⋯"
                    accessibleName: page.layout === "tablet" ? qsTr("Filter options") : qsTr("More options")
                    onClicked: moreMenu.open()
                    OPopupLoader {
                        id: moreMenu
                        sourceComponent: OMenu {
                            // Right-aligned under its button, the submenu opening to the left.
                            x: moreButton.width - width
                            y: moreButton.height
                            OMenu {
                                id: filterMenu
                                title: qsTr("Filter") + ": " + page.viewModel.filterLabel
                                Instantiator {
                                    model: page.viewModel.filters
                                    delegate: OMenuItem {
                                        required property var modelData
                                        text: modelData.count > 0 ? modelData.label + " (" + modelData.count + ")" : modelData.label
                                        checkable: true
                                        checked: modelData.key === page.viewModel.filter
                                        onTriggered: page.viewModel.setFilter(modelData.key)
                                    }
                                    onObjectAdded: (index, object) => filterMenu.insertItem(index, object)
                                    onObjectRemoved: (index, object) => filterMenu.removeItem(object)
                                }
                            }
                            OMenuItem {
                                text: page.viewModel.advancedActive ? qsTr("Advanced") + "  " + qsTr("On") : qsTr("Advanced")
                                onTriggered: page.viewModel.openDialog()
                            }
                        }
                    }
                }
            }

            // Tablet and phone: the filters as a row of chips with their counters.
            ListView {
                id: chips
                visible: !page.desktop
                Layout.fillWidth: true
                implicitHeight: 34
                orientation: ListView.Horizontal
                spacing: Theme.spacingXs
                clip: true
                model: page.viewModel.filters
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Filters")
                delegate: B.AbstractButton {
                    id: chip
                    required property var modelData
                    readonly property bool current: modelData.key === page.viewModel.filter
                    height: 30
                    width: chipRow.implicitWidth + 2 * Theme.spacingM
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.count > 0 ? modelData.label + " (" + modelData.count + ")" : modelData.label
                    Accessible.onPressAction: clicked()
                    onClicked: page.viewModel.setFilter(modelData.key)
                    background: Rectangle {
                        radius: height / 2
                        color: chip.current ? Theme.accent : Theme.surfaceMuted
                        border.width: chip.visualFocus ? 2 : 0
                        border.color: Theme.focusRing
                    }
                    contentItem: Row {
                        id: chipRow
                        spacing: Theme.spacingXs
                        leftPadding: Theme.spacingM
                        OLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.label
                            color: chip.current ? Theme.textOnAccent : Theme.text
                        }
                        OLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: chip.modelData.count > 0
                            text: chip.modelData.count
                            font.bold: true
                            color: chip.current ? Theme.textOnAccent : Theme.textMuted
                        }
                    }
                }
            }

            OTextField {
                id: search
                Layout.fillWidth: true
                placeholderText: qsTr("Filter tickets...")
                text: page.viewModel.searchText
                onTextChanged: if (page.viewModel.searchText !== text) page.viewModel.searchText = text
            }

            B.ProgressBar {
                Layout.fillWidth: true
                indeterminate: true
                visible: page.viewModel.refreshing
                Accessible.name: qsTr("Refreshing")
            }

            ListView {
                id: cards
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Theme.spacingS
                model: page.viewModel.loading ? 0 : page.viewModel.rows
                enabled: !page.viewModel.refreshing
                opacity: page.viewModel.refreshing ? 0.6 : 1
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Tickets")
                keyNavigationEnabled: true
                delegate: InboxCard {
                    width: cards.width
                    selected: ticketId === page.viewModel.selectedTab
                    onOpened: page.viewModel.openRow(index)
                }

                // Skeleton cards while the first answer is awaited.
                Column {
                    anchors.fill: parent
                    spacing: Theme.spacingS
                    visible: page.viewModel.loading
                    Repeater {
                        model: page.layout === "tablet" ? 4 : 5
                        Rectangle {
                            width: cards.width
                            height: 84
                            radius: Theme.radius
                            color: Theme.surfaceMuted
                        }
                    }
                }

                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 2 * Theme.spacingL, 360)
                    visible: !page.viewModel.loading && cards.count === 0
                    spacing: Theme.spacingS
                    OLabel {
                        Layout.alignment: Qt.AlignHCenter
                        text: page.desktop ? page.viewModel.emptyTitle : page.phone ? qsTr("No tickets yet") : qsTr("No tickets")
                        font.pixelSize: Theme.fontSizeTitle
                    }
                    OLabel {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        visible: page.desktop
                        text: page.viewModel.emptyText
                        color: Theme.textMuted
                    }
                    OButton {
                        Layout.alignment: Qt.AlignHCenter
                        visible: page.desktop && page.viewModel.offersCreate
                        text: qsTr("Create New Ticket")
                        onClicked: page.viewModel.newTicket()
                    }
                }
            }

            // Desktop: the total and the pager under a page with rows; tablet
            // and phone: the pager alone, when there is more than one page.
            RowLayout {
                Layout.fillWidth: true
                visible: page.desktop ? !page.viewModel.loading && cards.count > 0 : page.viewModel.totalPages > 1
                OLabel {
                    visible: page.desktop
                    text: page.viewModel.totalText
                    color: Theme.textMuted
                }
                Item { Layout.fillWidth: true }
                OLabel {
                    text: qsTr("Page %1 of %2").arg(page.viewModel.page).arg(page.viewModel.totalPages)
                    color: Theme.textMuted
                }
                OButton {
                    text: qsTr("Prev")
                    enabled: page.viewModel.page > 1
                    onClicked: page.viewModel.previousPage()
                }
                OButton {
                    text: qsTr("Next")
                    enabled: page.viewModel.page < page.viewModel.totalPages
                    onClicked: page.viewModel.nextPage()
                }
            }
        }

        // Opened tickets (the phone opens them on their own page).
        ColumnLayout {
            Layout.fillHeight: true
            Layout.fillWidth: true
            visible: page.hasTabs
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 40
                color: Theme.surface
                border.color: Theme.border
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacingS
                    spacing: 2
                    Repeater {
                        model: page.viewModel.tabs
                        delegate: B.AbstractButton {
                            id: tab
                            required property var modelData
                            readonly property bool current: modelData.id === page.viewModel.selectedTab
                            height: 40
                            width: Math.min(220, tabRow.implicitWidth + 2 * Theme.spacingS)
                            Accessible.role: Accessible.PageTab
                            Accessible.name: modelData.number + " " + modelData.title
                            Accessible.onPressAction: clicked()
                            onClicked: page.viewModel.selectTab(modelData.id)
                            TapHandler {
                                acceptedButtons: Qt.MiddleButton
                                onTapped: page.viewModel.closeTab(tab.modelData.id)
                            }
                            background: Rectangle {
                                color: tab.current ? Theme.background : "transparent"
                                Rectangle {
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                    height: 2
                                    color: tab.current ? Theme.accent : "transparent"
                                }
                            }
                            contentItem: RowLayout {
                                id: tabRow
                                spacing: Theme.spacingXs
                                OLabel {
                                    text: tab.modelData.number
                                    font.bold: true
                                }
                                OLabel {
                                    Layout.fillWidth: true
                                    Layout.maximumWidth: 140
                                    text: tab.modelData.title
                                    wrapMode: Text.NoWrap
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    color: Theme.textMuted
                                }
                                OIconButton {
                                    implicitWidth: 24
                                    implicitHeight: 24
                                    iconName: "x"
                                    iconSize: 14
                                    accessibleName: qsTr("Close tab")
                                    onClicked: page.viewModel.closeTab(tab.modelData.id)
                                }
                            }
                        }
                    }
                }
            }

            // The selected tab's ticket; it lives while its tab is selected.
            Loader {
                id: ticketTab
                readonly property bool open: page.viewModel.selectedTab.length > 0
                function load() {
                    if (open) setSource(Qt.resolvedUrl("InboxTicketTab.qml"), { inbox: page })
                    else source = ""
                }
                Layout.fillWidth: true
                Layout.fillHeight: true
                onOpenChanged: load()
                Component.onCompleted: load()
            }
        }
    }
}
