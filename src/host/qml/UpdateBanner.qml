// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Host

// The strip at the top of the window that offers a newer version. Its
// controls exist only while an offer stands, so nothing hidden reaches a
// screen reader; they are in a file of their own, loaded then, so that the
// first page never waits for the controls they are made of.
Loader {
    id: loader

    required property UpdateBannerViewModel viewModel

    readonly property bool offered: viewModel.visible

    visible: offered
    onOfferedChanged: show()
    Component.onCompleted: show()

    function show() {
        if (offered)
            setSource(Qt.resolvedUrl("UpdateBannerBar.qml"), { viewModel: loader.viewModel })
        else
            source = ""
    }
}
