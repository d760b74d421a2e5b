// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "Basic Information" of the customer organisation forms: logo, name and code.
Rectangle {
    id: card

    required property OrganizationFormViewModel viewModel
    property bool codeEditable: false
    property string codePlaceholder

    implicitHeight: column.implicitHeight + 2 * Theme.spacingL
    radius: Theme.radiusLarge
    color: Theme.surface
    border.color: Theme.border
    Accessible.role: Accessible.Grouping
    Accessible.name: "Basic Information"

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacingL
        spacing: Theme.spacingM

        Text {
            text: "Basic Information"
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        OLogoUploader {
            Layout.fillWidth: true
            uploader: card.viewModel.logo
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Theme.spacingM
            rowSpacing: Theme.spacingM
            OTextField {
                Layout.fillWidth: true
                label: "Name"
                placeholderText: "Enter organization name"
                text: card.viewModel.companyName
                onTextChanged: if (card.viewModel.companyName !== text) card.viewModel.companyName = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Code"
                readOnly: !card.codeEditable
                placeholderText: card.codePlaceholder
                text: card.viewModel.code
                onTextChanged: if (card.codeEditable && card.viewModel.code !== text) card.viewModel.code = text
            }
        }
    }
}
