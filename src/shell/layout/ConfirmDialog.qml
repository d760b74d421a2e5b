// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Templates as T
import QtQuick.Layouts
import Ombrel.Shell
import Ombrel.Ui

// The one confirmation prompt, drawn from ConfirmDialogService.
B.Popup {
    id: dialog

    required property ConfirmDialogService service

    modal: true
    focus: true
    visible: service.open
    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    width: Math.min(420, parent ? parent.width - 2 * Theme.spacingXl : 420)
    padding: Theme.spacingXl
    closePolicy: B.Popup.CloseOnEscape | B.Popup.CloseOnPressOutside
    onClosed: service.reject()

    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        OLabel {
            Layout.fillWidth: true
            text: dialog.service.title
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        OLabel {
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.service.message
            color: Theme.textMuted
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacingS
            OButton {
                text: dialog.service.cancelText
                onClicked: dialog.service.reject()
            }
            OButton {
                id: confirmButton
                text: dialog.service.confirmText
                primary: true
                focus: true
                palette.button: dialog.service.destructive ? Theme.danger : Theme.accent
                background: Rectangle {
                    radius: Theme.radius
                    color: dialog.service.destructive ? Theme.danger
                        : confirmButton.down ? Theme.accentPressed : Theme.accent
                    border.width: confirmButton.visualFocus ? 2 : 0
                    border.color: Theme.focusRing
                }
                onClicked: dialog.service.accept()
            }
        }
    }
}
