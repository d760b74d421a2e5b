// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Profile
import Ombrel.Ui

// The workspace menu: who is signed in where, and the way to every
// administration screen.
B.ScrollView {
    id: page

    required property WorkspaceMenuViewModel viewModel

    contentWidth: availableWidth
    clip: true

    component GroupHeader: OListRow {
        id: header
        property bool open
        accessibleName: text
        Accessible.role: Accessible.Button
        Accessible.description: header.open ? "Expanded" : "Collapsed"
        OIcon {
            name: header.open ? "chevron-down" : "chevron-right"
            size: 16
            color: Theme.textMuted
        }
    }
    component Entry: OListRow {
        id: entry
        required property var modelData
        Layout.fillWidth: true
        text: modelData.label
        onClicked: page.viewModel.open(modelData.href)
        OIcon { name: "chevron-right"; size: 16; color: Theme.textMuted }
    }

    ColumnLayout {
        width: Math.min(page.availableWidth - 2 * Theme.spacingL, 640)
        x: (page.availableWidth - width) / 2
        spacing: 2

        Item { Layout.preferredHeight: Theme.spacingL }
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingL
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
                RowLayout {
                    spacing: Theme.spacingS
                    OLabel {
                        text: page.viewModel.roleText + " · " + page.viewModel.organisationName
                        color: Theme.textMuted
                    }
                    Image {
                        visible: page.viewModel.logoUrl !== "" && status === Image.Ready
                        source: page.viewModel.logoUrl
                        sourceSize: Qt.size(40, 40)
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                }
            }
        }

        Repeater {
            model: page.viewModel.entries
            Entry {}
        }

        GroupHeader {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            text: "Reports"
            open: page.viewModel.reportsOpen
            onClicked: page.viewModel.toggle("reports")
        }
        Repeater {
            model: page.viewModel.reportsOpen ? page.viewModel.reportEntries : []
            Entry { Layout.leftMargin: Theme.spacingL }
        }
        GroupHeader {
            Layout.fillWidth: true
            text: "Settings"
            open: page.viewModel.settingsOpen
            onClicked: page.viewModel.toggle("settings")
        }
        Repeater {
            model: page.viewModel.settingsOpen ? page.viewModel.settingsEntries : []
            Entry { Layout.leftMargin: Theme.spacingL }
        }

        OListRow {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingM
            text: "Log out"
            danger: true
            leading: OIcon { name: "log-out"; size: 18; color: Theme.danger }
            onClicked: page.viewModel.signOut()
        }
        Item { Layout.preferredHeight: Theme.spacingL }
    }
}
