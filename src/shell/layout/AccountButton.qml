// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Shell
import Ombrel.Ui

// The account button: avatar or initial, the availability dot, and its menu.
OIconButton {
    id: button

    required property ShellViewModel shellModel
    required property AvailabilityHook availability
    required property NotificationBell bell
    property bool withNotifications: false

    implicitWidth: 44
    implicitHeight: 44
    accessibleName: "Account menu"
    showToolTip: false
    Accessible.role: Accessible.ButtonMenu
    onClicked: menu.open()
    OToolTip {
        text: button.availability.title
        shown: button.hovered && button.availability.shown
    }

    contentItem: Item {
        Avatar {
            anchors.centerIn: parent
            shell: button.shellModel
        }
        Rectangle {
            visible: button.availability.shown
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 12; height: 12; radius: 6
            border.color: Theme.surface
            border.width: 2
            color: button.availability.available ? Theme.success : Theme.textMuted
        }
        Rectangle {
            visible: button.withNotifications && button.bell.unreadCount > 0
            anchors.right: parent.right
            anchors.top: parent.top
            width: 10; height: 10; radius: 5
            color: Theme.danger
        }
    }

    OPopupLoader {
        id: menu
        sourceComponent: AccountMenu {
            y: button.withNotifications ? button.height : -implicitHeight
            x: button.withNotifications ? button.width - implicitWidth : button.width
            shell: button.shellModel
            availability: button.availability
            bell: button.bell
            withNotifications: button.withNotifications
        }
    }
}
