// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Core
import Ombrel.Ui

// Any route without a page of its own.
Item {
    id: page

    required property Router router

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacingL

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Not found")
            font.pixelSize: Theme.fontSizeHeadline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            // The route comes from a link or a deep link: shown as plain text.
            text: page.router.path
            color: Theme.textMuted
        }

        OButton {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Back to start")
            focus: true
            onClicked: page.router.replace("/")
        }
    }
}
