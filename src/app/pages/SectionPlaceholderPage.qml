// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Ui

// An in-organisation screen that is not built yet: says so, and the shell
// around it works.
Item {
    id: page

    required property AppServices app

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, 480)
        spacing: Theme.spacingS

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            visible: text !== ""
            text: page.app.pageTitle.replace(" | Ombrel Desk", "")
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }
        OLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "This screen is not available yet."
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
        OButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingS
            text: "Back"
            onClicked: page.app.router.back()
        }
    }
}
