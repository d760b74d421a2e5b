// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Profile

// "/<nick>/profile/<screen>": one of the account's own screens.
Item {
    id: route

    required property AppServices app
    readonly property string screen: app.profile.screen(app.router.path)

    Component {
        id: edit
        EditProfilePage {
            id: p
            viewModel: route.app.profile.editProfileViewModel(p)
        }
    }
    Component {
        id: avatar
        ChangeAvatarPage {
            id: p
            viewModel: route.app.profile.changeAvatarViewModel(p)
        }
    }
    Component {
        id: password
        ChangePasswordPage {
            id: p
            viewModel: route.app.profile.changePasswordViewModel(p)
        }
    }
    Component {
        id: deletion
        DeleteAccountPage {
            id: p
            viewModel: route.app.profile.deleteAccountViewModel(p)
            onPolicyRequested: route.app.profile.openDataDeletionPolicy()
        }
    }
    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: ({
                "edit-profile": edit,
                "change-avatar": avatar,
                "change-password": password,
                "delete-account": deletion,
            })[route.screen] || null
    }
}
