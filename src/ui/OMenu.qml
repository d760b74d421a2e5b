// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B

// A pop-over menu of OMenuItems (and B.MenuSeparators), themed. Open it from
// a button with open() or popup(); Escape or a press outside closes it.
// `title` is its accessible name.
B.Menu {
    id: menu

    property int menuWidth: 220

    delegate: OMenuItem { }
    topPadding: Theme.spacingXs
    bottomPadding: Theme.spacingXs

    background: Rectangle {
        implicitWidth: menu.menuWidth
        color: Theme.surface
        border.color: Theme.border
        radius: Theme.radius
    }
}
