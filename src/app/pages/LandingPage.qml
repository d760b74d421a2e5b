// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Core
import Ombrel.Ui

// The landing route "/".
Item {
    id: page

    required property Router router

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Ombrel Desk")

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingXxl, 680)
        spacing: Theme.spacingL

        Image {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/Ombrel/Assets/icons/ombrel-desk.svg"
            sourceSize: Qt.size(96, 96)
            Accessible.ignored: true
        }

        OLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Ombrel Desk")
            font.pixelSize: Theme.fontSizeDisplay
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }

        OLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Welcome. Every conversation with your customers, in one desk.")
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeTitle
        }

        OButton {
            id: signIn

            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingL
            primary: true
            text: qsTr("Sign In")
            focus: true
            onClicked: page.router.navigate("/login")
        }
    }
}
