// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// The design tokens every page and control reads. Colours come in a light
// and a dark set; `dark` picks one (the colour-mode preference sets it).
QtObject {
    id: theme

    property bool dark: false

    // Colours
    readonly property color background: dark ? "#15181d" : "#f7f8fa"
    readonly property color surface: dark ? "#1e232a" : "#ffffff"
    readonly property color surfaceMuted: dark ? "#262c34" : "#eef0f4"
    readonly property color border: dark ? "#343b45" : "#d9dde4"
    readonly property color text: dark ? "#e8ebf0" : "#1b1f24"
    readonly property color textMuted: dark ? "#9aa3ae" : "#5b6572"
    readonly property color accent: dark ? "#5b8ff7" : "#2f6fed"
    readonly property color accentHover: dark ? "#7aa5f8" : "#2559c4"
    readonly property color accentPressed: dark ? "#3f74e0" : "#1e4aa6"
    readonly property color textOnAccent: "#ffffff"
    readonly property color danger: dark ? "#f06a6a" : "#d23c3c"
    readonly property color success: dark ? "#4cc38a" : "#1f9d62"
    readonly property color warning: dark ? "#e8b04a" : "#b7791f"
    readonly property color focusRing: accent
    // Conversation bubbles: the agent's own messages, and internal notes.
    readonly property color ownSurface: dark ? "#1f2d47" : "#e4edff"
    readonly property color noteSurface: dark ? "#3a3120" : "#fdf1d6"
    readonly property color noteBorder: dark ? "#8a6a2a" : "#e8b04a"

    // Spacing (logical pixels)
    readonly property int spacingXs: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 12
    readonly property int spacingL: 16
    readonly property int spacingXl: 24
    readonly property int spacingXxl: 40

    // Shape
    readonly property int radius: 6
    readonly property int radiusLarge: 12
    readonly property int controlHeight: 36

    // Type
    readonly property int fontSizeSmall: 12
    readonly property int fontSizeBody: 14
    readonly property int fontSizeTitle: 18
    readonly property int fontSizeHeadline: 28
    readonly property int fontSizeDisplay: 40
}
