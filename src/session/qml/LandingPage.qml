// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Session
import Ombrel.Ui

// "/": the welcome page and the way into an organisation.
Rectangle {
    id: page

    required property LandingViewModel viewModel

    color: Theme.background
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

        RowLayout {
            anchors { fill: parent; leftMargin: Theme.spacingXl; rightMargin: Theme.spacingXl }
            spacing: Theme.spacingM

            Image {
                source: "image://ombrel/app-icon"
                sourceSize: Qt.size(28, 28)
                Accessible.ignored: true
            }
            Text {
                text: "Ombrel Desk"
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeTitle
                font.weight: Font.DemiBold
                color: Theme.text
            }
            Item { Layout.fillWidth: true }

            // Until the token store has answered: neither signed in nor out.
            OLoadingIndicator {
                visible: page.viewModel.loading
                running: visible
                size: 28
            }

            // Signed out. Made only while shown, so that a screen reader is
            // never offered controls that are not on screen.
            Loader {
                active: page.viewModel.signedOut
                visible: active
                sourceComponent: Row {
                    spacing: Theme.spacingM
                    OButton {
                        text: "Sign In"
                        onClicked: page.viewModel.signIn()
                    }
                    OButton {
                        primary: true
                        text: "Get Started"
                        onClicked: page.viewModel.openDashboard()
                    }
                }
            }

            // Signed in: who, then the way in
            Loader {
                active: page.viewModel.signedIn
                visible: active
                sourceComponent: Row {
                    spacing: Theme.spacingM
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32; height: 32; radius: 16
                        color: Theme.accent
                        Accessible.ignored: true
                        Image {
                            id: avatar
                            anchors.fill: parent
                            visible: status === Image.Ready
                            source: page.viewModel.avatarUrl
                            fillMode: Image.PreserveAspectCrop
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: !avatar.visible
                            text: page.viewModel.initials
                            textFormat: Text.PlainText
                            color: Theme.textOnAccent
                            font.pixelSize: Theme.fontSizeSmall
                            font.weight: Font.DemiBold
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: page.viewModel.name
                            textFormat: Text.PlainText
                            color: Theme.text
                            font.pixelSize: Theme.fontSizeBody
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            text: page.viewModel.email
                            textFormat: Text.PlainText
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                    OButton {
                        enabled: !page.viewModel.opening
                        primary: true
                        text: page.viewModel.headerButtonText
                        onClicked: page.viewModel.openDashboard()
                    }
                }
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: header.height / 2
        width: Math.min(parent.width - 2 * Theme.spacingXxl, 640)
        spacing: Theme.spacingL

        Text {
            Layout.fillWidth: true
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
            Layout.fillWidth: true
            text: "Answer customers as they write, keep every ticket moving, and never miss an SLA."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontSizeTitle
            color: Theme.textMuted
        }
        OButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingL
            visible: !page.viewModel.loading
            Accessible.ignored: !visible
            primary: true
            enabled: !page.viewModel.opening
            text: page.viewModel.mainButtonText
            onClicked: page.viewModel.openDashboard()
        }

        // "Go to Dashboard" could not reach the server: the session stays.
        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: page.viewModel.openError !== ""
            visible: active
            sourceComponent: Column {
                spacing: Theme.spacingS
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.viewModel.openError
                    textFormat: Text.PlainText
                    color: Theme.danger
                    font.pixelSize: Theme.fontSizeBody
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                OButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Try again"
                    enabled: !page.viewModel.opening
                    onClicked: page.viewModel.openDashboard()
                }
            }
        }
    }
}
