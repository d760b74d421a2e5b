// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A row of tabs from a list of titles; `currentIndex` is the open one and
// activated() says the user chose one (a click, the arrow keys, or a screen
// reader pressing the tab). The bar's accessible name is `accessibleName`.
B.TabBar {
    id: bar

    property var model: []
    property string accessibleName
    signal activated(int index)

    spacing: Theme.spacingXs
    font.pixelSize: Theme.fontSizeBody
    Accessible.role: Accessible.PageTabList
    Accessible.name: bar.accessibleName

    background: Rectangle {
        color: "transparent"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.border
        }
    }

    Repeater {
        model: bar.model
        delegate: B.TabButton {
            id: tab
            required property int index
            required property var modelData
            text: String(modelData)
            width: implicitWidth
            leftPadding: Theme.spacingM
            rightPadding: Theme.spacingM
            font: bar.font
            Accessible.role: Accessible.PageTab
            Accessible.name: tab.text
            Accessible.checkable: true
            Accessible.checked: tab.checked
            Accessible.onPressAction: tab.choose()
            onClicked: bar.activated(index)

            function choose() {
                if (!tab.enabled)
                    return
                bar.currentIndex = index
                tab.clicked()
            }

            contentItem: Text {
                text: tab.text
                textFormat: Text.PlainText
                font.pixelSize: tab.font.pixelSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: tab.checked ? Theme.accent : tab.enabled ? Theme.textMuted : Theme.border
                font.weight: tab.checked ? Font.DemiBold : Font.Normal
            }
            background: Item {
                implicitHeight: Theme.controlHeight
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 2
                    visible: tab.checked
                    color: Theme.accent
                }
                OFocusRing { target: tab; anchors.margins: 0 }
            }
        }
    }
}
