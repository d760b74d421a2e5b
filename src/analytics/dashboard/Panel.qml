// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Ui

// A titled card of the dashboard; its children go below the title.
Rectangle {
    id: panel

    property string title
    property string subtitle
    property Item badge: null
    default property alias content: body.data

    color: Theme.surface
    radius: Theme.radiusLarge
    border.color: Theme.border
    implicitHeight: column.implicitHeight + 2 * Theme.spacingL
    implicitWidth: column.implicitWidth + 2 * Theme.spacingL

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacingL
        spacing: Theme.spacingM

        ColumnLayout {
            spacing: 2
            visible: panel.title.length > 0
            OLabel {
                text: panel.title
                font.pixelSize: Theme.fontSizeTitle
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            OLabel {
                visible: panel.subtitle.length > 0
                text: panel.subtitle
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacingS
        }
    }
}
