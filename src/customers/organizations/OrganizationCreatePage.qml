// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/organizations/new": "Create Organization".
FocusScope {
    id: page

    required property OrganizationCreateViewModel viewModel

    Rectangle { anchors.fill: parent; color: Theme.background }

    B.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: Math.min(scroll.availableWidth - 2 * Theme.spacingXl, 960)
            x: Theme.spacingXl
            spacing: Theme.spacingL

            Item { Layout.preferredHeight: Theme.spacingS }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: page.viewModel.texts.heading
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontSizeHeadline
                        font.weight: Font.DemiBold
                        color: Theme.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    OLabel { Layout.fillWidth: true; text: page.viewModel.texts.subtitle; color: Theme.textMuted }
                }
                OButton {
                    text: page.viewModel.texts.back
                    iconName: "arrow-left"
                    onClicked: page.viewModel.back()
                }
            }

            ContactFormBanners { Layout.fillWidth: true; viewModel: page.viewModel }

            OrganizationBasicCard { Layout.fillWidth: true; viewModel: page.viewModel }

            ContactDetailsEditor {
                Layout.fillWidth: true
                details: page.viewModel.details
                texts: page.viewModel.cardTexts
                showMap: false
            }

            Rectangle {
                Layout.fillWidth: true
                visible: page.viewModel.customFields.count > 0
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
                        model: page.viewModel.customFields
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
                            onEdited: v => page.viewModel.customFields.setValue(index, v)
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
                    onClicked: page.viewModel.back()
                }
                OButton {
                    primary: true
                    text: page.viewModel.saving ? "Saving…" : "Save Organization"
                    enabled: page.viewModel.canSave
                    onClicked: page.viewModel.save()
                }
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }
}
