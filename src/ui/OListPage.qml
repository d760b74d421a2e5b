// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// The frame of every "page of rows from the service" screen, bound to a
// PagedListModel (shell/list): title and count, the "new" button and other
// actions, the search field, the error box, the column header, placeholder
// rows while loading, the empty state, the rows and the pager. A screen sets
// its texts, its delegate (OListRow or OTableRow) and, for a table, its
// OTableHeader as `columnHeader`:
//
//     OListPage {
//         model: viewModel.roles
//         title: "Roles"
//         searchPlaceholder: "Search roles..."
//         newText: "Create Role"
//         onNewClicked: viewModel.create()
//         emptyTitle: "No roles found"
//         columnHeader: OTableHeader { columns: page.columns }
//         delegate: OTableRow { ... }
//     }
//
// It loads the model once when it is built (loadOnStart).
FocusScope {
    id: page

    // A PagedListModel (or anything with its properties and invokables).
    property QtObject model
    property bool loadOnStart: true

    property string title
    property string subtitle
    // A line beside the title ("12 total"); none when empty.
    property string countText
    property bool searchable: true
    property string searchPlaceholder: "Search..."
    // The "new" button; hidden when empty.
    property string newText
    signal newClicked()
    // More buttons beside the "new" one (filters, menus).
    property alias actions: actionsRow.data

    property Component columnHeader: null
    property alias delegate: rows.delegate
    property alias listView: rows
    property int rowSpacing: 0

    // Skeleton rows while loading: how many, how tall, and what they look like.
    property int placeholderCount: model ? model.placeholderCount : 0
    property int placeholderHeight: Theme.controlHeight + Theme.spacingM
    property Component placeholder: Rectangle {
        radius: Theme.radius
        color: Theme.surfaceMuted
    }
    property string loadingText: "Loading..."

    property string emptyTitle: "Nothing here yet"
    property string emptyText
    property string emptyActionText
    signal emptyActionClicked()

    // A button in the error box that loads again; none when empty.
    property string retryText

    property string prevText: "Prev"
    property string nextText: "Next"
    // The pager shows when there is more than one page, or always.
    property bool pagerAlways: false

    readonly property bool loading: !!model && model.loading
    readonly property bool isEmpty: !!model && model.empty
    readonly property string errorText: model ? model.error : ""

    Component.onCompleted: if (loadOnStart && model) model.reload()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXl
        spacing: Theme.spacingM

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Text {
                visible: page.title !== ""
                text: page.title
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeHeadline
                font.weight: Font.DemiBold
                color: Theme.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                visible: page.countText !== ""
                text: page.countText
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeBody
                color: Theme.textMuted
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
            Row {
                id: actionsRow
                spacing: Theme.spacingS
            }
            OButton {
                visible: page.newText !== ""
                primary: true
                text: page.newText
                onClicked: page.newClicked()
            }
        }
        Text {
            Layout.fillWidth: true
            visible: page.subtitle !== ""
            text: page.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSizeBody
            color: Theme.textMuted
        }

        OTextField {
            id: search
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            visible: page.searchable
            focus: true
            placeholderText: page.searchPlaceholder
            text: page.model ? page.model.query : ""
            onTextChanged: if (page.model && page.model.query !== text) page.model.query = text
            onAccepted: if (page.model && page.model.searchNow) page.model.searchNow()
        }

        Rectangle {
            Layout.fillWidth: true
            visible: page.errorText !== ""
            implicitHeight: errorRow.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius
            color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12)
            border.color: Theme.danger
            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                OIcon {
                    name: "circle-alert"
                    color: Theme.danger
                }
                Text {
                    Layout.fillWidth: true
                    text: page.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.fontSizeBody
                    color: Theme.danger
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                OButton {
                    visible: page.retryText !== ""
                    text: page.retryText
                    onClicked: page.model.reload()
                }
            }
        }

        Loader {
            Layout.fillWidth: true
            active: page.columnHeader !== null
            visible: active && !page.isEmpty
            sourceComponent: page.columnHeader
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                visible: page.loading
                spacing: Theme.spacingS
                Accessible.role: Accessible.Indicator
                Accessible.name: page.loadingText
                Repeater {
                    model: page.loading ? page.placeholderCount : 0
                    delegate: Loader {
                        width: parent ? parent.width : 0
                        height: page.placeholderHeight
                        sourceComponent: page.placeholder
                        Accessible.ignored: true
                    }
                }
            }

            OEmptyState {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: Theme.spacingXxl
                width: Math.min(parent.width, 480)
                visible: page.isEmpty
                title: page.emptyTitle
                text: page.emptyText
                actionText: page.emptyActionText
                onActionClicked: page.emptyActionClicked()
            }

            ListView {
                id: rows
                anchors.fill: parent
                visible: !page.loading && !page.isEmpty
                model: page.model
                clip: true
                spacing: page.rowSpacing
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                activeFocusOnTab: false
                B.ScrollBar.vertical: B.ScrollBar { }
            }
        }

        OPager {
            Layout.alignment: Qt.AlignRight
            visible: page.model && (page.pagerAlways || page.model.totalPages > 1 || page.model.page > 1)
            page: page.model ? page.model.page : 1
            totalPages: page.model ? page.model.totalPages : 1
            busy: page.loading
            prevText: page.prevText
            nextText: page.nextText
            onPrev: page.model.prevPage()
            onNext: page.model.nextPage()
        }
    }
}
