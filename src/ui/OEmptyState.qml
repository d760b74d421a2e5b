// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// What a list shows when it has nothing: an icon (`iconName`, none when
// empty), a title, a line of text and an optional action button
// ("Create ..."). Texts are plain.
ColumnLayout {
    id: state

    property string title
    property string text
    property string actionText
    property string iconName: "inbox"
    signal actionClicked()

    spacing: Theme.spacingS

    OIcon {
        Layout.alignment: Qt.AlignHCenter
        visible: state.iconName !== ""
        name: state.iconName
        size: 40
        color: Theme.textMuted
    }

    Text {
        Layout.fillWidth: true
        visible: state.title !== ""
        text: state.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.fontSizeTitle
        font.weight: Font.DemiBold
        color: Theme.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        Layout.fillWidth: true
        visible: state.text !== ""
        text: state.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.fontSizeBody
        color: Theme.textMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OButton {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spacingS
        visible: state.actionText !== ""
        primary: true
        text: state.actionText
        onClicked: state.actionClicked()
    }
}
