// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Makes a menu or another popup when it is first opened, not with the page
// that holds it: a menu and its items cost more than most of a page's header.
//     OPopupLoader { id: menu; sourceComponent: OMenu { ... } }
//     onClicked: menu.open()
// The popup is kept once made.
Loader {
    active: false

    function open() {
        active = true
        item.open()
    }
}
