// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// The phone, e-mail and address cards of the contact and customer
// organisation forms, over a ContactDetails. Every change goes to it (the
// rules are there); the cards only show its rows. `texts` is the form's
// wording (ContactFormTexts); `showMap` adds "Map" to address rows (it asks
// through mapRequested), `showEmails` the e-mail card, `showQuickAdd` the
// "Quick add:" row. A row's controls are named by their caption, followed by
// the row's number from the second row on.
ColumnLayout {
    id: editor

    required property ContactDetails details
    property var texts: ({})
    property bool showMap: true
    property bool showEmails: true
    property bool showQuickAdd: false
    property bool quickAddEmail: true

    signal mapRequested(int row)

    function nameOf(caption, index) { return index === 0 ? caption : caption + " " + (index + 1) }
    function text(key, fallback) { return editor.texts[key] !== undefined ? editor.texts[key] : fallback }

    spacing: Theme.spacingL

    component Card: Rectangle {
        id: card
        property string title
        property string hint
        property string addText
        property string addName
        default property alias content: body.data
        signal addClicked()

        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 2 * Theme.spacingL
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
        Accessible.role: Accessible.Grouping
        Accessible.name: card.title

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Theme.spacingL
            spacing: Theme.spacingM
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: card.title
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontSizeTitle
                        font.weight: Font.DemiBold
                        color: Theme.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    OLabel {
                        Layout.fillWidth: true
                        text: card.hint
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
                OButton {
                    text: card.addText
                    accessibleName: card.addName !== "" ? card.addName : card.addText
                    iconName: card.addText === "Add" ? "plus" : ""
                    onClicked: card.addClicked()
                }
            }
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                spacing: Theme.spacingM
            }
        }
    }

    component RemoveButton: OButton {
        property string removeName
        text: editor.text("removeText", "")
        iconName: text === "" ? "x" : ""
        accessibleName: removeName
    }

    component PrimaryRadio: B.RadioButton {
        id: radio
        property string name
        checkable: false
        font.pixelSize: Theme.fontSizeBody
        Accessible.role: Accessible.RadioButton
        Accessible.name: radio.name
        Accessible.checkable: true
        Accessible.checked: radio.checked
        Accessible.onPressAction: radio.clicked()
        Accessible.onToggleAction: radio.clicked()
    }

    // "Quick add:" (the edit forms).
    RowLayout {
        visible: editor.showQuickAdd
        spacing: Theme.spacingS
        OLabel { text: "Quick add:"; wrapMode: Text.NoWrap }
        OButton { text: "📞 Phone"; accessibleName: "Quick add phone"; onClicked: editor.details.add(ContactDetails.Phone) }
        OButton {
            visible: editor.showEmails && editor.quickAddEmail
            text: "✉️ Email"
            accessibleName: "Quick add email"
            onClicked: editor.details.add(ContactDetails.Email)
        }
        OButton {
            text: "📍 Address"
            accessibleName: "Quick add address at the top"
            onClicked: editor.details.add(ContactDetails.Address, true)
        }
    }

    Card {
        title: "Phone Numbers"
        hint: editor.text("phonesHint", "Add multiple numbers, mark one as primary")
        addText: editor.text("phonesAdd", "Add")
        addName: editor.text("phonesAddName", "Add phone")
        onAddClicked: editor.details.add(ContactDetails.Phone)

        Repeater {
            model: editor.details.phones
            delegate: RowLayout {
                id: phoneRow
                required property int index
                required property string labelText
                required property int labelIndex
                required property int countryIndex
                required property string number
                required property bool isPrimary
                Layout.fillWidth: true
                spacing: Theme.spacingS

                PrimaryRadio {
                    text: "Primary"
                    name: editor.nameOf(editor.text("phonePrimaryName", "Primary phone"), phoneRow.index)
                    checked: phoneRow.isPrimary
                    onClicked: editor.details.setPrimary(ContactDetails.Phone, phoneRow.index)
                }
                OSelect {
                    Layout.preferredWidth: 140
                    accessibleName: editor.nameOf("Phone label", phoneRow.index)
                    placeholderText: "Label"
                    model: editor.details.phoneLabels
                    textRole: "label"
                    valueRole: "id"
                    currentIndex: phoneRow.labelIndex
                    onModelChanged: currentIndex = Qt.binding(() => phoneRow.labelIndex)
                    onActivated: i => editor.details.chooseLabel(ContactDetails.Phone, phoneRow.index, valueAt(i))
                }
                OSelect {
                    Layout.preferredWidth: 170
                    accessibleName: editor.nameOf("Phone country", phoneRow.index)
                    placeholderText: count === 0 ? editor.text("noCountries", "Country") : "Country"
                    model: editor.details.countries
                    textRole: "name"
                    valueRole: "id"
                    currentIndex: phoneRow.countryIndex
                    // A new list starts the picker at its first entry: show the row's own again.
                    onModelChanged: currentIndex = Qt.binding(() => phoneRow.countryIndex)
                    onActivated: i => editor.details.chooseCountry(ContactDetails.Phone, phoneRow.index, valueAt(i))
                }
                OTextField {
                    Layout.fillWidth: true
                    accessibleName: editor.nameOf("Phone number", phoneRow.index)
                    placeholderText: "Phone number"
                    text: phoneRow.number
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    onTextChanged: if (text !== phoneRow.number) editor.details.setText(ContactDetails.Phone, phoneRow.index, "number", text)
                    onAccepted: editor.details.add(ContactDetails.Phone)
                    onEditingFinished: editor.details.checkPhone(phoneRow.index)
                }
                RemoveButton {
                    visible: editor.details.phones.count > 1
                    removeName: editor.nameOf("Remove phone", phoneRow.index)
                    onClicked: editor.details.remove(ContactDetails.Phone, phoneRow.index)
                }
            }
        }
    }

    Card {
        visible: editor.showEmails
        title: "Emails"
        hint: editor.text("emailsHint", "Add multiple emails, choose a primary one")
        addText: editor.text("emailsAdd", "Add")
        addName: editor.text("emailsAddName", "Add email")
        onAddClicked: editor.details.add(ContactDetails.Email)

        Repeater {
            model: editor.details.emails
            delegate: RowLayout {
                id: emailRow
                required property int index
                required property int labelIndex
                required property string email
                required property bool isPrimary
                Layout.fillWidth: true
                spacing: Theme.spacingS

                PrimaryRadio {
                    text: "Primary"
                    name: editor.nameOf(editor.text("emailPrimaryName", "Primary email"), emailRow.index)
                    checked: emailRow.isPrimary
                    onClicked: editor.details.setPrimary(ContactDetails.Email, emailRow.index)
                }
                OSelect {
                    Layout.preferredWidth: 140
                    accessibleName: editor.nameOf("Email label", emailRow.index)
                    placeholderText: "Label"
                    model: editor.details.emailLabels
                    textRole: "label"
                    valueRole: "id"
                    currentIndex: emailRow.labelIndex
                    onModelChanged: currentIndex = Qt.binding(() => emailRow.labelIndex)
                    onActivated: i => editor.details.chooseLabel(ContactDetails.Email, emailRow.index, valueAt(i))
                }
                OTextField {
                    Layout.fillWidth: true
                    accessibleName: editor.nameOf("Email", emailRow.index)
                    placeholderText: "name@example.com"
                    text: emailRow.email
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    onTextChanged: if (text !== emailRow.email) editor.details.setText(ContactDetails.Email, emailRow.index, "email", text)
                }
                RemoveButton {
                    visible: editor.details.emails.count > 1
                    removeName: editor.nameOf("Remove email", emailRow.index)
                    onClicked: editor.details.remove(ContactDetails.Email, emailRow.index)
                }
            }
        }
    }

    Card {
        title: "Addresses"
        hint: editor.text("addressesHint", "Add multiple addresses")
        addText: editor.text("addressesAdd", "Add")
        addName: editor.text("addressesAddName", "Add address")
        onAddClicked: editor.details.add(ContactDetails.Address)

        Repeater {
            model: editor.details.addresses
            delegate: ColumnLayout {
                id: addressRow
                required property int index
                required property int labelIndex
                required property int countryIndex
                required property string line1
                required property string line2
                required property string city
                required property string region
                required property string postalCode
                required property string latitude
                required property string longitude
                required property string regionPlaceholder
                required property string postalPlaceholder
                Layout.fillWidth: true
                spacing: Theme.spacingS

                function edit(field, value, current) {
                    if (value !== current)
                        editor.details.setText(ContactDetails.Address, addressRow.index, field, value)
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Text {
                        text: "Address #" + (addressRow.index + 1)
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        font.pixelSize: Theme.fontSizeBody
                        color: Theme.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    OSelect {
                        Layout.preferredWidth: 140
                        accessibleName: editor.nameOf("Address label", addressRow.index)
                        placeholderText: "Label"
                        model: editor.details.addressLabels
                        textRole: "label"
                        valueRole: "id"
                        currentIndex: addressRow.labelIndex
                        onModelChanged: currentIndex = Qt.binding(() => addressRow.labelIndex)
                        onActivated: i => editor.details.chooseLabel(ContactDetails.Address, addressRow.index, valueAt(i))
                    }
                    OSelect {
                        Layout.preferredWidth: 170
                        accessibleName: editor.nameOf("Address country", addressRow.index)
                        placeholderText: count === 0 ? editor.text("noCountries", "Country") : "Country"
                        model: editor.details.countries
                        textRole: "name"
                        valueRole: "id"
                        currentIndex: addressRow.countryIndex
                        onModelChanged: currentIndex = Qt.binding(() => addressRow.countryIndex)
                        onActivated: i => editor.details.chooseCountry(ContactDetails.Address, addressRow.index, valueAt(i))
                    }
                    Item { Layout.fillWidth: true }
                    OButton {
                        visible: editor.showMap
                        text: "Map"
                        iconName: "map-pin"
                        accessibleName: editor.nameOf("Map", addressRow.index)
                        onClicked: {
                            editor.details.setMapTarget(addressRow.index)
                            editor.mapRequested(addressRow.index)
                        }
                    }
                    RemoveButton {
                        visible: editor.details.addresses.count > 1
                        removeName: editor.nameOf("Remove address", addressRow.index)
                        onClicked: editor.details.remove(ContactDetails.Address, addressRow.index)
                    }
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: Theme.spacingM
                    rowSpacing: Theme.spacingS
                    OTextField {
                        Layout.fillWidth: true
                        label: "Line 1"
                        accessibleName: editor.nameOf("Line 1", addressRow.index)
                        text: addressRow.line1
                        onTextChanged: addressRow.edit("line1", text, addressRow.line1)
                    }
                    OTextField {
                        Layout.fillWidth: true
                        label: editor.text("line2Caption", "Line 2 (optional)")
                        accessibleName: editor.nameOf(label, addressRow.index)
                        placeholderText: editor.text("line2Placeholder", "")
                        text: addressRow.line2
                        onTextChanged: addressRow.edit("line2", text, addressRow.line2)
                    }
                    OTextField {
                        Layout.fillWidth: true
                        label: "City"
                        accessibleName: editor.nameOf("City", addressRow.index)
                        text: addressRow.city
                        onTextChanged: addressRow.edit("city", text, addressRow.city)
                    }
                    OTextField {
                        Layout.fillWidth: true
                        accessibleName: editor.nameOf("Region", addressRow.index)
                        placeholderText: addressRow.regionPlaceholder
                        text: addressRow.region
                        onTextChanged: addressRow.edit("region", text, addressRow.region)
                    }
                    OTextField {
                        Layout.fillWidth: true
                        accessibleName: editor.nameOf("Postal code", addressRow.index)
                        placeholderText: addressRow.postalPlaceholder
                        text: addressRow.postalCode
                        onTextChanged: addressRow.edit("postalCode", text, addressRow.postalCode)
                    }
                    Item { Layout.fillWidth: true }
                    OTextField {
                        Layout.fillWidth: true
                        label: "Latitude"
                        accessibleName: editor.nameOf("Latitude", addressRow.index)
                        text: addressRow.latitude
                        onTextChanged: addressRow.edit("latitude", text, addressRow.latitude)
                    }
                    OTextField {
                        Layout.fillWidth: true
                        label: "Longitude"
                        accessibleName: editor.nameOf("Longitude", addressRow.index)
                        text: addressRow.longitude
                        onTextChanged: addressRow.edit("longitude", text, addressRow.longitude)
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    visible: addressRow.index < editor.details.addresses.count - 1
                    implicitHeight: 1
                    color: Theme.border
                }
            }
        }
    }
}
