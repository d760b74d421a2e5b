// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// The bell's list panel. `bell` is a NotificationBellViewModel; the frame
// that places the bell opens this panel and closes it on closeRequested.
Rectangle {
    id: panel

    required property var bell

    implicitWidth: 360
    implicitHeight: Math.min(380, column.implicitHeight)
    color: Theme.surface
    border.color: Theme.border
    radius: Theme.radius
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Notifications")

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingM
            spacing: Theme.spacingS

            OLabel {
                text: qsTr("Notifications")
                font.bold: true
                font.pixelSize: Theme.fontSizeTitle
            }
            Rectangle {
                visible: panel.bell.panelBadgeText !== ""
                radius: height / 2
                color: Theme.danger
                implicitHeight: 18
                implicitWidth: Math.max(18, badge.implicitWidth + 8)
                OLabel {
                    id: badge
                    anchors.centerIn: parent
                    text: panel.bell.panelBadgeText
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
            Item { Layout.fillWidth: true }
            OButton {
                text: qsTr("Read all")
                enabled: panel.bell.canReadAll
                OToolTip { text: qsTr("Mark all as read"); shown: parent.hovered }
                onClicked: panel.bell.readAll()
            }
            OButton {
                text: qsTr("Clear all")
                enabled: panel.bell.canClearAll
                OToolTip { text: qsTr("Clear all notifications"); shown: parent.hovered }
                onClicked: panel.bell.clearAll()
            }
        }

        OLabel {
            visible: panel.bell.empty
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textMuted
            text: qsTr("You're all caught up")
        }

        ListView {
            id: list
            visible: !panel.bell.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            model: panel.bell.model
            keyNavigationEnabled: true
            activeFocusOnTab: true
            B.ScrollBar.vertical: B.ScrollBar {}

            delegate: ItemDelegate {
                required property int index
                required property string title
                required property string body
                required property string kind
                required property string age
                required property bool read

                width: ListView.view.width
                Accessible.role: Accessible.Button
                Accessible.name: title
                Accessible.onPressAction: panel.bell.activate(index)
                onClicked: panel.bell.activate(index)
                Keys.onReturnPressed: panel.bell.activate(index)

                contentItem: RowLayout {
                    spacing: Theme.spacingS
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 6
                        implicitWidth: 8
                        implicitHeight: 8
                        radius: 4
                        opacity: read ? 0 : 1
                        color: kind === "error" ? Theme.danger
                             : kind === "warning" ? "#f59e0b" : "#7c3aed"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            OLabel {
                                Layout.fillWidth: true
                                text: title
                                font.bold: !read
                                elide: Text.ElideRight
                                wrapMode: Text.NoWrap
                            }
                            OLabel {
                                text: age
                                color: Theme.textMuted
                                font.pixelSize: Theme.fontSizeSmall
                                wrapMode: Text.NoWrap
                            }
                        }
                        OLabel {
                            Layout.fillWidth: true
                            text: body
                            color: Theme.textMuted
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    component ItemDelegate: B.ItemDelegate {}
}
