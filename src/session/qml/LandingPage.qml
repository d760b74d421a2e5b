// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Session
import Ombrel.Ui

// "/": the welcome page and the way into an organisation, on the window's
// own background colour.
Item {
    id: page

    required property LandingViewModel viewModel

    Accessible.role: Accessible.Pane
    Accessible.name: "Ombrel Desk"
    Component.onCompleted: viewModel.enter()

    // Header: product name, then the session's actions.
    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        color: Theme.surface
        border.color: Theme.border

        Row {
            anchors { left: parent.left; leftMargin: Theme.spacingXl; verticalCenter: parent.verticalCenter }
            spacing: Theme.spacingM

            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "image://ombrel/app-icon"
                sourceSize: Qt.size(28, 28)
                Accessible.ignored: true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Ombrel Desk"
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeTitle
                font.weight: Font.DemiBold
                color: Theme.text
            }
        }

        Row {
            anchors { right: parent.right; rightMargin: Theme.spacingXl; verticalCenter: parent.verticalCenter }
            spacing: Theme.spacingM

            // Until the token store has answered: neither signed in nor out.
            // The spinner only when that takes a while: a store that answers
            // at once (the usual case) shows none.
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: page.viewModel.loading && slowStore.fired
                sourceComponent: OLoadingIndicator { running: true; size: 28 }
                Timer {
                    id: slowStore
                    property bool fired: false
                    interval: 400
                    running: page.viewModel.loading
                    onTriggered: fired = true
                }
            }

            // The session's actions, once the token store has answered. In
            // a file of their own: the first frame (the loading state)
            // needs none of the controls they are made of.
            Loader {
                readonly property bool ready: !page.viewModel.loading
                anchors.verticalCenter: parent.verticalCenter
                visible: ready
                onReadyChanged: show()
                Component.onCompleted: show()
                function show() {
                    if (ready)
                        setSource(Qt.resolvedUrl("LandingHeaderActions.qml"), { viewModel: page.viewModel })
                    else
                        source = ""
                }
            }
        }
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: header.height / 2
        width: Math.min(parent.width - 2 * Theme.spacingXxl, 640)
        spacing: Theme.spacingL

        Text {
            width: parent.width
            text: "Your support desk, on your desktop"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeDisplay
            font.weight: Font.Bold
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: "Answer customers as they write, keep every ticket moving, and never miss an SLA."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeTitle
            color: Theme.textMuted
        }
        // "Get Started Now" / "Go to Dashboard", and the error with its
        // retry: like the header's actions, made once the store answered.
        Item {
            width: parent.width
            height: mainActions.height + Theme.spacingL
            visible: mainActions.ready

            Loader {
                id: mainActions
                readonly property bool ready: !page.viewModel.loading
                anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
                visible: ready
                onReadyChanged: show()
                Component.onCompleted: show()
                function show() {
                    if (ready)
                        setSource(Qt.resolvedUrl("LandingMainActions.qml"), { viewModel: page.viewModel })
                    else
                        source = ""
                }
            }
        }
    }
}
