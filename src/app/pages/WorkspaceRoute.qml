// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Profile

// "/<nick>/account": the workspace menu.
WorkspaceMenuPage {
    id: p

    required property AppServices app

    viewModel: app.profile.workspaceMenuViewModel(p)
}
