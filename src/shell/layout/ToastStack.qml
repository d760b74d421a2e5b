// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Shell
import Ombrel.Ui

// The toasts, top right, newest at the bottom.
Column {
    id: stack

    required property ToastService toasts

    spacing: Theme.spacingS
    width: 340

    Repeater {
        model: stack.toasts
        delegate: Rectangle {
            id: toast
            required property string toastId
            required property string title
            required property string body
            required property string kind
            required property string ticketId

            width: stack.width
            height: content.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius
            color: Theme.surface
            border.color: kind === "error" ? Theme.danger : kind === "warning" ? Theme.warning
                : kind === "success" ? Theme.success : Theme.accent
            border.width: 1
            activeFocusOnTab: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: title
            Accessible.description: body
            Accessible.onPressAction: stack.toasts.activate(toastId)
            Keys.onReturnPressed: stack.toasts.activate(toastId)
            Keys.onEnterPressed: stack.toasts.activate(toastId)

            MouseArea {
                anchors.fill: parent
                onClicked: stack.toasts.activate(toast.toastId)
            }
            RowLayout {
                id: content
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 5
                    width: 8; height: 8; radius: 4
                    color: toast.border.color
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    OLabel { Layout.fillWidth: true; text: toast.title; font.weight: Font.DemiBold }
                    OLabel {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: toast.body
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
                OButton {
                    Layout.alignment: Qt.AlignTop
                    text: "×"
                    flat: true
                    implicitHeight: 24
                    leftPadding: Theme.spacingS
                    rightPadding: Theme.spacingS
                    Accessible.name: "Close"
                    onClicked: stack.toasts.dismiss(toast.toastId)
                }
            }
        }
    }
}
