// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// What PermissionGuard shows instead of a screen the user may not see.
// `resource` and `action` are the keys the guard asked for (report, read).
B.ScrollView {
    id: view

    property string resource
    property string action

    signal goToDashboard
    signal goBack

    contentWidth: availableWidth
    clip: true

    component Badge: Rectangle {
        property alias text: label.text
        implicitWidth: label.implicitWidth + 2 * Theme.spacingS
        implicitHeight: label.implicitHeight + Theme.spacingXs
        radius: height / 2
        color: Theme.surfaceMuted
        border.color: Theme.border
        Text {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontSizeSmall
            color: Theme.textMuted
        }
    }

    component Panel: Rectangle {
        default property alias contents: column.data
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 2 * Theme.spacingL
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Theme.spacingL
            spacing: Theme.spacingS
        }
    }

    component Line: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.fontSizeBody
        color: Theme.text
    }

    ColumnLayout {
        width: Math.min(view.availableWidth - 2 * Theme.spacingXl, 640)
        x: (view.availableWidth - width) / 2
        spacing: Theme.spacingL

        Item { Layout.preferredHeight: Theme.spacingXl }

        Badge {
            Layout.alignment: Qt.AlignHCenter
            text: "Access Control"
        }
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
        Line {
            text: "You don't have permission to view this page. Contact your administrator to request access."
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textMuted
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingM
            OButton {
                text: "Go to Dashboard"
                primary: true
                onClicked: view.goToDashboard()
            }
            OButton {
                text: "Go Back"
                onClicked: view.goBack()
            }
        }

        Panel {
            Line { text: "Permission Required"; font.bold: true }
            Line { text: "Your account does not have the necessary role or permission to access this section." }
            Badge { text: view.resource + ":" + view.action }
        }
        Panel {
            Line { text: "What to do?"; font.bold: true }
            Line { text: "Contact your administrator" }
            Line { text: "Ask them to grant you the " + view.resource + " permission for your role." }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Panel {
                Line { text: "Resource"; font.bold: true }
                Line { text: view.resource; font.family: "monospace" }
                Line { text: "Section requested"; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }
            }
            Panel {
                Line { text: "Action"; font.bold: true }
                Line { text: view.action; font.family: "monospace" }
                Line { text: "Permission needed"; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }
            }
        }
        Item { Layout.preferredHeight: Theme.spacingXl }
    }
}
