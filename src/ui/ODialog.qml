// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Templates as T
import QtQuick.Layouts

// A modal dialog with a title, the screen's content and the accept and
// cancel buttons. An empty acceptText leaves only the cancel button (which
// then closes); `destructive` draws the accept button in red. Escape and a
// press outside cancel; accepted() and rejected() say which way it closed.
// The accept button does not close the dialog by itself when `closeOnAccept`
// is false (a form that waits for its request): call close() then.
B.Dialog {
    id: dialog

    property string acceptText: "Save"
    property string cancelText: "Cancel"
    property bool acceptEnabled: true
    property bool destructive: false
    property bool busy: false
    property bool closeOnAccept: true
    // Pressed instead of closing when closeOnAccept is false.
    signal acceptRequested()

    modal: true
    focus: true
    parent: T.Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 3) : 0
    width: Math.min(480, parent ? parent.width - 2 * Theme.spacingXl : 480)
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    closePolicy: B.Popup.CloseOnEscape | B.Popup.CloseOnPressOutside


    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
    }
    T.Overlay.modal: Rectangle { color: Theme.dark ? "#99000000" : "#66000000" }

    header: Text {
        visible: dialog.title !== ""
        padding: Theme.spacingXl
        bottomPadding: 0
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.fontSizeTitle
        font.weight: Font.DemiBold
        color: Theme.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true; Layout.leftMargin: Theme.spacingXl }
        OButton {
            Layout.bottomMargin: Theme.spacingXl
            // Alone (no accept button), it keeps the dialog's margin on its right.
            Layout.rightMargin: acceptButton.visible ? 0 : Theme.spacingXl
            text: dialog.cancelText
            onClicked: dialog.reject()
        }
        OButton {
            id: acceptButton
            Layout.bottomMargin: Theme.spacingXl
            Layout.rightMargin: Theme.spacingXl
            visible: dialog.acceptText !== ""
            enabled: dialog.acceptEnabled && !dialog.busy
            primary: true
            danger: dialog.destructive
            text: dialog.acceptText
            onClicked: dialog.closeOnAccept ? dialog.accept() : dialog.acceptRequested()
        }
    }
}
