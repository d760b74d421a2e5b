// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Profile
import Ombrel.Ui

B.ScrollView {
    id: page

    required property EditProfileViewModel viewModel

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: Math.min(page.availableWidth - 2 * Theme.spacingL, 560)
        x: (page.availableWidth - width) / 2
        spacing: Theme.spacingM

        Item { Layout.preferredHeight: Theme.spacingS }
        OLabel {
            text: "Edit Profile"
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }
        // Placeholders while the profile loads.
        Repeater {
            model: page.viewModel.loading ? 4 : 0
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Theme.controlHeight
                radius: Theme.radius
                color: Theme.surfaceMuted
            }
        }
        OLabel {
            Layout.fillWidth: true
            visible: !page.viewModel.loading && page.viewModel.loadError !== ""
            text: page.viewModel.loadError
            color: Theme.danger
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            visible: !page.viewModel.loading && page.viewModel.loadError === ""
            Layout.fillWidth: true
            spacing: Theme.spacingM
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                OTextField {
                    Layout.fillWidth: true
                    label: "First Name"
                    text: page.viewModel.firstName
                    error: page.viewModel.firstNameError
                    onTextChanged: page.viewModel.firstName = text
                }
                OTextField {
                    Layout.fillWidth: true
                    label: "Last Name"
                    text: page.viewModel.lastName
                    error: page.viewModel.lastNameError
                    onTextChanged: page.viewModel.lastName = text
                }
            }
            OTextField {
                Layout.fillWidth: true
                label: "Username"
                text: page.viewModel.username
                error: page.viewModel.usernameError
                onTextChanged: page.viewModel.username = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Email"
                placeholderText: "name@example.com"
                inputMethodHints: Qt.ImhEmailCharactersOnly
                text: page.viewModel.email
                error: page.viewModel.emailError
                onTextChanged: page.viewModel.email = text
            }
            OSelect {
                Layout.fillWidth: true
                label: "Country"
                model: page.viewModel.countryNames
                currentIndex: page.viewModel.countryIndex
                onActivated: index => page.viewModel.countryIndex = index
            }
            OTextField {
                Layout.fillWidth: true
                label: "Phone Number"
                placeholderText: "Enter phone number"
                prefix: page.viewModel.dialCode
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: page.viewModel.phone
                error: page.viewModel.phoneError
                onTextChanged: page.viewModel.phone = text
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
            }
            OButton {
                primary: true
                enabled: !page.viewModel.saving
                text: page.viewModel.saving ? "Saving…" : "Save Changes"
                onClicked: page.viewModel.save()
            }
        }
        Item { Layout.preferredHeight: Theme.spacingL }
    }
}
