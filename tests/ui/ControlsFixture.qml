// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// Every shared control once, each reporting what the user did in `last`.
B.ApplicationWindow {
    id: root

    property string last
    width: 900
    height: 900
    visible: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        OButton { text: "Save"; onClicked: root.last = "button" }
        OIconButton { iconName: "search"; accessibleName: "Search"; onClicked: root.last = "icon button" }
        OTextField { objectName: "field"; Layout.fillWidth: true; label: "Nick Name"; onTextChanged: root.last = "field " + text }
        OTextArea { Layout.fillWidth: true; boxHeight: 60; label: "Description"; onTextChanged: root.last = "area " + text }
        OSelect {
            id: select
            Layout.fillWidth: true
            label: "Country"
            model: [{ id: "a", name: "Alpha" }, { id: "b", name: "Beta" }]
            textRole: "name"
            valueRole: "id"
            currentIndex: -1
            onActivated: index => root.last = "select " + select.valueAt(index)
        }
        OCheckBox { text: "Remember me"; onToggled: root.last = "check " + checked }
        OSwitch { text: "Available"; onToggled: root.last = "switch " + checked }
        ORadioGroup {
            label: "Priority"
            horizontal: true
            model: ["Low", "High"]
            onActivated: index => root.last = "radio " + index
        }
        OListRow { Layout.fillWidth: true; text: "Ada Lovelace"; secondaryText: "ada@example.org"; onClicked: root.last = "list row" }
        OTableHeader { Layout.fillWidth: true; columns: [{ title: "Name", width: 0 }, { title: "Email", width: 160 }] }
        OTableRow {
            Layout.fillWidth: true
            accessibleName: "Grace Hopper"
            columns: [{ title: "Name", width: 0 }, { title: "Email", width: 160 }]
            onClicked: root.last = "table row"
            OLabel { text: "Grace Hopper" }
            OLabel { text: "grace@example.org" }
        }
        OChip { text: "Urgent"; removable: true; onRemoveClicked: root.last = "chip" }
        OTabBar { accessibleName: "Sections"; model: ["General", "Members"]; onActivated: index => root.last = "tab " + index }
        OPager { page: 2; totalPages: 3; onPrev: root.last = "prev"; onNext: root.last = "next" }
        OEmptyState { title: "No roles found"; actionText: "Create Role"; onActionClicked: root.last = "empty" }
        OLoadingIndicator { text: "Loading agents..." }
        OAvatar { name: "Ada"; accessibleName: "Ada's picture" }
        OButton {
            id: menuButton
            text: "More"
            onClicked: menu.open()
            OMenu {
                id: menu
                title: "More actions"
                OMenuItem { text: "Rename"; onTriggered: root.last = "menu rename" }
                OMenuItem { text: "Pinned"; checkable: true; onTriggered: root.last = "menu pinned " + checked }
                OMenu {
                    title: "Sort by"
                    OMenuItem { text: "Newest"; onTriggered: root.last = "menu sort newest" }
                }
            }
        }
        OButton { text: "Open Dialog"; onClicked: dialog.open() }
    }

    ODialog {
        id: dialog
        title: "Delete Role"
        acceptText: "Delete"
        destructive: true
        onAccepted: root.last = "dialog accepted"
        onRejected: root.last = "dialog rejected"
        OLabel { text: "This cannot be undone." }
    }
}
