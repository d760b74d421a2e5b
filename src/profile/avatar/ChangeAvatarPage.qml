// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Dialogs
import QtQuick.Layouts
import Ombrel.Profile
import Ombrel.Ui

B.ScrollView {
    id: page

    required property ChangeAvatarViewModel viewModel

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: Math.min(page.availableWidth - 2 * Theme.spacingL, 480)
        x: (page.availableWidth - width) / 2
        spacing: Theme.spacingM

        Item { Layout.preferredHeight: Theme.spacingS }
        OLabel {
            text: "Change Avatar"
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }
        OAvatar {
            Layout.alignment: Qt.AlignHCenter
            size: 128
            name: page.viewModel.initial
            source: page.viewModel.previewSource
            accessibleName: "Avatar preview"
        }
        OLabel {
            Layout.alignment: Qt.AlignHCenter
            visible: page.viewModel.hasPending
            text: page.viewModel.pendingName
            color: Theme.textMuted
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingS
            OButton {
                enabled: !page.viewModel.busy
                text: page.viewModel.chooseText
                onClicked: chooser.open()
            }
            OButton {
                visible: page.viewModel.hasPending
                enabled: !page.viewModel.busy
                text: "Cancel"
                onClicked: page.viewModel.cancel()
            }
        }
        OLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "JPG or PNG, up to 25MB. Large photos are resized automatically."
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            wrapMode: Text.Wrap
        }
        OLabel {
            Layout.fillWidth: true
            visible: text !== ""
            text: page.viewModel.error
            color: Theme.danger
            wrapMode: Text.Wrap
        }
        OLabel {
            Layout.fillWidth: true
            visible: text !== ""
            text: page.viewModel.success
            color: Theme.success
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingS
            OButton {
                primary: true
                enabled: page.viewModel.canSave
                text: page.viewModel.saving ? "Saving…" : "Save Avatar"
                onClicked: page.viewModel.save()
            }
            OButton {
                visible: page.viewModel.currentAvatar !== ""
                enabled: !page.viewModel.busy
                danger: true
                text: page.viewModel.removing ? "Removing…" : "Remove Photo"
                onClicked: page.viewModel.remove()
            }
        }
    }

    FileDialog {
        id: chooser
        title: "Choose Image"
        nameFilters: ["Images (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)"]
        onAccepted: page.viewModel.chooseFile(selectedFile)
    }
}
