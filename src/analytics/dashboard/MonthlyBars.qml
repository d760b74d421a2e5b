// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Ui

// The monthly bars: the count above, the month below. `compact` takes the bar heights as a
// share of the chart (percent) instead of pixels (height).
Item {
    id: chart

    property var months: []
    property bool compact: false
    property string emptyText: "No data"
    readonly property real chartHeight: compact ? 90 : 120

    implicitHeight: chartHeight + 48
    Accessible.role: Accessible.Chart
    Accessible.name: "Monthly Tickets"
    Accessible.description: months.map(m => m.month + " " + m.count).join(", ")

    OLabel {
        anchors.centerIn: parent
        visible: chart.months.length === 0
        text: chart.emptyText
        color: Theme.textMuted
    }

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingS
        visible: chart.months.length > 0
        Repeater {
            model: chart.months
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                spacing: 4
                OLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: modelData.count
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.textMuted
                    Accessible.ignored: true
                }
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Math.min(40, chart.width / Math.max(1, chart.months.length) - 12)
                    Layout.preferredHeight: chart.compact ? chart.chartHeight * modelData.percent / 100 : modelData.height
                    radius: 4
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#818cf8" }
                        GradientStop { position: 1; color: "#6366f1" }
                    }
                }
                OLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: modelData.month
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.textMuted
                    wrapMode: Text.NoWrap
                    Accessible.ignored: true
                }
            }
        }
    }
}
