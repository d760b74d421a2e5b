// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/contacts": the people of the organisation, ten a page, searchable.
OListPage {
    id: page

    required property ContactListViewModel viewModel
    required property QtObject router

    readonly property var columns: [
        { title: "Name", width: 0 },
        { title: "Company", width: 170 },
        { title: "Display Name", width: 170 },
        { title: "Code", width: 110 },
        { title: "Created By", width: 130 },
        { title: "Created At", width: 150 },
        { title: "Actions", width: 150 }
    ]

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
    columnHeader: OTableHeader { columns: page.columns }

    delegate: OTableRow {
        id: row

        required property string id
        required property string name
        required property string initials
        required property string companyName
        required property string displayName
        required property string code
        required property string createdBy
        required property string createdAt

        width: ListView.view ? ListView.view.width : 0
        columns: page.columns
        accessibleName: name
        onClicked: page.router.navigate(page.viewModel.viewHref(row.id))

        RowLayout {
            spacing: Theme.spacingS
            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: Theme.accent
                Text {
                    anchors.centerIn: parent
                    text: row.initials
                    textFormat: Text.PlainText
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: Font.DemiBold
                }
            }
            OButton {
                Layout.fillWidth: true
                flat: true
                text: row.name
                accessibleName: row.name
                onClicked: page.router.navigate(page.viewModel.viewHref(row.id))
            }
        }
        Text { text: row.companyName; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.text }
        Text { text: row.displayName; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.text }
        Text { text: row.code; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.textMuted }
        Text { text: row.createdBy; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.textMuted }
        Text { text: row.createdAt; textFormat: Text.PlainText; elide: Text.ElideRight; color: Theme.textMuted }
        RowLayout {
            spacing: Theme.spacingXs
            OButton {
                text: "Edit"
                accessibleName: "Edit " + row.name
                onClicked: page.router.navigate(page.viewModel.editHref(row.id))
            }
            OButton {
                text: "Delete"
                danger: true
                accessibleName: "Delete " + row.name
                onClicked: page.viewModel.deleteContact(row.id)
            }
        }
    }
}
