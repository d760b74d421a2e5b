// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// "Prev", "Page X of Y", "Next": one page back or forward. Prev is disabled
// on page 1 and Next on the last page. The texts are settable for screens
// that word them differently ("Previous", "Page 2 / 5").
RowLayout {
    id: pager

    property int page: 1
    property int totalPages: 1
    property bool busy: false
    property string prevText: "Prev"
    property string nextText: "Next"
    property string pageText: "Page " + page + " of " + totalPages

    signal prev()
    signal next()

    spacing: Theme.spacingS

    OButton {
        iconName: "chevron-left"
        text: pager.prevText
        enabled: pager.page > 1 && !pager.busy
        onClicked: pager.prev()
    }
    Text {
        text: pager.pageText
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontSizeBody
        color: Theme.textMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OButton {
        iconName: "chevron-right"
        text: pager.nextText
        enabled: pager.page < pager.totalPages && !pager.busy
        onClicked: pager.next()
    }
}
