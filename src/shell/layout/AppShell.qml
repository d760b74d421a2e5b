// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Shell
import Ombrel.Ui

// The frame of every in-organisation screen: rail (wide) or compact cluster
// and bottom bar (narrow), header, the screen's content, the toast stack,
// global search and the shared confirmation. The screen goes in as the
// shell's children.
Item {
    id: shell

    required property ShellViewModel viewModel
    required property GlobalSearchViewModel search
    required property ToastService toasts
    required property ConfirmDialogService confirm
    required property NotificationBell bell
    required property AvailabilityHook availability
    default property alias content: contentArea.data

    readonly property bool narrow: viewModel.narrow
    // The icon of each rail and bottom-bar entry, by its key.
    readonly property var navIcons: ({
        dashboard: "layout-dashboard", tickets: "ticket", contacts: "users",
        organizations: "building-2", reports: "chart-column", workspace: "settings",
        account: "user"
    })

    // The width can change before the view model is set and while the shell is torn down.
    onWidthChanged: if (viewModel) viewModel.width = width
    Component.onCompleted: viewModel.width = width

    Shortcut {
        sequences: ["Ctrl+K"]
        context: Qt.ApplicationShortcut
        onActivated: shell.search.toggle()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // --- the rail -------------------------------------------------------
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 76
            visible: !shell.narrow
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: Theme.spacingM
                anchors.bottomMargin: Theme.spacingM
                spacing: Theme.spacingXs

                OIconButton {
                    id: switcher
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 44
                    implicitHeight: 44
                    accessibleName: "Switch organization"
                    Accessible.role: Accessible.ButtonMenu
                    onClicked: switcherMenu.open()
                    // The logo, or the organisation's initial while there is none.
                    contentItem: Item {
                        OAvatar {
                            anchors.centerIn: parent
                            size: 36
                            radius: Theme.radius
                            name: shell.viewModel.nickname
                            source: shell.viewModel.currentLogoUrl
                        }
                    }
                    OPopupLoader {
                        id: switcherMenu
                        sourceComponent: OMenu {
                            y: switcher.height
                            title: "Switch organization"
                            menuWidth: 260
                            OMenuItem { enabled: false; text: "Organizations" }
                            Repeater {
                                model: shell.viewModel.organisations
                                delegate: OMenuItem {
                                    required property var modelData
                                    required property int index
                                    iconName: modelData.current ? "check" : ""
                                    text: modelData.name + "  @" + modelData.nickName
                                    Accessible.name: modelData.name
                                    onTriggered: shell.viewModel.switchTo(index)
                                }
                            }
                            OMenuSeparator {}
                            OMenuItem {
                                iconName: "plus"
                                text: "Add Organization"
                                onTriggered: shell.viewModel.addOrganisation()
                            }
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; Layout.margins: Theme.spacingS; height: 1; color: Theme.border }

                Repeater {
                    model: shell.viewModel.railItems
                    delegate: OIconButton {
                        required property var modelData
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 64
                        implicitHeight: 52
                        iconName: shell.navIcons[modelData.key] || ""
                        text: modelData.label
                        checked: modelData.highlighted
                        onClicked: shell.viewModel.navigate(modelData.target)
                    }
                }
                Item { Layout.fillHeight: true }

                AccountButton {
                    Layout.alignment: Qt.AlignHCenter
                    shellModel: shell.viewModel
                    availability: shell.availability
                    bell: shell.bell
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // --- the header -------------------------------------------------
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                color: Theme.surface
                border.color: Theme.border

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacingL
                    anchors.rightMargin: Theme.spacingL
                    spacing: Theme.spacingS

                    OButton {
                        visible: shell.viewModel.showBack
                        iconName: "arrow-left"
                        text: "Back"
                        onClicked: shell.viewModel.back()
                    }
                    Row {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXs
                        clip: true
                        Accessible.role: Accessible.Pane
                        Accessible.name: "Breadcrumbs"
                        Repeater {
                            model: shell.viewModel.crumbs
                            delegate: Row {
                                required property var modelData
                                required property int index
                                spacing: Theme.spacingXs
                                OLabel {
                                    visible: index > 0
                                    text: "/"
                                    color: Theme.textMuted
                                    Accessible.ignored: true
                                }
                                OLabel {
                                    text: modelData.label
                                    wrapMode: Text.NoWrap
                                    color: modelData.last ? Theme.text : Theme.accent
                                    font.weight: modelData.last ? Font.DemiBold : Font.Normal
                                    Accessible.role: modelData.last ? Accessible.StaticText : Accessible.Link
                                    Accessible.onPressAction: if (!modelData.last) shell.viewModel.navigate(modelData.href)
                                    MouseArea {
                                        anchors.fill: parent
                                        enabled: !modelData.last
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: shell.viewModel.navigate(modelData.href)
                                    }
                                }
                            }
                        }
                    }
                    OButton {
                        visible: !shell.narrow
                        iconName: "search"
                        text: "Search…   Ctrl+K"
                        accessibleName: "Search…"
                        Accessible.description: "Ctrl+K"
                        onClicked: shell.search.openDialog()
                    }
                    OIconButton {
                        visible: shell.narrow && shell.viewModel.showNarrowSearch
                        iconName: "search"
                        accessibleName: "Search"
                        onClicked: shell.search.openDialog()
                    }
                    BellButton {
                        bell: shell.bell
                    }
                    // The compact cluster.
                    OButton {
                        visible: shell.narrow && shell.viewModel.createTarget.length > 0
                        iconName: "plus"
                        text: "Create"
                        primary: true
                        onClicked: shell.viewModel.navigate(shell.viewModel.createTarget)
                    }
                    AccountButton {
                        visible: shell.narrow
                        shellModel: shell.viewModel
                        availability: shell.availability
                        bell: shell.bell
                        withNotifications: true
                    }
                }
            }

            // --- the screen -------------------------------------------------
            Item {
                id: contentArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }

            // --- the bottom bar (narrow) ------------------------------------
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                visible: shell.viewModel.showBottomBar
                color: Theme.surface
                border.color: Theme.border
                RowLayout {
                    anchors.fill: parent
                    spacing: 0
                    Repeater {
                        model: shell.viewModel.bottomBarItems
                        delegate: OIconButton {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            iconName: shell.navIcons[modelData.key] || ""
                            text: modelData.label
                            checked: modelData.highlighted
                            onClicked: shell.viewModel.navigate(modelData.target)
                        }
                    }
                }
            }
        }
    }

    // The bell's panel (wide) and side sheet (narrow): the notification part
    // names its QML in bell.panelSource.
    B.Popup {
        id: panel
        visible: shell.bell.panelOpen
        onClosed: shell.bell.closePanel()
        x: shell.width - width - Theme.spacingL
        y: 60
        width: shell.narrow ? Math.min(360, shell.width) : 380
        height: shell.narrow ? shell.height - 60 : Math.min(380, shell.height - 80)
        padding: Theme.spacingM
        background: Rectangle { radius: Theme.radiusLarge; color: Theme.surface; border.color: Theme.border }
        contentItem: Loader {
            id: panelLoader
            // The panel gets its model as a required property. It is made
            // when the panel is first opened, and made again when the
            // notification part names other QML.
            function load() { if (shell.bell.panelSource != "") setSource(shell.bell.panelSource, { bell: shell.bell.panelModel }) }
            Component.onCompleted: if (shell.bell.panelOpen) load()
            Connections {
                target: shell.bell
                function onPanelSourceChanged() { if (panelLoader.source != "" || shell.bell.panelOpen) panelLoader.load() }
                function onPanelOpenChanged() { if (shell.bell.panelOpen && panelLoader.source == "") panelLoader.load() }
            }
            OLabel {
                visible: parent.status !== Loader.Ready
                text: "Notifications"
                font.weight: Font.DemiBold
            }
        }
    }

    ToastStack {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 64
        anchors.rightMargin: Theme.spacingL
        toasts: shell.toasts
        z: 10
    }

    // Global search and the shared confirmation are made when they are first
    // opened, and kept after.
    Loader {
        id: searchLoader
        active: shell.search.open
        Connections {
            target: shell.search
            function onOpenChanged() { if (shell.search.open) searchLoader.active = true }
        }
        sourceComponent: Component {
            GlobalSearchDialog {
                parent: shell
                search: shell.search
            }
        }
    }

    Loader {
        id: confirmLoader
        active: shell.confirm.open
        Connections {
            target: shell.confirm
            function onChanged() { if (shell.confirm.open) confirmLoader.active = true }
        }
        sourceComponent: Component {
            ConfirmDialog {
                service: shell.confirm
            }
        }
    }
}
