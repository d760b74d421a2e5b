// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A thin line between groups of an OMenu. Hidden ones take no room.
B.MenuSeparator {
    id: separator

    height: visible ? implicitHeight : 0
    topPadding: Theme.spacingXs
    bottomPadding: Theme.spacingXs
    contentItem: Rectangle {
        implicitHeight: 1
        color: Theme.border
    }
}
