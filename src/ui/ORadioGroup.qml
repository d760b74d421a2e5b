// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts

// One choice out of a few, shown as radio buttons under a label. `model` is
// a list of strings or of objects with `textRole` and `valueRole`. A screen
// reader presses an option to choose it; activated() says the user chose.
FocusScope {
    id: group

    property string label
    property var model: []
    property string textRole: "text"
    property string valueRole: "value"
    property int currentIndex: -1
    readonly property var currentValue: valueAt(currentIndex)
    property bool horizontal: false

    signal activated(int index)

    function textAt(index) {
        const entry = index >= 0 && index < options.count ? group.model[index] : undefined
        return entry === undefined ? "" : typeof entry === "object" ? String(entry[group.textRole]) : String(entry)
    }
    function valueAt(index) {
        const entry = index >= 0 && index < options.count ? group.model[index] : undefined
        return entry !== undefined && typeof entry === "object" ? entry[group.valueRole] : entry
    }
    function indexOfValue(value) {
        for (let i = 0; i < options.count; ++i)
            if (valueAt(i) === value)
                return i
        return -1
    }

    implicitWidth: layout.implicitWidth
    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: group.label

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.spacingXs

        Text {
            visible: group.label !== ""
            text: group.label
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        GridLayout {
            id: layout
            flow: group.horizontal ? GridLayout.LeftToRight : GridLayout.TopToBottom
            columns: group.horizontal ? -1 : 1
            rows: group.horizontal ? 1 : -1
            columnSpacing: Theme.spacingL
            rowSpacing: Theme.spacingXs
            Repeater {
                id: options
                model: group.model
                delegate: B.RadioButton {
                    id: radio
                    required property int index
                    text: group.textAt(index)
                    // The group owns the choice: a click asks it, and the binding stays.
                    checkable: false
                    autoExclusive: false
                    checked: group.currentIndex === index
                    focus: index === Math.max(0, group.currentIndex)
                    font.pixelSize: Theme.fontSizeBody
                    spacing: Theme.spacingS
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: radio.text
                    Accessible.checkable: true
                    Accessible.checked: radio.checked
                    Accessible.onPressAction: radio.choose()
                    Accessible.onToggleAction: radio.choose()
                    onClicked: radio.choose()

                    function choose() {
                        if (radio.enabled && group.currentIndex !== index) {
                            group.currentIndex = index
                            group.activated(index)
                        }
                    }

                    indicator: Rectangle {
                        x: radio.leftPadding
                        y: (radio.height - height) / 2
                        implicitWidth: 18
                        implicitHeight: 18
                        radius: 9
                        color: Theme.surface
                        border.width: radio.visualFocus ? 2 : 1
                        border.color: radio.visualFocus || radio.checked ? Theme.focusRing : Theme.border
                        Rectangle {
                            anchors.centerIn: parent
                            visible: radio.checked
                            width: 8
                            height: 8
                            radius: 4
                            color: Theme.accent
                        }
                    }
                    contentItem: Text {
                        leftPadding: radio.indicator.width + radio.spacing
                        text: radio.text
                        textFormat: Text.PlainText
                        font: radio.font
                        verticalAlignment: Text.AlignVCenter
                        color: radio.enabled ? Theme.text : Theme.textMuted
                    }
                }
            }
        }
    }
}
