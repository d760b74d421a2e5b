// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Session
import Ombrel.Ui

// "/organization/create": a user without an organisation makes one.
Rectangle {
    id: page

    required property CreateOrganisationViewModel viewModel
    readonly property var errors: viewModel.fieldErrors

    color: Theme.background
    Component.onCompleted: viewModel.load()

    B.ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(page.width - 2 * Theme.spacingXxl, 560)
            x: (page.width - width) / 2
            spacing: Theme.spacingM

            Item { Layout.preferredHeight: Theme.spacingXl }
            OButton {
                iconName: "arrow-left"
                text: "Back"
                onClicked: page.viewModel.back()
            }
            Text {
                text: "Create Organization"
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeHeadline
                font.weight: Font.DemiBold
                color: Theme.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            OTextField {
                Layout.fillWidth: true
                label: "Nick Name"
                text: page.viewModel.nickName
                onTextChanged: page.viewModel.nickName = text
                error: page.errors.nickName || ""
            }
            OTextField {
                Layout.fillWidth: true
                label: "Organization Name"
                text: page.viewModel.name
                onTextChanged: page.viewModel.name = text
                error: page.errors.name || ""
            }
            OTextField {
                Layout.fillWidth: true
                label: "Email"
                text: page.viewModel.email
                onTextChanged: page.viewModel.email = text
                error: page.errors.email || ""
            }

            OSelect {
                Layout.fillWidth: true
                label: "Country"
                placeholderText: "Select Country"
                model: page.viewModel.countries
                textRole: "name"
                valueRole: "id"
                currentIndex: count > 0 ? indexOfValue(page.viewModel.countryId) : -1
                error: page.errors.countryId || ""
                onActivated: index => page.viewModel.countryId = String(valueAt(index))
            }

            OTextField {
                Layout.fillWidth: true
                label: "Phone Number"
                prefix: page.viewModel.phoneCode
                placeholderText: page.viewModel.phonePlaceholder
                text: page.viewModel.phoneNumber
                onTextChanged: page.viewModel.phoneNumber = text
                error: page.errors.phoneNumber || ""
            }
            OTextField {
                Layout.fillWidth: true
                label: "Line 1"
                text: page.viewModel.line1
                onTextChanged: page.viewModel.line1 = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Line 2"
                text: page.viewModel.line2
                onTextChanged: page.viewModel.line2 = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "City"
                text: page.viewModel.city
                onTextChanged: page.viewModel.city = text
            }
            OTextField {
                Layout.fillWidth: true
                visible: page.viewModel.showRegion
                label: page.viewModel.regionLabel
                text: page.viewModel.region
                onTextChanged: page.viewModel.region = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Postal Code"
                text: page.viewModel.postalCode
                onTextChanged: page.viewModel.postalCode = text
            }

            OSelect {
                Layout.fillWidth: true
                label: "Address Type"
                placeholderText: "Select Type"
                model: page.viewModel.addressTypes
                textRole: "name"
                valueRole: "id"
                currentIndex: count > 0 ? indexOfValue(page.viewModel.addressTypeId) : -1
                error: page.errors.addressTypeId || ""
                onActivated: index => page.viewModel.addressTypeId = String(valueAt(index))
            }

            Text {
                Layout.fillWidth: true
                visible: page.viewModel.errorText !== ""
                text: page.viewModel.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.danger
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                visible: page.viewModel.errorDetails !== ""
                text: page.viewModel.errorDetails
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
            OButton {
                primary: true
                enabled: !page.viewModel.busy
                text: page.viewModel.busy ? "Creating..." : "Create Organization"
                onClicked: page.viewModel.submit()
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }
}
