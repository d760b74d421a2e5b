// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.Customers
import Ombrel.Ui

// The map in a dialog: a click on the map (or Enter, or a screen reader's
// Press on it, which picks the centre) reports the place through picked();
// the dialog stays open. The map is made a moment after the dialog opens
// and is dropped when it closes.
ODialog {
    id: dialog

    required property MapTileSource tiles
    property string hint: "Click on the map to select coordinates"
    property real startLatitude: 20.5937
    property real startLongitude: 78.9629
    property int startZoom: 5
    // The map while it exists (tests and the screen reader look at it).
    readonly property MapView map: mapLoader.item

    signal picked(string latitude, string longitude)

    title: "Select Location on Map"
    acceptText: ""
    cancelText: "Close"
    width: Math.min(760, parent ? parent.width - 2 * Theme.spacingXl : 760)

    onOpened: makeLater.restart()
    onClosed: {
        makeLater.stop()
        mapLoader.active = false
    }

    Timer {
        id: makeLater
        interval: 100
        onTriggered: mapLoader.active = true
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingM

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 420
            color: Theme.surfaceMuted
            border.color: Theme.border
            clip: true

            Loader {
                id: mapLoader
                anchors.fill: parent
                anchors.margins: 1
                active: false
                sourceComponent: MapView {
                    id: mapView
                    tiles: dialog.tiles
                    zoom: dialog.startZoom
                    focus: true
                    Component.onCompleted: setCenter(dialog.startLatitude, dialog.startLongitude)
                    onPicked: (latitude, longitude) => dialog.picked(latitude, longitude)

                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Location map"
                    Accessible.description: dialog.hint
                    Accessible.focusable: true
                    Accessible.onPressAction: pickCentre()

                    OFocusRing { target: mapView }

                    Column {
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: Theme.spacingS
                        spacing: Theme.spacingXs
                        OIconButton {
                            iconName: "plus"
                            text: ""
                            accessibleName: "Zoom in"
                            enabled: mapView.zoom < 19
                            onClicked: mapView.zoomIn()
                        }
                        OIconButton {
                            iconName: "minus"
                            text: ""
                            accessibleName: "Zoom out"
                            enabled: mapView.zoom > 0
                            onClicked: mapView.zoomOut()
                        }
                    }

                    Text {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        padding: 3
                        leftPadding: 6
                        rightPadding: 6
                        text: dialog.tiles ? dialog.tiles.attribution : ""
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontSizeSmall
                        color: "#333333"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Rectangle {
                            anchors.fill: parent
                            z: -1
                            color: "#ccffffff"
                        }
                    }
                }
            }
            OLoadingIndicator {
                anchors.centerIn: parent
                visible: !mapLoader.active
                text: ""
            }
        }

        OLabel {
            Layout.fillWidth: true
            text: dialog.hint
            wrapMode: Text.Wrap
        }
    }
}
