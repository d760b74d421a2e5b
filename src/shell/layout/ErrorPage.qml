// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Core
import Ombrel.Shell
import Ombrel.Ui

// Any route that does not exist, and errors raised while loading a route:
// outside the shell.
Item {
    id: page

    required property Router router
    property alias status: texts.status
    property alias errorMessage: texts.errorMessage

    ErrorPageTexts { id: texts }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacingL

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: String(texts.status)
            font.pixelSize: Theme.fontSizeDisplay * 2
            font.weight: Font.Bold
            color: Theme.textMuted
        }
        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: texts.heading
            font.pixelSize: Theme.fontSizeHeadline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: texts.message
            color: Theme.textMuted
        }
        OLabel {
            Layout.alignment: Qt.AlignHCenter
            // The route comes from a link or a deep link: plain text.
            text: page.router.path
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingS
            OButton {
                text: "Go back"
                onClicked: page.router.canGoBack ? page.router.back() : page.router.replace("/")
            }
            OButton {
                text: "Home"
                primary: true
                focus: true
                onClicked: page.router.navigate("/")
            }
        }
    }
}
