// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/contacts": the people of the organisation, ten a page, searchable.
// A table on wide windows, cards on narrow ones.
OListPage {
    id: page

    required property ContactListViewModel viewModel
    required property QtObject router

    readonly property bool narrow: width < 900
    readonly property var columns: [
        { title: "Name", width: 0 },
        { title: "Company", width: 170 },
        { title: "Display Name", width: 170 },
        { title: "Code", width: 110 },
        { title: "Created By", width: 130 },
        { title: "Created At", width: 150 },
        { title: "Actions", width: 150 }
    ]

    function openContact(id) { router.navigate(viewModel.viewHref(id)) }
    function editContact(id) { router.navigate(viewModel.editHref(id)) }

    model: viewModel
    title: "Contacts"
    countText: viewModel.totalText
    searchPlaceholder: "Search contacts..."
    newText: "Create"
    onNewClicked: router.navigate(viewModel.createHref)
    placeholderCount: 5
    emptyTitle: "No Contacts Yet"
    emptyText: "Contacts will appear when customers raise tickets or when you add them manually."
    emptyActionText: "Create New Contact"
    onEmptyActionClicked: router.navigate(viewModel.createHref)
    prevText: "Previous"
    nextText: "Next"
    pagerAlways: true
    columnHeader: narrow ? null : tableHeader
    rowSpacing: narrow ? Theme.spacingS : 0

    Component {
        id: tableHeader
        OTableHeader { columns: page.columns }
    }

    // Initials in a circle.
    component Initials: Rectangle {
        property string text
        implicitWidth: 32
        implicitHeight: 32
        radius: 16
        color: Theme.accent
        Text {
            anchors.centerIn: parent
            text: parent.text
            textFormat: Text.PlainText
            color: Theme.textOnAccent
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
        }
    }

    // The name as a link to the contact's page.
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
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    delegate: Item {
        id: entry

        required property string id
        required property string name
        required property string initials
        required property string companyName
        required property string displayName
        required property string code
        required property bool hasCode
        required property string createdBy
        required property string createdAt

        width: ListView.view ? ListView.view.width : 0
        implicitHeight: page.narrow ? card.implicitHeight : row.implicitHeight

        OTableRow {
            id: row
            visible: !page.narrow
            width: parent.width
            columns: page.columns
            accessibleName: entry.name
            onClicked: page.openContact(entry.id)

            RowLayout {
                spacing: Theme.spacingS
                Initials { text: entry.initials }
                NameLink {
                    Layout.fillWidth: true
                    text: entry.name
                    onClicked: page.openContact(entry.id)
                }
            }
            Cell { text: entry.companyName }
            Cell { text: entry.displayName }
            Cell { text: entry.code; color: Theme.textMuted }
            Cell { text: entry.createdBy; color: Theme.textMuted }
            Cell { text: entry.createdAt; color: Theme.textMuted }
            RowLayout {
                spacing: Theme.spacingXs
                OButton {
                    text: "Edit"
                    accessibleName: "Edit " + entry.name
                    onClicked: page.editContact(entry.id)
                }
                OButton {
                    text: "Delete"
                    danger: true
                    accessibleName: "Delete " + entry.name
                    onClicked: page.viewModel.deleteContact(entry.id)
                }
            }
        }

        Rectangle {
            id: card
            visible: page.narrow
            width: parent.width
            implicitHeight: cardColumn.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radiusLarge
            color: Theme.surface
            border.color: Theme.border
            Accessible.role: Accessible.Grouping
            Accessible.name: entry.name

            ColumnLayout {
                id: cardColumn
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Initials { text: entry.initials }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        NameLink {
                            Layout.fillWidth: true
                            text: entry.name
                            onClicked: page.openContact(entry.id)
                        }
                        Cell {
                            visible: entry.hasCode
                            text: entry.code
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                    OButton {
                        text: "Edit"
                        accessibleName: "Edit " + entry.name
                        onClicked: page.editContact(entry.id)
                    }
                    OButton {
                        text: "Delete"
                        danger: true
                        accessibleName: "Delete " + entry.name
                        onClicked: page.viewModel.deleteContact(entry.id)
                    }
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: Theme.spacingM
                    Cell { text: "Company"; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }
                    Cell { Layout.fillWidth: true; text: entry.companyName }
                    Cell { text: "Display Name"; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }
                    Cell { Layout.fillWidth: true; text: entry.displayName }
                }
            }
        }
    }
}
