// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Ui

// An in-organisation screen that is not built yet: the shell around it works.
// The account page, until the settings hub exists, lists the settings
// screens that are built.
Item {
    id: page

    required property AppServices app

    readonly property bool accountPage: page.app.router.path.split("/")[2] === "account"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacingM

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: page.app.pageTitle
            color: page.app.pageTitle.length > 0 ? Theme.textMuted : Theme.text
            font.pixelSize: Theme.fontSizeTitle
        }
        Repeater {
            model: page.accountPage ? page.app.customers.settingsLinks(page.app.router.nickname) : []
            OButton {
                required property var modelData
                Layout.alignment: Qt.AlignHCenter
                text: modelData.label
                onClicked: page.app.router.navigate(modelData.href)
            }
        }
    }
}
