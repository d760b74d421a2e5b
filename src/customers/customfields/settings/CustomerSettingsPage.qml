// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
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
                id: frameHeading
                text: page.customers.frameHeading(page.frame)
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: Theme.fontSizeHeadline
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // The shared tab bar marks the tab whose key the path holds (the
            // style's own tab buttons drew the other one as the raised one).
            OTabBar {
                id: tabs
                readonly property var entries: page.customers.frameTabs(page.frame, page.path)
                accessibleName: frameHeading.text
                model: entries.map(t => t.label)
                onActivated: (index) => page.router.navigate(entries[index].href)
                Layout.fillWidth: true
                Binding on currentIndex { value: tabs.entries.findIndex(t => t.current) }
            }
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
