// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Ui

// The account page until its own screen is built: the way into the
// workspace's administration screens that exist so far.
Item {
    id: page

    required property AppServices app
    readonly property string base: "/" + page.app.router.nickname

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacingM

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: page.app.pageTitle
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeTitle
        }
        OButton {
            Layout.alignment: Qt.AlignHCenter
            text: "Roles"
            onClicked: page.app.router.navigate(page.base + "/roles")
        }
        OButton {
            Layout.alignment: Qt.AlignHCenter
            text: "Settings"
            onClicked: page.app.router.navigate(page.base + "/settings")
        }
        Repeater {
            model: page.app.customers.settingsLinks(page.app.router.nickname)
            OButton {
                required property var modelData
                Layout.alignment: Qt.AlignHCenter
                text: modelData.label
                onClicked: page.app.router.navigate(modelData.href)
            }
        }
    }
}
