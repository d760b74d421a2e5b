// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Shell
import Ombrel.Ui

// Ctrl+K: one input, the grouped results, the key hints.
B.Popup {
    id: dialog

    required property GlobalSearchViewModel search

    modal: true
    visible: search.open
    onClosed: search.close()
    x: (parent ? parent.width - width : 0) / 2
    y: 80
    width: Math.min(640, parent ? parent.width - 2 * Theme.spacingXl : 640)
    height: Math.min(520, parent ? parent.height - 120 : 520)
    padding: 0
    closePolicy: B.Popup.CloseOnEscape | B.Popup.CloseOnPressOutside

    Connections {
        target: dialog.search
        function onFocusRequested() { input.forceActiveFocus() }
    }

    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: 0
        OTextField {
            id: input
            Layout.fillWidth: true
            Layout.margins: Theme.spacingM
            placeholderText: "Search tickets, contacts, customers, agents…"
            text: dialog.search.query
            onTextChanged: if (dialog.search.query !== text) dialog.search.query = text
            onAccepted: dialog.search.openSelected()
            // The field leaves these keys to us.
            Keys.onEscapePressed: dialog.search.close()
            Keys.onDownPressed: dialog.search.moveSelection(1)
            Keys.onUpPressed: dialog.search.moveSelection(-1)
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }

        OLoadingIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: dialog.search.busy
            running: visible
            text: "Searching"
        }
        OLabel {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: dialog.search.statusText
            color: dialog.search.error.length > 0 ? Theme.danger : Theme.textMuted
        }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: dialog.search
            currentIndex: dialog.search.selectedIndex
            Accessible.role: Accessible.List
            Accessible.name: "Search results"
            delegate: Column {
                id: row
                required property int index
                required property string title
                required property string subtitle
                required property string heading
                required property bool firstInGroup
                required property string type
                required property string number
                width: list.width

                OLabel {
                    visible: row.firstInGroup
                    leftPadding: Theme.spacingM
                    topPadding: Theme.spacingS
                    text: row.heading
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: Font.DemiBold
                    color: Theme.textMuted
                    Accessible.role: Accessible.Heading
                }
                Rectangle {
                    width: row.width
                    height: Theme.controlHeight + 10
                    color: row.index === dialog.search.selectedIndex ? Theme.surfaceMuted : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: row.title
                    Accessible.description: row.subtitle
                    Accessible.onPressAction: dialog.search.openResult(row.index)
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: dialog.search.select(row.index)
                        onClicked: dialog.search.openResult(row.index)
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        x: Theme.spacingM
                        width: parent.width - 2 * Theme.spacingM
                        OLabel {
                            width: parent.width
                            text: row.number.length > 0 ? row.number + "  " + row.title : row.title
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                        }
                        OLabel {
                            width: parent.width
                            visible: text.length > 0
                            text: row.subtitle
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
        RowLayout {
            Layout.margins: Theme.spacingS
            spacing: Theme.spacingL
            Repeater {
                model: [["↑↓", "Navigate"], ["↵", "Open"], ["ESC", "Close"]]
                delegate: OLabel {
                    required property var modelData
                    text: modelData[0] + " " + modelData[1]
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
        }
    }
}
