// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Analytics

// "/<nick>/dashboard": the full layout from 768 px on, the compact one below. Both read the
// same view model; the summary is fetched once on entry, then on "Refresh" and "Retry".
Item {
    id: page

    required property DashboardViewModel viewModel
    // Switched after the layout pass that changed the width, never inside it: swapping the
    // layouts while a parent layout is arranging them destroys items it still holds.
    property bool compact: false
    onWidthChanged: Qt.callLater(page.chooseLayout)
    function chooseLayout() { compact = width > 0 && width < 768 }

    Component.onCompleted: { chooseLayout(); viewModel.refresh() }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: page.compact ? compactLayout : fullLayout
    }
    Component {
        id: fullLayout
        DashboardFull { viewModel: page.viewModel }
    }
    Component {
        id: compactLayout
        DashboardCompact { viewModel: page.viewModel }
    }
}
