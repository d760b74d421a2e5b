// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import Ombrel.Ui

// OListPage over a stand-in for PagedListModel: the same properties and
// invokables, recording what the frame asked of it in `last`.
B.ApplicationWindow {
    id: root

    property string last
    property alias model: things
    width: 800
    height: 600
    visible: true

    ListModel {
        id: things
        property string query
        property bool loading: false
        property bool empty: count === 0
        property string error
        property int page: 1
        property int totalPages: 3
        property int placeholderCount: 0
        function reload() { root.last = "reload" }
        function prevPage() { root.last = "prev page" }
        function nextPage() { root.last = "next page" }
        onQueryChanged: root.last = "query " + query
        ListElement { name: "Owner" }
        ListElement { name: "Agent" }
    }

    OListPage {
        anchors.fill: parent
        model: things
        title: "Roles"
        searchPlaceholder: "Search roles..."
        newText: "Create Role"
        onNewClicked: root.last = "new"
        emptyTitle: "No roles found"
        retryText: "Retry"
        delegate: OListRow {
            required property string name
            width: ListView.view.width
            text: name
            onClicked: root.last = "row " + name
        }
    }
}
