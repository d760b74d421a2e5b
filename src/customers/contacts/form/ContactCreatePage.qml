// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// "/<nick>/contacts/new": "Create Contact" with the create form.
FocusScope {
    id: page

    required property ContactCreateViewModel viewModel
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
                    iconName: "arrow-left"
                    onClicked: page.viewModel.back()
                }
            }
            ContactCreateForm {
                Layout.fillWidth: true
                viewModel: page.viewModel
                tiles: page.tiles
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }
}
