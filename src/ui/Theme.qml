// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

QtObject {
    readonly property color background: "#f7f8fa"
    readonly property color text: "#1b1f24"
    readonly property color accent: "#2f6fed"
}
