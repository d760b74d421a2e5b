// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// A labelled text field with its error line.
ColumnLayout {
    id: field

    property string label
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property string error
    property string prefix

    spacing: Theme.spacingXs

    Text {
        text: field.label
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            visible: field.prefix !== ""
            text: field.prefix
            textFormat: Text.PlainText
            color: Theme.textMuted
        }
        B.TextField {
            id: input
            Layout.fillWidth: true
            Accessible.name: field.label
        }
    }
    Text {
        visible: field.error !== ""
        text: field.error
        textFormat: Text.PlainText
        color: Theme.danger
        font.pixelSize: Theme.fontSizeSmall
    }
}
