// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Shell
import Ombrel.Ui

// The one confirmation prompt, drawn from ConfirmDialogService. Escape, a
// press outside and the cancel button all answer no.
ODialog {
    id: dialog

    required property ConfirmDialogService service

    visible: service.open
    width: Math.min(420, parent ? parent.width - 2 * Theme.spacingXl : 420)
    title: service.title
    acceptText: service.confirmText
    cancelText: service.cancelText
    destructive: service.destructive
    // The service closes the dialog once it has its answer.
    closeOnAccept: false
    onAcceptRequested: service.accept()
    onClosed: if (service.open) service.reject()

    OLabel {
        width: parent ? parent.width : implicitWidth
        visible: text.length > 0
        text: dialog.service.message
        color: Theme.textMuted
    }
}
