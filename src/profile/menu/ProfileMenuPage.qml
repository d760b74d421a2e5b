// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Host
import Ombrel.Profile
import Ombrel.Ui

// The profile menu: the account's screens, preferences, support and legal
// pages, and what is installed, with the update check.
B.ScrollView {
    id: page

    required property ProfileMenuViewModel viewModel
    readonly property UpdateCheckViewModel check: viewModel.updateCheck

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: Math.min(page.availableWidth - 2 * Theme.spacingL, 640)
        x: (page.availableWidth - width) / 2
        spacing: 2

        Item { Layout.preferredHeight: Theme.spacingL }
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingM
            spacing: Theme.spacingM
            OAvatar { name: page.viewModel.initial; size: 48 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                OLabel {
                    Layout.fillWidth: true
                    text: page.viewModel.displayName
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                }
                OLabel {
                    visible: text !== ""
                    text: page.viewModel.email
                    color: Theme.textMuted
                }
            }
        }

        Repeater {
            model: page.viewModel.groups
            ColumnLayout {
                id: group
                required property var modelData
                Layout.fillWidth: true
                spacing: 2
                OLabel {
                    Layout.topMargin: Theme.spacingM
                    text: group.modelData.title
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: group.modelData.rows
                    OListRow {
                        id: row
                        required property var modelData
                        Layout.fillWidth: true
                        text: modelData.title
                        secondaryText: modelData.subtitle
                        danger: modelData.danger
                        pressable: modelData.chevron
                        accessibleName: modelData.value !== "" ? modelData.title + ": " + modelData.value
                                                               : modelData.title
                        onClicked: page.viewModel.activate(modelData.key)
                        OLabel {
                            visible: row.modelData.value !== ""
                            text: row.modelData.value
                            color: Theme.textMuted
                            Accessible.ignored: true
                        }
                        OIcon {
                            visible: row.modelData.chevron
                            name: "chevron-right"
                            size: 16
                            color: Theme.textMuted
                        }
                    }
                }
            }
        }

        // Only on builds with the updater.
        OListRow {
            visible: page.check !== null
            enabled: page.check !== null && page.check.enabled
            Layout.fillWidth: true
            text: "Check for updates"
            secondaryText: page.check ? page.check.secondaryText : ""
            onClicked: page.check.press()
        }
        Rectangle {
            visible: page.check !== null && page.check.state === "found"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingM
            implicitHeight: found.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius
            color: Theme.surfaceMuted
            ColumnLayout {
                id: found
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS
                OLabel {
                    Layout.fillWidth: true
                    text: page.check ? page.check.foundText : ""
                    wrapMode: Text.Wrap
                }
                OButton {
                    visible: page.check !== null && !page.check.installing
                    primary: true
                    text: "Update now"
                    onClicked: page.check.updateNow()
                }
                OLabel {
                    visible: page.check !== null && page.check.installing
                    text: page.check ? page.check.progressText : ""
                    color: Theme.textMuted
                }
            }
        }
        Item { Layout.preferredHeight: Theme.spacingL }
    }
}
