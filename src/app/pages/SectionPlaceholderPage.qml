// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Ui

// An in-organisation screen that is not built yet: the shell around it works.
Item {
    id: page

    required property AppServices app

    OLabel {
        anchors.centerIn: parent
        text: page.app.pageTitle
        color: page.app.pageTitle.length > 0 ? Theme.textMuted : Theme.text
        font.pixelSize: Theme.fontSizeTitle
    }
}
