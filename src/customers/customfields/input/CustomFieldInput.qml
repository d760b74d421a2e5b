// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// The input of one custom field, as every form shows it: the caption (with a
// red "*" when required), the control of the field's type, and the tooltip
// under it. Bound to a CustomFieldFormModel row:
//
//     Repeater {
//         model: form
//         CustomFieldInput {
//             label: model.label; fieldType: model.fieldType; required: model.required
//             placeholder: model.placeholder; tooltip: model.tooltip
//             options: model.options; value: model.value
//             onEdited: (v) => form.setValue(index, v)
//         }
//     }
//
// The value is always text; the rules (picker text, multi-select list,
// "true"/"false") are CustomFieldRules'.
ColumnLayout {
    id: input

    property string label
    property string fieldType
    property bool required: false
    property string placeholder
    property string tooltip
    // QVariantMaps {label, value, color, isActive}; inactive ones are not offered.
    property var options: []
    property string value

    readonly property string kind: CustomFieldRules.inputKind(fieldType)
    readonly property var activeOptions: CustomFieldRules.activeOptions(options)
    readonly property Item control: loader.item

    signal edited(string value)

    spacing: Theme.spacingXs

    // A checkbox carries its caption beside it.
    RowLayout {
        visible: input.kind !== "check"
        spacing: 2
        Text {
            text: input.label
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.fontSizeBody
            font.bold: true
        }
        Text {
            visible: input.required
            text: "*"
            color: Theme.danger
            font.pixelSize: Theme.fontSizeBody
            Accessible.ignored: true
        }
    }

    Loader {
        id: loader
        Layout.fillWidth: true
        sourceComponent: {
            switch (input.kind) {
            case "text": return textLine
            case "number": return numberLine
            case "date": return dateLine
            case "datetime": return dateTimeLine
            case "textarea": return textArea
            case "choice": return choice
            case "multi": return multi
            case "check": return check
            }
            return null
        }
    }

    Text {
        Layout.fillWidth: true
        visible: input.tooltip.length > 0
        text: input.tooltip
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeSmall
    }

    readonly property string accessibleName: input.label + (input.required ? " (required)" : "")

    Component {
        id: textLine
        B.TextField {
            text: input.value
            placeholderText: input.placeholder
            inputMethodHints: input.fieldType === "email" ? Qt.ImhEmailCharactersOnly
                : input.fieldType === "url" ? Qt.ImhUrlCharactersOnly
                : input.fieldType === "phone" ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
            Accessible.name: input.accessibleName
            onTextEdited: input.edited(text)
        }
    }
    Component {
        id: numberLine
        B.TextField {
            text: input.value
            placeholderText: input.placeholder
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator {
                regularExpression: input.fieldType === "decimal" || input.fieldType === "number"
                    ? /^-?[0-9]*([.,][0-9]*)?$/ : /.*/
            }
            Accessible.name: input.accessibleName
            onTextEdited: input.edited(text)
        }
    }
    Component {
        id: dateLine
        B.TextField {
            text: input.value
            placeholderText: input.placeholder.length > 0 ? input.placeholder : "YYYY-MM-DD"
            validator: RegularExpressionValidator { regularExpression: /^[0-9]{0,4}(-[0-9]{0,2}(-[0-9]{0,2})?)?$/ }
            Accessible.name: input.accessibleName
            onTextEdited: input.edited(text)
        }
    }
    Component {
        id: dateTimeLine
        B.TextField {
            text: input.value
            placeholderText: input.placeholder.length > 0 ? input.placeholder : "YYYY-MM-DDTHH:MM"
            validator: RegularExpressionValidator {
                regularExpression: /^[0-9]{0,4}(-[0-9]{0,2}(-[0-9]{0,2}([T ]([0-9]{0,2}(:[0-9]{0,2})?)?)?)?)?$/
            }
            Accessible.name: input.accessibleName
            onTextEdited: input.edited(text.replace(" ", "T"))
        }
    }
    Component {
        id: textArea
        B.TextArea {
            text: input.value
            placeholderText: input.placeholder
            wrapMode: TextEdit.Wrap
            implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, 88)
            Accessible.name: input.accessibleName
            onTextChanged: if (activeFocus && text !== input.value) input.edited(text)
        }
    }
    Component {
        id: choice
        B.ComboBox {
            id: box
            model: input.activeOptions
            textRole: "label"
            valueRole: "value"
            currentIndex: indexOfValue(input.value)
            displayText: CustomFieldRules.pickerText(input.value, input.options, input.placeholder)
            Accessible.name: input.accessibleName
            Accessible.description: displayText
            Accessible.onPressAction: popup.open()
            onActivated: (i) => input.edited(input.activeOptions[i].value)
            delegate: B.ItemDelegate {
                required property var modelData
                required property int index
                width: box.width
                text: modelData.label
                highlighted: box.highlightedIndex === index
                Accessible.name: modelData.label
                Accessible.onPressAction: { box.currentIndex = index; box.activated(index); box.popup.close() }
            }
        }
    }
    Component {
        id: multi
        ColumnLayout {
            spacing: Theme.spacingXs
            Repeater {
                model: input.activeOptions
                B.CheckBox {
                    required property var modelData
                    text: modelData.label
                    checked: CustomFieldRules.multiContains(input.value, modelData.value)
                    Accessible.name: modelData.label
                    Accessible.onPressAction: toggle()
                    Accessible.onToggleAction: toggle()
                    onCheckedChanged: {
                        if (checked !== CustomFieldRules.multiContains(input.value, modelData.value))
                            input.edited(CustomFieldRules.multiToggled(input.value, modelData.value, checked))
                    }
                }
            }
        }
    }
    Component {
        id: check
        RowLayout {
            spacing: 2
            B.CheckBox {
                text: input.label
                checked: CustomFieldRules.checkChecked(input.value)
                Accessible.name: input.accessibleName
                Accessible.onPressAction: toggle()
                Accessible.onToggleAction: toggle()
                onCheckedChanged: {
                    if (checked !== CustomFieldRules.checkChecked(input.value))
                        input.edited(CustomFieldRules.checkValue(checked))
                }
            }
            Text {
                visible: input.required
                text: "*"
                color: Theme.danger
                font.pixelSize: Theme.fontSizeBody
            }
            Item { Layout.fillWidth: true }
        }
    }
}
