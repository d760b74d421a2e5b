// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Core
import Ombrel.Customers
import Ombrel.Ui

// The customers' settings screens: the attribute screen, and the custom
// field editors, contact and organisation ones inside their settings frame
// ("Contact Settings", "Organization Settings") with its tabs.
Item {
    id: page

    required property CustomerServices customers
    required property Router router

    readonly property string path: router.path
    readonly property string screen: customers.settingsScreen(path)
    readonly property string frame: customers.frameOf(path)

    Component {
        id: attributes
        AttributeSettingsPage {
            id: p
            viewModel: page.customers.attributeListViewModel(p)
        }
    }
    Component {
        id: customFields
        Flickable {
            contentHeight: editor.implicitHeight + 2 * Theme.spacingXl
            clip: true
            CustomFieldEditor {
                id: editor
                x: Theme.spacingXl
                y: Theme.spacingXl
                width: parent.width - 2 * Theme.spacingXl
                viewModel: page.customers.customFieldEditorViewModel(editor, page.customers.entityTypeOf(page.path))
            }
        }
    }
    Component {
        id: profile
        Item {
            Text {
                anchors.centerIn: parent
                text: "Profile"
                textFormat: Text.PlainText
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeTitle
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingXl
            Layout.rightMargin: Theme.spacingXl
            Layout.topMargin: Theme.spacingXl
            visible: page.frame.length > 0
            spacing: Theme.spacingM

            Text {
                text: page.customers.frameHeading(page.frame)
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: Theme.fontSizeHeadline
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            RowLayout {
                spacing: Theme.spacingXs
                Accessible.role: Accessible.PageTabList
                Repeater {
                    model: page.customers.frameTabs(page.frame, page.path)
                    B.TabButton {
                        required property var modelData
                        text: modelData.label
                        checkable: false
                        checked: modelData.current
                        font.bold: modelData.current
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData.label
                        Accessible.onPressAction: page.router.navigate(modelData.href)
                        onClicked: page.router.navigate(modelData.href)
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            // Made anew for every route, so each editor loads its own entity type.
            sourceComponent: page.screen === "attributes" ? attributes
                : page.screen === "customFields" ? customFields
                : page.screen === "organizationProfile" ? profile : null
            property string forPath: page.path
            onForPathChanged: if (active && item) { active = false; active = true }
        }
    }
}
