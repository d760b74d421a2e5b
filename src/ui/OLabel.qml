// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Text in the theme's type and colour. Always plain text: data from a
// service is never rendered as markup.
Text {
    textFormat: Text.PlainText
    color: Theme.text
    font.pixelSize: Theme.fontSizeBody
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
