// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/organizations": the customer organisations, ten a page,
// searchable, with the ERP menu where it applies. A table on wide windows,
// cards on narrow ones.
OListPage {
    id: page

    required property OrganizationListViewModel viewModel
    required property QtObject router

    readonly property bool narrow: width < 900
    readonly property var columns: [
        { title: "Company Name", width: 0 },
        { title: "Code", width: 140 },
        { title: "Actions", width: 160 }
    ]

    function openOrganization(id) { router.navigate(viewModel.viewHref(id)) }
    function editOrganization(id) { router.navigate(viewModel.editHref(id)) }

    model: viewModel
    title: "Organizations"
    countText: viewModel.totalText
    searchPlaceholder: "Search organizations..."
    newText: "Create"
    onNewClicked: router.navigate(viewModel.createHref)
    placeholderCount: 6
    emptyTitle: "No Organizations Found"
    emptyText: "Create or sync organizations to get started."
    emptyActionText: "Create Organization"
    onEmptyActionClicked: router.navigate(viewModel.createHref)
    prevText: "Prev"
    nextText: "Next"
    pagerAlways: true
    columnHeader: narrow ? null : tableHeader
    rowSpacing: narrow ? Theme.spacingS : 0

    actions: [
        OIconButton {
            id: erpButton
            visible: page.viewModel.erpMenuShown
            iconName: "chevron-down"
            text: ""
            accessibleName: "ERP sync"
            onClicked: erpMenu.open()
            OMenu {
                id: erpMenu
                x: erpButton.width - width
                y: erpButton.height
                title: "ERP sync"
                OMenuItem { text: "Sync Ombrel ERP"; onTriggered: page.viewModel.sync("contacts") }
                OMenuItem { text: "Sync Ombrel Books"; onTriggered: page.viewModel.sync("ob-contacts") }
            }
        }
    ]

    Component {
        id: tableHeader
        OTableHeader { columns: page.columns }
    }

    // The name as a link to the organisation's page.
    component NameLink: B.AbstractButton {
        id: link
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        contentItem: Text {
            text: link.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.accent
            font.pixelSize: Theme.fontSizeBody
            font.weight: Font.DemiBold
            font.underline: link.hovered || link.activeFocus
        }
    }

    component Cell: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.textMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    delegate: Item {
        id: entry

        required property string id
        required property string name
        required property string initial
        required property string logoUrl
        required property string code

        width: ListView.view ? ListView.view.width : 0
        implicitHeight: page.narrow ? card.implicitHeight : row.implicitHeight

        OTableRow {
            id: row
            visible: !page.narrow
            width: parent.width
            columns: page.columns
            accessibleName: entry.name
            onClicked: page.openOrganization(entry.id)

            RowLayout {
                spacing: Theme.spacingS
                OAvatar { name: entry.initial; source: entry.logoUrl; size: 32 }
                NameLink {
                    Layout.fillWidth: true
                    text: entry.name
                    onClicked: page.openOrganization(entry.id)
                }
            }
            Cell { text: entry.code }
            RowLayout {
                spacing: Theme.spacingXs
                OButton {
                    text: "Edit"
                    accessibleName: "Edit " + entry.name
                    onClicked: page.editOrganization(entry.id)
                }
                OButton {
                    text: "Delete"
                    danger: true
                    accessibleName: "Delete " + entry.name
                    onClicked: page.viewModel.deleteOrganization(entry.id)
                }
            }
        }

        Rectangle {
            id: card
            visible: page.narrow
            width: parent.width
            implicitHeight: cardRow.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radiusLarge
            color: Theme.surface
            border.color: Theme.border
            Accessible.role: Accessible.Grouping
            Accessible.name: entry.name

            RowLayout {
                id: cardRow
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS
                OAvatar { name: entry.initial; source: entry.logoUrl; size: 40 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    NameLink {
                        Layout.fillWidth: true
                        text: entry.name
                        onClicked: page.openOrganization(entry.id)
                    }
                    Cell { visible: entry.code !== ""; text: entry.code; font.pixelSize: Theme.fontSizeSmall }
                }
                OButton {
                    text: "View"
                    accessibleName: "View " + entry.name
                    onClicked: page.openOrganization(entry.id)
                }
                OButton {
                    text: "Edit"
                    accessibleName: "Edit " + entry.name
                    onClicked: page.editOrganization(entry.id)
                }
                OButton {
                    text: "Delete"
                    danger: true
                    accessibleName: "Delete " + entry.name
                    onClicked: page.viewModel.deleteOrganization(entry.id)
                }
            }
        }
    }
}
