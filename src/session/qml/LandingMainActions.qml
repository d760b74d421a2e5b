// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Session
import Ombrel.Ui

// The landing page's main button, and the error with a retry when "Go to
// Dashboard" could not reach the server (the session stays).
Column {
    id: actions

    required property LandingViewModel viewModel

    spacing: Theme.spacingL

    OButton {
        anchors.horizontalCenter: parent.horizontalCenter
        primary: true
        enabled: !actions.viewModel.opening
        text: actions.viewModel.mainButtonText
        onClicked: actions.viewModel.openDashboard()
    }

    // "Go to Dashboard" could not reach the server: the session stays.
    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        active: actions.viewModel.openError !== ""
        visible: active
        sourceComponent: Column {
            spacing: Theme.spacingS
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: actions.viewModel.openError
                textFormat: Text.PlainText
                color: Theme.danger
                font.pixelSize: Theme.fontSizeBody
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            OButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Try again"
                enabled: !actions.viewModel.opening
                onClicked: actions.viewModel.openDashboard()
            }
        }
    }
}
