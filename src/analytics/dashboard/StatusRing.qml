// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import Ombrel.Ui

// The ring of the status breakdown. Slices come from the view model (start and sweep in
// degrees, 0 at three o'clock, clockwise); the centre shows the number of recent tickets.
Item {
    id: ring

    property var slices: []
    property int total: 0
    property real thickness: 22
    property int hovered: -1

    implicitWidth: 180
    implicitHeight: 180
    Accessible.role: Accessible.Graphic
    Accessible.name: "Status ring"
    Accessible.description: slices.map(s => s.tooltip).join(", ")

    onSlicesChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - ring.thickness / 2 - 2
            ctx.lineWidth = ring.thickness
            ctx.strokeStyle = Theme.surfaceMuted
            ctx.beginPath(); ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI); ctx.stroke()
            for (let i = 0; i < ring.slices.length; ++i) {
                const s = ring.slices[i]
                const from = s.startAngle * Math.PI / 180
                const to = s.fullCircle ? from + 2 * Math.PI : (s.startAngle + s.sweep) * Math.PI / 180
                ctx.lineWidth = ring.thickness + (i === ring.hovered ? 6 : 0)
                ctx.strokeStyle = s.color
                ctx.beginPath(); ctx.arc(width / 2, height / 2, r, from, to, false); ctx.stroke()
            }
        }
    }

    Column {
        anchors.centerIn: parent
        OLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.total
            font.pixelSize: Theme.fontSizeHeadline
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        OLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "tickets"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            Accessible.ignored: true
        }
    }

    // Which slice is under the pointer: its angle from the top, clockwise.
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPositionChanged: (mouse) => {
            const deg = (Math.atan2(mouse.y - height / 2, mouse.x - width / 2) * 180 / Math.PI + 450) % 360
            ring.hovered = ring.slices.findIndex(s => deg >= s.startAngle + 90 && deg < s.startAngle + 90 + s.sweep)
            canvas.requestPaint()
        }
        onExited: { ring.hovered = -1; canvas.requestPaint() }
    }
    B.ToolTip {
        visible: ring.hovered >= 0
        text: ring.hovered >= 0 ? ring.slices[ring.hovered].tooltip : ""
    }
}
