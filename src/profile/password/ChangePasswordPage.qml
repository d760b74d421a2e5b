// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Profile
import Ombrel.Ui

B.ScrollView {
    id: page

    required property ChangePasswordViewModel viewModel

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: Math.min(page.availableWidth - 2 * Theme.spacingL, 480)
        x: (page.availableWidth - width) / 2
        spacing: Theme.spacingM

        Item { Layout.preferredHeight: Theme.spacingS }
        OLabel {
            text: "Change Password"
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }
        OLabel {
            Layout.fillWidth: true
            text: "Enter your current password and choose a new one."
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
        PasswordField {
            label: "Current Password"
            text: page.viewModel.current
            error: page.viewModel.currentError
            onTextChanged: page.viewModel.current = text
        }
        PasswordField {
            label: "New Password"
            text: page.viewModel.next
            error: page.viewModel.nextError
            hint: "At least 8 characters, with an uppercase letter, a lowercase letter, and a digit."
            onTextChanged: page.viewModel.next = text
        }
        PasswordField {
            label: "Confirm New Password"
            text: page.viewModel.confirm
            error: page.viewModel.confirmError
            onTextChanged: page.viewModel.confirm = text
            onAccepted: page.viewModel.submit()
        }
        OLabel {
            Layout.fillWidth: true
            visible: text !== ""
            text: page.viewModel.formError
            color: Theme.danger
            wrapMode: Text.Wrap
        }
        OLabel {
            Layout.fillWidth: true
            visible: text !== ""
            text: page.viewModel.success
            color: Theme.success
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: Theme.spacingS
            OButton {
                primary: true
                enabled: !page.viewModel.saving
                text: page.viewModel.saving ? "Saving…" : "Change Password"
                onClicked: page.viewModel.submit()
            }
            OButton {
                text: "Cancel"
                onClicked: page.viewModel.cancel()
            }
        }
    }
}
