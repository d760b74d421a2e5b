// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Host
import Ombrel.Ui

// The strip at the top of the window that offers a newer version. Its
// controls exist only while an offer stands, so nothing hidden reaches a
// screen reader.
Loader {
    id: loader

    required property UpdateBannerViewModel viewModel

    active: viewModel.visible
    visible: active
    sourceComponent: Rectangle {
        id: banner

        readonly property UpdateBannerViewModel viewModel: loader.viewModel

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
}
