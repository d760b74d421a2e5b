// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Ui

// "/<nick>/dashboard" until the dashboard itself is built: the organisation
// the user is in. The way out is the shell's account menu.
Item {
    id: page

    required property AppServices app

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacingL

        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: page.app.shell.organisationName(page.app.router.nickname)
            font.pixelSize: Theme.fontSizeHeadline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        OLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "Dashboard"
            color: Theme.textMuted
        }
    }
}
