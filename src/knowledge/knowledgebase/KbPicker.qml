// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A picker over {value, label} choices that reports the chosen value. A screen reader's Press
// opens it and presses a choice. (Swapped for the shared select once it exists.)
B.ComboBox {
    id: picker

    property var choices: []
    property string current
    property string accessibleName
    property string placeholder
    signal chosen(string value)

    // The held value's index; -1 (the placeholder) when it is none of the choices.
    readonly property int heldIndex: choices.findIndex(c => c.value === current)

    model: choices
    textRole: "label"
    valueRole: "value"
    currentIndex: heldIndex
    // A combo box picks its first row when its rows arrive (the products load
    // after the dialog was made), which would show a product the dialog does not
    // hold: once the rows are in, the held one is shown again.
    onCountChanged: Qt.callLater(picker.showHeld)
    function showHeld() { currentIndex = Qt.binding(() => picker.heldIndex) }
    displayText: currentIndex < 0 ? placeholder : currentText
    implicitWidth: 170
    Accessible.name: accessibleName
    Accessible.description: displayText
    Accessible.onPressAction: picker.popup.open()
    onActivated: (index) => picker.chosen(choices[index].value)

    delegate: B.ItemDelegate {
        required property var modelData
        required property int index
        width: picker.width
        text: modelData.label
        highlighted: picker.highlightedIndex === index
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
}
