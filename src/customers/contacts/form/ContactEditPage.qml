// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/contacts/<id>": the edit form of a person.
FocusScope {
    id: page

    required property ContactEditViewModel viewModel
    required property MapTileSource tiles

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

            ContactBasicCard {
                Layout.fillWidth: true
                viewModel: page.viewModel
                codeEditable: true
                codePlaceholder: page.viewModel.texts.codePlaceholder
            }

            ContactDetailsEditor {
                Layout.fillWidth: true
                details: page.viewModel.details
                texts: page.viewModel.cardTexts
                showQuickAdd: true
                onMapRequested: mapDialog.open()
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
                    text: page.viewModel.saving ? "Saving…" : "Save Contact"
                    enabled: page.viewModel.canSave
                    onClicked: page.viewModel.save()
                    OLoadingIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.left
                        anchors.rightMargin: Theme.spacingS
                        visible: page.viewModel.saving
                        size: 16
                        accessibleName: "Saving"
                    }
                }
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }

    MapPickerDialog {
        id: mapDialog
        tiles: page.tiles
        title: page.viewModel.texts.mapTitle
        hint: page.viewModel.texts.mapHint
        onPicked: (latitude, longitude) => page.viewModel.details.setPickedCoordinates(latitude, longitude)
    }
}
