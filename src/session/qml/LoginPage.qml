// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Session
import Ombrel.Ui

// "/login": sends the user to the identity server in the browser and waits
// for the callback to come back.
Rectangle {
    id: page

    required property LoginViewModel viewModel
    property string next: ""

    color: Theme.background
    Component.onCompleted: viewModel.start(next)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingXxl, 480)
        spacing: Theme.spacingL

        Text {
            Layout.fillWidth: true
            text: page.viewModel.heading
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeHeadline
            font.weight: Font.DemiBold
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: page.viewModel.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeBody
            color: Theme.textMuted
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        OLoadingIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: page.viewModel.busy
            running: visible
            accessibleName: "Waiting for sign-in"
        }
        OButton {
            Layout.alignment: Qt.AlignHCenter
            visible: !page.viewModel.busy
            primary: true
            text: page.viewModel.actionText
            onClicked: page.viewModel.action()
        }
    }
}
