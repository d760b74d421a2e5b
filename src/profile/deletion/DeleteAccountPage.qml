// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Profile
import Ombrel.Ui

B.ScrollView {
    id: page

    required property DeleteAccountViewModel viewModel
    /// Opens the data-deletion policy.
    signal policyRequested()

    contentWidth: availableWidth
    clip: true

    component Para: OLabel {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
    component Point: Para {
        Layout.leftMargin: Theme.spacingM
        text: "• "
    }

    ColumnLayout {
        width: Math.min(page.availableWidth - 2 * Theme.spacingL, 560)
        x: (page.availableWidth - width) / 2
        spacing: Theme.spacingM

        Item { Layout.preferredHeight: Theme.spacingS }
        OLabel {
            text: page.viewModel.closed ? "Your account has been closed" : "Delete Account"
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }

        // The closed state.
        ColumnLayout {
            visible: page.viewModel.closed
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Para { text: "You have been signed out everywhere." }
            Para { text: page.viewModel.purgeText; font.weight: Font.DemiBold }
            Para {
                text: "Nothing has been erased yet. Sign in again before then and your account comes back exactly as it was. After that it cannot be recovered."
            }
            OButton {
                text: "What is deleted, what is kept"
                onClicked: page.policyRequested()
            }
            OButton {
                primary: true
                text: "Done"
                onClicked: page.viewModel.done()
            }
        }

        ColumnLayout {
            visible: !page.viewModel.closed
            Layout.fillWidth: true
            spacing: Theme.spacingS

            Para { text: "Closed now, erased in 30 days."; color: Theme.textMuted }
            Para { text: "Straight away:"; font.weight: Font.DemiBold }
            Point { text: "• you are signed out of every device and every Ombrel app — this is one account across all of them;" }
            Point { text: "• the account stops working. The only thing it can still be used for is signing in to cancel." }
            Para { text: "After 30 days:"; font.weight: Font.DemiBold }
            Point { text: "• your profile, email address, phone number and password are erased, along with your membership of every organization;" }
            Point { text: "• the tickets and messages your organization owns stay in place, no longer carrying your name;" }
            Para { text: "You can change your mind at any point in those 30 days — just sign in again. Nothing is erased until they are up." }
            OButton {
                text: "Read the full policy"
                onClicked: page.policyRequested()
            }

            // The refusal while the user is an organisation's only owner.
            Rectangle {
                visible: page.viewModel.soleOwner
                Layout.fillWidth: true
                implicitHeight: owner.implicitHeight + 2 * Theme.spacingM
                radius: Theme.radius
                color: "transparent"
                border.color: Theme.warning
                ColumnLayout {
                    id: owner
                    anchors.fill: parent
                    anchors.margins: Theme.spacingM
                    spacing: Theme.spacingS
                    Para { text: page.viewModel.soleOwnerLead; font.weight: Font.DemiBold }
                    Repeater {
                        model: page.viewModel.soleOwnerOrganisations
                        Point { required property string modelData; text: "• " + modelData }
                    }
                    Para { text: page.viewModel.soleOwnerExplanation }
                    Para { text: page.viewModel.soleOwnerMessage; color: Theme.textMuted }
                }
            }

            OTextField {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                label: page.viewModel.emailPrompt
                placeholderText: page.viewModel.accountEmail
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhEmailCharactersOnly
                error: page.viewModel.emailError
                text: page.viewModel.typedEmail
                onTextChanged: page.viewModel.typedEmail = text
            }
            PasswordField {
                label: "Current Password"
                text: page.viewModel.password
                error: page.viewModel.passwordError
                onTextChanged: page.viewModel.password = text
            }
            OCheckBox {
                Layout.fillWidth: true
                text: "I understand I will be signed out everywhere now, and that my account is erased for good in 30 days unless I sign in again before then."
                checked: page.viewModel.acknowledged
                onToggled: page.viewModel.acknowledged = checked
            }
            Para {
                visible: text !== ""
                text: page.viewModel.formError
                color: Theme.danger
            }
            OButton {
                danger: true
                enabled: page.viewModel.canSubmit
                text: page.viewModel.deleting ? "Deleting…" : "Delete my account"
                onClicked: page.viewModel.submit()
            }
        }
        Item { Layout.preferredHeight: Theme.spacingL }
    }
}
