// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The live details of one linked record.
B.Dialog {
    id: dialog

    required property LinkedWorkViewModel work
    readonly property var link: work.shownLink

    modal: true
    visible: work.shown
    width: Math.min(520, (parent ? parent.width : 520) - 40)
    closePolicy: B.Popup.CloseOnEscape
    onRejected: work.close()

    header: RowLayout {
        spacing: Theme.spacingS
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingM
            spacing: 0
            OLabel { text: dialog.link.typeLine || ""; font.pixelSize: Theme.fontSizeSmall; color: Theme.textMuted }
            OLabel {
                Layout.fillWidth: true
                text: dialog.link.key || ""
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        OButton { text: "Close"; accessibleName: "Close live details"; Layout.margins: Theme.spacingS; onClicked: dialog.work.close() }
    }
    contentItem: ColumnLayout {
        spacing: Theme.spacingS
        Accessible.name: "Live details"
        Repeater {
            model: dialog.work.loading ? 4 : 0
            Rectangle { Layout.fillWidth: true; implicitHeight: 18; radius: Theme.radius; color: Theme.surfaceMuted }
        }
        OLabel {
            visible: !dialog.work.loading && dialog.work.note !== ""
            Layout.fillWidth: true
            text: dialog.work.note
            wrapMode: Text.Wrap
            color: Theme.warning
            Accessible.role: Accessible.StaticText
        }
        Repeater {
            model: dialog.work.details
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: Theme.spacingM
                OLabel { Layout.preferredWidth: 110; text: modelData.label; color: Theme.textMuted }
                OLabel { Layout.fillWidth: true; text: modelData.value; wrapMode: Text.Wrap; Accessible.name: modelData.label + ": " + modelData.value }
            }
        }
        OLabel { visible: !dialog.work.loading && dialog.work.description !== ""; text: "Description"; color: Theme.textMuted }
        OLabel {
            visible: !dialog.work.loading && dialog.work.description !== ""
            Layout.fillWidth: true
            text: dialog.work.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
