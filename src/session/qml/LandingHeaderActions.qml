// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Session
import Ombrel.Ui

// The landing page's header actions: "Sign In" and "Get Started" while
// signed out; who is signed in and the way in while signed in.
Item {
    id: actions

    required property LandingViewModel viewModel

    implicitWidth: signedOut.active ? signedOut.implicitWidth : signedIn.implicitWidth
    implicitHeight: signedOut.active ? signedOut.implicitHeight : signedIn.implicitHeight

    // Signed out. Made only while shown, so that a screen reader is
    // never offered controls that are not on screen.
    Loader {
        id: signedOut
        anchors.verticalCenter: parent.verticalCenter
        active: actions.viewModel.signedOut
        visible: active
        sourceComponent: Row {
            spacing: Theme.spacingM
            OButton {
                text: "Sign In"
                onClicked: actions.viewModel.signIn()
            }
            OButton {
                primary: true
                text: "Get Started"
                onClicked: actions.viewModel.openDashboard()
            }
        }
    }

    // Signed in: who, then the way in
    Loader {
        id: signedIn
        anchors.verticalCenter: parent.verticalCenter
        active: actions.viewModel.signedIn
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
                    source: actions.viewModel.avatarUrl
                    fillMode: Image.PreserveAspectCrop
                }
                Text {
                    anchors.centerIn: parent
                    visible: !avatar.visible
                    text: actions.viewModel.initials
                    textFormat: Text.PlainText
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: Font.DemiBold
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: actions.viewModel.name
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeBody
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    text: actions.viewModel.email
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
            OButton {
                enabled: !actions.viewModel.opening
                primary: true
                text: actions.viewModel.headerButtonText
                onClicked: actions.viewModel.openDashboard()
            }
        }
    }
}
