// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "Basic Information" of the person forms: title, names, company and code.
Rectangle {
    id: card

    required property ContactFormViewModel viewModel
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
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Theme.spacingM
            rowSpacing: Theme.spacingM

            OSelect {
                id: titlePicker
                Layout.fillWidth: true
                label: "Title"
                placeholderText: "Select"
                model: card.viewModel.titles
                currentIndex: card.viewModel.titles.indexOf(card.viewModel.title)
                onActivated: i => card.viewModel.title = card.viewModel.titles[i]
                // Enter moves on to the first name.
                Keys.onReturnPressed: firstName.forceActiveFocus()
                Keys.onEnterPressed: firstName.forceActiveFocus()
            }
            OTextField {
                id: firstName
                Layout.fillWidth: true
                label: "First Name"
                placeholderText: "First name"
                text: card.viewModel.firstName
                onTextChanged: card.viewModel.firstName = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Last Name"
                placeholderText: "Last name"
                text: card.viewModel.lastName
                onTextChanged: card.viewModel.lastName = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Company Name *"
                accessibleName: "Company Name"
                placeholderText: "Company name"
                text: card.viewModel.companyName
                onTextChanged: card.viewModel.companyName = text
            }
            OTextField {
                Layout.fillWidth: true
                label: "Code"
                readOnly: !card.codeEditable
                placeholderText: card.codePlaceholder
                text: card.viewModel.code
                onTextChanged: if (card.codeEditable) card.viewModel.code = text
            }
        }
    }
}
