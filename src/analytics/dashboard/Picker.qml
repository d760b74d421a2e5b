// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A picker over {value, label} choices that reports the chosen value.
B.ComboBox {
    id: picker

    property var choices: []
    property string current
    property string accessibleName
    signal chosen(string value)

    model: choices
    textRole: "label"
    valueRole: "value"
    currentIndex: Math.max(0, choices.findIndex(c => c.value === current))
    implicitWidth: 170
    Accessible.name: accessibleName
    Accessible.description: displayText
    onActivated: (index) => picker.chosen(choices[index].value)
}
