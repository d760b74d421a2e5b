// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Team
import Ombrel.Ui

// The settings area's gate, around the settings layout:
//
//     SettingsGuard {
//         checker: team.permissions
//         SettingsLayout { ... }   // made only once allowed
//     }
//
// Needs `organization`/read, asked anew on entering every route under
// /<nick>/settings; the WhatsApp page (/<nick>/settings/whatsapp) is shown
// without asking. Spinner while checking; denied: "Access Denied".
Item {
    id: guard

    required property PermissionChecker checker
    default property Component content
    readonly property alias gate: gate
    readonly property Item item: screen.item

    PermissionGate {
        id: gate
        checker: guard.checker
        settingsArea: true
    }

    OLoadingIndicator {
        anchors.centerIn: parent
        visible: gate.checking
        running: visible
        accessibleName: "Checking access"
    }

    Loader {
        id: screen
        anchors.fill: parent
        focus: true
        active: gate.allowed
        sourceComponent: guard.content
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingXl, 520)
        visible: gate.denied
        spacing: Theme.spacingM

        Text {
            Layout.fillWidth: true
            text: "Access Denied"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeHeadline
            font.bold: true
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: "You don't have permission to view Settings. Contact your administrator to request access."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeBody
            color: Theme.textMuted
        }
    }
}
