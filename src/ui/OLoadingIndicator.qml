// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A spinner with an optional line of text ("Loading agents..."). It only
// animates while visible and `running`; a screen reader reads the text
// (else "Loading") unless `accessibleName` says otherwise.
Row {
    id: indicator

    property bool running: true
    property string text
    property int size: 24
    property string accessibleName: text !== "" ? text : "Loading"

    spacing: Theme.spacingS
    Accessible.role: Accessible.Indicator
    Accessible.name: indicator.accessibleName

    // Eight dots on a ring, the brightest one stepping round it eight times
    // a second: plain items, so that a page showing only this (the landing
    // page while the token store opens) needs none of Qt Quick Controls. The
    // ring stands still (a turning one redraws the window every frame, and
    // its turned dots are drawn apart from everything else).
    Item {
        id: spinner
        property int head: 0
        anchors.verticalCenter: parent.verticalCenter
        width: indicator.size
        height: indicator.size
        Accessible.ignored: true

        component Dot: Rectangle {
            required property int index
            readonly property real dot: Math.max(3, spinner.width / 6)
            readonly property real angle: index * Math.PI / 4
            x: (spinner.width - dot) / 2 + Math.cos(angle) * (spinner.width - dot) / 2
            y: (spinner.height - dot) / 2 + Math.sin(angle) * (spinner.height - dot) / 2
            width: dot
            height: dot
            radius: dot / 2
            color: Theme.accent
            // The head is opaque; the dots behind it fade.
            opacity: 1 - 0.8 * ((spinner.head - index + 8) % 8) / 7
        }
        // Written out rather than repeated: a Repeater brings in the model
        // machinery for eight fixed dots.
        Dot { index: 0 }
        Dot { index: 1 }
        Dot { index: 2 }
        Dot { index: 3 }
        Dot { index: 4 }
        Dot { index: 5 }
        Dot { index: 6 }
        Dot { index: 7 }
        Timer {
            interval: 125
            repeat: true
            running: indicator.running && indicator.visible
            onTriggered: spinner.head = (spinner.head + 1) % 8
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: indicator.text !== ""
        text: indicator.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontSizeBody
        color: Theme.textMuted
        Accessible.ignored: true
    }
}
