// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Analytics

// "/<nick>/dashboard": the full layout from 768 px on, the compact one below. Both read the
// same view model; the summary is fetched once on entry, then on "Refresh" and "Retry".
Item {
    id: page

    required property DashboardViewModel viewModel
    readonly property bool compact: width > 0 && width < 768

    Component.onCompleted: viewModel.refresh()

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
