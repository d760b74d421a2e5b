// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Profile

// "/<nick>/profile": the profile menu.
ProfileMenuPage {
    id: p

    required property AppServices app

    viewModel: app.profile.profileMenuViewModel(p)
}
