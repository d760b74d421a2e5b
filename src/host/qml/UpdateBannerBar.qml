// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Host
import Ombrel.Ui

// The update offer itself: the text, "Update now" and "Later", or the
// progress of the install. Made by UpdateBanner while an offer stands.
Rectangle {
    id: banner

    required property UpdateBannerViewModel viewModel

    implicitHeight: column.implicitHeight + 2 * Theme.spacingS
    color: Theme.surfaceMuted
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors {
            left: parent.left
            right: parent.right
            verticalCenter: parent.verticalCenter
            margins: Theme.spacingL
        }
        spacing: Theme.spacingXs

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            Text {
                Layout.fillWidth: true
                text: banner.viewModel.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            OButton {
                visible: !banner.viewModel.installing
                primary: true
                text: "Update now"
                onClicked: banner.viewModel.updateNow()
            }
            OButton {
                visible: !banner.viewModel.installing
                text: "Later"
                onClicked: banner.viewModel.later()
            }
            B.ProgressBar {
                visible: banner.viewModel.installing
                Layout.preferredWidth: 200
                indeterminate: banner.viewModel.progress < 0
                value: Math.max(0, banner.viewModel.progress)
                Accessible.name: banner.viewModel.progressText
            }
            Text {
                visible: banner.viewModel.installing
                text: banner.viewModel.progressText
                textFormat: Text.PlainText
                color: Theme.textMuted
            }
        }
        Text {
            visible: banner.viewModel.error !== ""
            text: banner.viewModel.error
            textFormat: Text.PlainText
            color: Theme.danger
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
