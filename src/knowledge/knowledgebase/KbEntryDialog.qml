// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Knowledge
import Ombrel.Ui

// The create/edit dialog; everything it shows and checks lives in the view model.
B.Dialog {
    id: dialog

    required property KnowledgeBaseViewModel viewModel
    readonly property var vm: viewModel

    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 32 : 560)
    modal: true
    visible: vm.dialogOpen
    closePolicy: B.Popup.CloseOnEscape
    onRejected: vm.closeDialog()
    onClosed: vm.closeDialog()
    Accessible.role: Accessible.Dialog
    Accessible.name: vm.dialogTitle

    background: Rectangle { color: Theme.surface; radius: Theme.radiusLarge; border.color: Theme.border }

    header: ColumnLayout {
        spacing: 4
        OLabel {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            Layout.bottomMargin: 0
            text: dialog.vm.dialogTitle
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        OLabel {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            text: dialog.vm.dialogDescription
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingS

        OLabel { visible: dialog.vm.hasProducts; text: "Product"; font.weight: Font.DemiBold; Accessible.ignored: true }
        KbPicker {
            visible: dialog.vm.hasProducts
            Layout.fillWidth: true
            choices: dialog.vm.productChoices
            current: dialog.vm.product
            placeholder: "Choose a product"
            accessibleName: "Product"
            onChosen: (value) => dialog.vm.product = value
        }
        OLabel {
            visible: dialog.vm.hasProducts && dialog.vm.productNote.length > 0
            Layout.fillWidth: true
            text: dialog.vm.productNote
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }

        OLabel { text: "Question"; font.weight: Font.DemiBold; Accessible.ignored: true }
        B.TextField {
            Layout.fillWidth: true
            placeholderText: "e.g. How do I reset my password?"
            text: dialog.vm.question
            onTextEdited: dialog.vm.question = text
            Accessible.name: "Question"
        }
        OLabel { text: "Answer"; font.weight: Font.DemiBold; Accessible.ignored: true }
        B.ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            B.TextArea {
                placeholderText: "Write the answer..."
                text: dialog.vm.answer
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                onTextChanged: if (text !== dialog.vm.answer) dialog.vm.answer = text
                Accessible.name: "Answer"
                background: Rectangle { color: Theme.surface; border.color: Theme.border; radius: Theme.radius }
            }
        }
        OLabel { text: "Link"; font.weight: Font.DemiBold; Accessible.ignored: true }
        B.TextField {
            Layout.fillWidth: true
            placeholderText: "https://help.example.com/articles/reset-password"
            inputMethodHints: Qt.ImhUrlCharactersOnly
            text: dialog.vm.link
            onTextEdited: dialog.vm.link = text
            Accessible.name: "Link"
        }
        OLabel { text: "Tags"; font.weight: Font.DemiBold; Accessible.ignored: true }
        B.TextField {
            Layout.fillWidth: true
            placeholderText: "billing, account, login"
            text: dialog.vm.tagsText
            onTextEdited: dialog.vm.tagsText = text
            Accessible.name: "Tags"
        }
        OLabel { text: "Separate tags with commas."; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }

        OLabel { text: "Visibility"; font.weight: Font.DemiBold; Accessible.ignored: true }
        KbPicker {
            Layout.fillWidth: true
            choices: [{ value: "internal", label: "Internal only" }, { value: "public", label: "Public" }]
            current: dialog.vm.visibility
            accessibleName: "Visibility"
            onChosen: (value) => dialog.vm.visibility = value
        }
        OLabel {
            Layout.fillWidth: true
            text: dialog.vm.visibilityHint
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
    }

    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        OButton { Layout.bottomMargin: Theme.spacingL; text: "Cancel"; onClicked: dialog.vm.closeDialog() }
        OButton {
            Layout.bottomMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            text: dialog.vm.saving ? "Saving..." : "Save Changes"
            primary: true
            enabled: !dialog.vm.saving
            onClicked: dialog.vm.save()
        }
    }
}
