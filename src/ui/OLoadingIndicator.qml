// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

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

    B.BusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
        width: indicator.size
        height: indicator.size
        padding: 0
        running: indicator.running && indicator.visible
        palette.dark: Theme.accent
        Accessible.ignored: true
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
