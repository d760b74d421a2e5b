// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A themed tooltip. Put one inside a control and bind `shown`:
//     OToolTip { text: "Search"; shown: button.hovered || button.visualFocus }
// It waits `delay` before it shows; the text is plain.
B.ToolTip {
    id: tip

    property bool shown: false

    visible: shown && text !== ""
    delay: 500
    timeout: -1
    padding: Theme.spacingS
    font.pixelSize: Theme.fontSizeSmall

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: Theme.dark ? Theme.background : Theme.textOnAccent
    }
    background: Rectangle {
        radius: Theme.radius
        color: Theme.dark ? Theme.text : "#2b3038"
    }
}
