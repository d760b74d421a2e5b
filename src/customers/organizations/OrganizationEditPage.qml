// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/organizations/<id>": "Edit Organization".
FocusScope {
    id: page

    required property OrganizationEditViewModel viewModel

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
                    accessibleName: "Back"
                    onClicked: page.viewModel.back()
                }
            }

            ContactFormBanners { Layout.fillWidth: true; viewModel: page.viewModel }

            OLoadingIndicator {
                visible: page.viewModel.loading
                text: "Loading..."
            }

            OrganizationBasicCard {
                Layout.fillWidth: true
                viewModel: page.viewModel
                codeEditable: true
                codePlaceholder: page.viewModel.texts.codePlaceholder
            }

            ContactDetailsEditor {
                Layout.fillWidth: true
                details: page.viewModel.details
                texts: page.viewModel.cardTexts
                showMap: false
                showEmails: false
                showQuickAdd: true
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
