// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Shell
import Ombrel.Ui

// The account menu of the rail and of the narrow header.
OMenu {
    id: menu

    required property ShellViewModel shell
    required property AvailabilityHook availability
    required property NotificationBell bell
    property bool withNotifications: false

    title: "Account menu"
    menuWidth: 240

    OMenuItem {
        enabled: false
        Accessible.name: menu.shell.displayName
        contentItem: RowLayout {
            spacing: Theme.spacingS
            Avatar { shell: menu.shell }
            ColumnLayout {
                spacing: 0
                OLabel { text: menu.shell.displayName; font.weight: Font.DemiBold }
                OLabel {
                    visible: text.length > 0
                    text: menu.shell.email
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
        }
    }
    OMenuSeparator {}
    // Filled by the availability part; hidden until it has loaded.
    OMenuItem {
        visible: menu.availability.shown
        height: visible ? implicitHeight : 0
        checkable: true
        checked: menu.availability.available
        text: menu.availability.title
        onTriggered: menu.availability.requestToggle(checked)
    }
    OMenuSeparator { visible: menu.availability.shown }
    OMenuItem {
        iconName: "bell"
        visible: menu.withNotifications
        height: visible ? implicitHeight : 0
        text: menu.bell.unreadCount > 0 ? "Notifications (" + menu.bell.unreadCount + ")" : "Notifications"
        Accessible.name: "Notifications"
        onTriggered: menu.bell.openPanel()
    }
    OMenuItem {
        iconName: "user"
        text: "Account"
        onTriggered: menu.shell.openProfile()
    }
    OMenuItem {
        text: "Knowledge Base"
        onTriggered: menu.shell.navigate("/" + menu.shell.nickname + "/knowledge-base")
    }
    OMenuItem {
        text: "Dark mode"
        checkable: true
        checked: menu.shell.darkMode
        onTriggered: menu.shell.darkMode = checked
    }
    OMenuSeparator {}
    OMenuItem {
        iconName: "log-out"
        text: "Log out"
        danger: true
        onTriggered: menu.shell.signOut()
    }
}
