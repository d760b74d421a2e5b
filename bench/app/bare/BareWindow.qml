// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// As large as the program's main window, so both draw the same area.
Window {
    width: 1440
    height: 900
    visible: true
    title: "Bare"

    Text {
        anchors.centerIn: parent
        text: "Ombrel Desk"
    }
}
