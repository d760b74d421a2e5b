// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Ombrel.Ui

// The logo picker over a LogoUploader: the preview (the picked picture, else
// the saved logo, else a placeholder icon), the caption and hint, the main
// button ("Upload", "Change", "Working…") and "Remove" while a picture shows.
RowLayout {
    id: root

    required property LogoUploader uploader

    spacing: Theme.spacingL

    // The chooser is a window of its own: it goes with the control.
    Component.onDestruction: chooser.close()

    Rectangle {
        implicitWidth: 72
        implicitHeight: 72
        radius: Theme.radiusLarge
        color: Theme.surfaceMuted
        border.color: Theme.border
        clip: true
        Accessible.role: Accessible.Graphic
        Accessible.name: root.uploader.imageShown ? root.uploader.label + " preview" : "No " + root.uploader.label.toLowerCase()
        OIcon {
            anchors.centerIn: parent
            visible: !preview.visible
            name: "building-2"
            size: 28
            color: Theme.textMuted
        }
        Image {
            id: preview
            anchors.fill: parent
            anchors.margins: 4
            source: root.uploader.previewSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            visible: root.uploader.imageShown && status === Image.Ready
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXs
        OLabel { text: root.uploader.label; font.bold: true }
        OLabel {
            Layout.fillWidth: true
            text: "PNG, JPEG, WebP or GIF. A square image works best."
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
        RowLayout {
            spacing: Theme.spacingS
            OButton {
                text: root.uploader.buttonText
                accessibleName: root.uploader.busy ? text : text + " " + root.uploader.label.toLowerCase()
                enabled: root.uploader.buttonEnabled
                onClicked: chooser.open()
            }
            OButton {
                visible: root.uploader.imageShown
                text: "Remove"
                accessibleName: "Remove " + root.uploader.label.toLowerCase()
                enabled: !root.uploader.busy && !root.uploader.disabled
                onClicked: root.uploader.remove()
            }
        }
        OLabel {
            Layout.fillWidth: true
            visible: root.uploader.error !== ""
            text: root.uploader.error
            color: Theme.danger
            Accessible.role: Accessible.AlertMessage
        }
    }

    FileDialog {
        id: chooser
        title: "Choose " + root.uploader.label.toLowerCase()
        // What the chooser offers: PNG, JPEG, WebP and GIF pictures.
        nameFilters: ["Images (*.png *.jpg *.jpeg *.webp *.gif *.PNG *.JPG *.JPEG *.WEBP *.GIF)"]
        onAccepted: root.uploader.pickFile(selectedFile)
    }
}
