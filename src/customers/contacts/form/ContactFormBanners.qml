// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// The error and success banners of the person forms.
ColumnLayout {
    id: banners

    required property ContactFormViewModel viewModel

    spacing: Theme.spacingS

    component Banner: Rectangle {
        id: banner
        property string text
        property color tone
        Layout.fillWidth: true
        visible: text !== ""
        implicitHeight: label.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radius
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
        border.color: tone
        OLabel {
            id: label
            anchors.fill: parent
            anchors.margins: Theme.spacingM
            text: banner.text
            color: banner.tone
            Accessible.role: Accessible.AlertMessage
        }
    }

    Banner {
        text: banners.viewModel.error !== "" ? banners.viewModel.texts.errorMark + banners.viewModel.error : ""
        tone: Theme.danger
    }
    Banner {
        text: banners.viewModel.success !== "" ? banners.viewModel.texts.successMark + banners.viewModel.success : ""
        tone: Theme.success
    }
}
