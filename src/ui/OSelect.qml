// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// A labelled choice from a list (a combo box). Unlike the plain ComboBox, a
// screen reader can open it with its Press action and choose an option by
// pressing it: each option is a list item of its own name with a Press
// action. `model` is a list of objects (give textRole and valueRole) or a
// model with roles. Nothing is chosen while currentIndex is -1, and
// `placeholderText` shows then.
FocusScope {
    id: select

    property string label
    property alias model: combo.model
    property alias textRole: combo.textRole
    property alias valueRole: combo.valueRole
    property alias currentIndex: combo.currentIndex
    readonly property alias currentValue: combo.currentValue
    readonly property alias currentText: combo.currentText
    readonly property alias count: combo.count
    readonly property bool popupVisible: combo.popup.visible
    property alias combo: combo
    property string placeholderText: "Select..."
    property string error
    property string accessibleName: label

    // The user chose the option at \a index (not sent when set from code).
    signal activated(int index)

    // Ids from a service come as numbers or as text: "7" finds 7.
    function indexOfValue(value) {
        const exact = combo.indexOfValue(value)
        if (exact >= 0 || value === undefined || value === null)
            return exact
        for (let i = 0; i < combo.count; ++i)
            if (String(combo.valueAt(i)) === String(value))
                return i
        return -1
    }
    function textAt(index) { return combo.textAt(index) }
    function valueAt(index) { return combo.valueAt(index) }
    function open() { combo.popup.open() }

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.spacingXs

        Text {
            visible: select.label !== ""
            text: select.label
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        B.ComboBox {
            id: combo
            Layout.fillWidth: true
            focus: true
            implicitHeight: Theme.controlHeight
            font.pixelSize: Theme.fontSizeBody
            displayText: currentIndex < 0 ? select.placeholderText : currentText
            indicator: OIcon {
                x: combo.width - width - Theme.spacingM
                y: (combo.height - height) / 2
                name: "chevron-down"
                size: 16
                color: Theme.textMuted
            }

            Accessible.role: Accessible.ComboBox
            Accessible.name: select.accessibleName
            Accessible.description: combo.displayText
            Accessible.onPressAction: if (combo.enabled) combo.popup.visible ? combo.popup.close() : combo.popup.open()
            onActivated: index => select.activated(index)

            contentItem: Text {
                leftPadding: Theme.spacingM
                rightPadding: combo.indicator.width + Theme.spacingS
                text: combo.displayText
                textFormat: Text.PlainText
                font: combo.font
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: combo.currentIndex < 0 ? Theme.textMuted : Theme.text
            }
            background: Rectangle {
                radius: Theme.radius
                color: !combo.enabled ? Theme.surfaceMuted : combo.down ? Theme.surfaceMuted : Theme.surface
                border.width: combo.visualFocus || combo.popup.visible ? 2 : 1
                border.color: combo.visualFocus || combo.popup.visible ? Theme.focusRing
                    : select.error !== "" ? Theme.danger : Theme.border
            }
            delegate: B.ItemDelegate {
                id: option
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                text: combo.textAt(index)
                highlighted: combo.highlightedIndex === index
                font.pixelSize: Theme.fontSizeBody
                Accessible.role: Accessible.ListItem
                Accessible.name: option.text
                Accessible.selectable: true
                Accessible.selected: combo.currentIndex === index
                // The combo box chooses on the option's clicked().
                Accessible.onPressAction: option.clicked()
                contentItem: Text {
                    text: option.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.text
                    font.pixelSize: option.font.pixelSize
                    font.weight: combo.currentIndex === option.index ? Font.DemiBold : Font.Normal
                }
                background: Rectangle {
                    implicitHeight: Theme.controlHeight
                    color: option.highlighted || option.hovered ? Theme.surfaceMuted : "transparent"
                }
            }
            popup: B.Popup {
                y: combo.height + 2
                width: combo.width
                implicitHeight: Math.min(contentItem.implicitHeight + 2 * padding, 320)
                padding: 1
                contentItem: ListView {
                    clip: true
                    implicitHeight: contentHeight
                    model: combo.popup.visible ? combo.delegateModel : null
                    currentIndex: combo.highlightedIndex
                    B.ScrollIndicator.vertical: B.ScrollIndicator { }
                }
                background: Rectangle {
                    radius: Theme.radius
                    color: Theme.surface
                    border.color: Theme.border
                }
            }
        }
        Text {
            Layout.fillWidth: true
            visible: select.error !== ""
            text: select.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.danger
            font.pixelSize: Theme.fontSizeSmall
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
