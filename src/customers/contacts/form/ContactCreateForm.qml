// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// The create form of a person without its page: banners, "Basic
// Information", the details cards, "Custom Fields", "Cancel" and "Save
// Contact", and the map picker. ContactCreatePage shows it under its
// heading; ticket creation places it in its own page with a view model from
// `app.customers.embeddedContactForm(owner)`, and hears created() (the new
// person: `id`, `code`, `display_name`, `name`) and cancelled().
ColumnLayout {
    id: form

    required property ContactCreateViewModel viewModel
    required property MapTileSource tiles

    signal created(var contact)
    signal cancelled()

    spacing: Theme.spacingL

    Connections {
        target: form.viewModel
        function onCreated(contact) { form.created(contact) }
        function onCancelled() { form.cancelled() }
    }

    ContactFormBanners { Layout.fillWidth: true; viewModel: form.viewModel }

    ContactBasicCard { Layout.fillWidth: true; viewModel: form.viewModel }

    ContactDetailsEditor {
        Layout.fillWidth: true
        details: form.viewModel.details
        texts: form.viewModel.cardTexts
        onMapRequested: mapDialog.open()
    }

    Rectangle {
        Layout.fillWidth: true
        visible: form.viewModel.customFields.count > 0
        implicitHeight: fields.implicitHeight + 2 * Theme.spacingL
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
        Accessible.role: Accessible.Grouping
        Accessible.name: "Custom Fields"

        ColumnLayout {
            id: fields
            anchors.fill: parent
            anchors.margins: Theme.spacingL
            spacing: Theme.spacingM
            Text {
                text: "Custom Fields"
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeTitle
                font.weight: Font.DemiBold
                color: Theme.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: form.viewModel.customFields
                delegate: CustomFieldInput {
                    required property int index
                    required property var model
                    Layout.fillWidth: true
                    label: model.label
                    fieldType: model.fieldType
                    required: model.required
                    placeholder: model.placeholder
                    tooltip: model.tooltip
                    options: model.options
                    value: model.value
                    onEdited: v => form.viewModel.customFields.setValue(index, v)
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        OButton {
            text: "Cancel"
            onClicked: form.viewModel.back()
        }
        OButton {
            primary: true
            text: form.viewModel.saving ? "Saving…" : "Save Contact"
            enabled: form.viewModel.canSave
            onClicked: form.viewModel.save()
        }
    }

    MapPickerDialog {
        id: mapDialog
        tiles: form.tiles
        title: form.viewModel.texts.mapTitle
        hint: form.viewModel.texts.mapHint
        onPicked: (latitude, longitude) => form.viewModel.details.setPickedCoordinates(latitude, longitude)
    }
}
