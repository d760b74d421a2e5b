// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Ui

// One entry: a table row on wide windows, a card on narrow ones. The link is a button only
// when the view model found it openable (http or https); anything else is plain text.
Rectangle {
    id: row

    required property var entry
    property bool narrow: false
    property bool showProduct: false
    signal editRequested()
    signal deleteRequested()
    signal linkRequested()

    implicitHeight: (narrow ? card.implicitHeight : line.implicitHeight) + 2 * Theme.spacingM
    color: narrow ? Theme.surface : "transparent"
    radius: narrow ? Theme.radiusLarge : 0
    border.color: narrow ? Theme.border : "transparent"
    Accessible.role: Accessible.Row
    Accessible.name: entry.question

    Rectangle { visible: !row.narrow; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }

    component Chip: Rectangle {
        property alias text: chipText.text
        property color tone: Theme.textMuted
        implicitWidth: chipText.implicitWidth + 2 * Theme.spacingS
        implicitHeight: chipText.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Text {
            id: chipText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontSizeSmall
            color: parent.tone
            Accessible.ignored: true
        }
    }
    component VisibilityBadge: Chip {
        text: row.entry.visibilityLabel
        tone: row.entry.visibility === "public" ? Theme.success : Theme.textMuted
    }
    component ProductBadge: Chip {
        visible: row.entry.needsProduct || row.entry.productLabel.length > 0
        text: row.entry.needsProduct ? "Needs product" : row.entry.productLabel
        tone: row.entry.needsProduct ? Theme.warning : Theme.accent
    }
    component Tags: Flow {
        spacing: 4
        Repeater {
            model: row.entry.tags
            delegate: Chip { required property var modelData; text: modelData }
        }
    }
    component Actions: RowLayout {
        spacing: Theme.spacingS
        OButton { text: "Edit"; Accessible.name: "Edit " + row.entry.question; onClicked: row.editRequested() }
        OButton { text: "Delete"; Accessible.name: "Delete " + row.entry.question; onClicked: row.deleteRequested() }
        Item { Layout.fillWidth: true }
    }
    component LinkCell: Item {
        property string openText: "Open"
        implicitWidth: row.entry.linkOpenable ? open.implicitWidth : plain.implicitWidth
        implicitHeight: row.entry.linkOpenable ? open.implicitHeight : plain.implicitHeight
        OButton {
            id: open
            visible: row.entry.linkOpenable
            text: parent.openText
            flat: true
            Accessible.name: parent.openText + " " + row.entry.question
            onClicked: row.linkRequested()
        }
        OLabel {
            id: plain
            visible: !row.entry.linkOpenable
            width: parent.width
            text: row.entry.link.length > 0 ? row.entry.link : "—"
            color: Theme.textMuted
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
    }

    RowLayout {
        id: line
        visible: !row.narrow
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        spacing: Theme.spacingM
        // Every cell is sized by its weight alone (no minimum from its buttons or chips),
        // as the header's titles are, so that each title stands above its column.
        OLabel { Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 3; text: row.entry.question; font.weight: Font.DemiBold; maximumLineCount: 2; elide: Text.ElideRight }
        Item {
            visible: row.showProduct
            Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 2; implicitHeight: pb.implicitHeight
            ProductBadge { id: pb }
        }
        Item {
            Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 2; implicitHeight: vb.implicitHeight
            VisibilityBadge { id: vb }
        }
        OLabel { Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 4; text: row.entry.answer; color: Theme.textMuted; maximumLineCount: 2; elide: Text.ElideRight }
        Tags { Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 2 }
        LinkCell { Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 1 }
        Actions { Layout.fillWidth: true; Layout.minimumWidth: 0; Layout.maximumWidth: Infinity; Layout.preferredWidth: 2 }
    }

    ColumnLayout {
        id: card
        visible: row.narrow
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingS
        OLabel { Layout.fillWidth: true; text: row.entry.question; font.weight: Font.DemiBold }
        Row {
            spacing: Theme.spacingS
            VisibilityBadge {}
            ProductBadge {}
        }
        OLabel { Layout.fillWidth: true; text: row.entry.answer; color: Theme.textMuted; maximumLineCount: 2; elide: Text.ElideRight }
        Tags { Layout.fillWidth: true }
        LinkCell { Layout.fillWidth: true; openText: "Reference link"; visible: row.entry.link.length > 0 }
        Actions {}
    }
}
