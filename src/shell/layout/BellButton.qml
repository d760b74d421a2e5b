// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Shell
import Ombrel.Ui

// The header's "Notifications" button with its unread badge.
OIconButton {
    id: button

    required property NotificationBell bell

    iconName: "bell"
    accessibleName: "Notifications"
    Accessible.description: bell.badgeText
    onClicked: bell.togglePanel()

    Rectangle {
        visible: button.bell.badgeText.length > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -4
        height: 18
        width: Math.max(18, badge.implicitWidth + 8)
        radius: 9
        color: Theme.danger
        Text {
            id: badge
            anchors.centerIn: parent
            text: button.bell.badgeText
            textFormat: Text.PlainText
            color: Theme.textOnAccent
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
