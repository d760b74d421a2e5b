// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Shell
import Ombrel.Ui

// The signed-in user's avatar image, or the initial of the display name.
OAvatar {
    required property ShellViewModel shell

    name: shell.initial
    source: shell.avatarUrl
}
