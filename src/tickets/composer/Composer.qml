// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Dialogs
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The conversation's composer: a rich text box whose content is sent as our
// light markup, with mentions, emoji, one attached file, a voice note and the
// send button.
// Nothing that arrives on the conversation (a message, an edit, a receipt)
// touches the box: only a send clears it.
Rectangle {
    id: composer

    required property ChatViewModel viewModel
    readonly property alias controller: ctl
    readonly property alias editor: editor

    // While a voice note is recorded or previewed, its bar takes the text
    // box's place.
    readonly property bool voiceActive: viewModel.voice.state !== "idle"

    function focusEditor() { editor.forceActiveFocus() }
    function send() {
        ctl.closeMention()
        composer.viewModel.sendComposed(ctl.text)
    }
    // The previewed voice note goes out with what the box holds as its text.
    function sendVoice() {
        ctl.closeMention()
        composer.viewModel.sendVoice(ctl.text)
    }

    implicitHeight: column.implicitHeight + 2 * Theme.spacingM
    color: Theme.surface
    border.color: Theme.border

    ComposerController {
        id: ctl
        editor: editor
        participants: composer.viewModel.participantList
    }

    Connections {
        target: composer.viewModel
        function onComposerCleared() { ctl.clear() }
    }

    ColumnLayout {
        id: column
        anchors { fill: parent; margins: Theme.spacingM }
        spacing: Theme.spacingS

        RowLayout {
            visible: composer.viewModel.replyingTo !== ""
            Text {
                Layout.fillWidth: true
                text: composer.viewModel.replyingTo
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textMuted
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            OButton { text: "Cancel reply"; onClicked: composer.viewModel.cancelReply() }
        }

        // The attached file: its kind, name and size, or its upload's progress.
        Rectangle {
            id: attachmentChip
            visible: composer.viewModel.attachmentName !== ""
            Layout.preferredWidth: Math.min(chipRow.implicitWidth + 2 * Theme.spacingS, column.width)
            implicitHeight: chipRow.implicitHeight + Theme.spacingS
            radius: Theme.radius
            color: Theme.surfaceMuted
            border.color: Theme.border
            Accessible.role: Accessible.Grouping
            Accessible.name: "Attachment " + composer.viewModel.attachmentName

            readonly property string kind: composer.viewModel.attachmentKind
            readonly property int percent: Math.round(Math.max(0, composer.viewModel.uploadProgress) * 100)

            RowLayout {
                id: chipRow
                anchors { fill: parent; leftMargin: Theme.spacingS; rightMargin: Theme.spacingS }
                spacing: Theme.spacingS
                // The kind as a small badge: image, audio, video or any other file.
                Rectangle {
                    implicitWidth: kindLabel.implicitWidth + Theme.spacingS
                    implicitHeight: kindLabel.implicitHeight + 2
                    radius: Theme.radius
                    color: attachmentChip.kind === "image" ? "#dcfce7" : attachmentChip.kind === "audio" ? "#fef3c7"
                        : attachmentChip.kind === "video" ? "#ede9fe" : "#e0e7ff"
                    Text {
                        id: kindLabel
                        anchors.centerIn: parent
                        text: attachmentChip.kind === "image" ? "Image" : attachmentChip.kind === "audio" ? "Audio"
                            : attachmentChip.kind === "video" ? "Video" : "File"
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontSizeSmall
                        color: "#1b1f24"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Text {
                    Layout.maximumWidth: 280
                    text: composer.viewModel.attachmentName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: Theme.text
                    Accessible.name: text
                }
                Text {
                    visible: !composer.viewModel.uploading
                    text: composer.viewModel.attachmentSize
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    Accessible.name: text
                }
                B.ProgressBar {
                    visible: composer.viewModel.uploading
                    Layout.preferredWidth: 120
                    indeterminate: composer.viewModel.uploadProgress < 0
                    value: Math.max(0, composer.viewModel.uploadProgress)
                    Accessible.name: "Upload progress"
                }
                Text {
                    visible: composer.viewModel.uploading && composer.viewModel.uploadProgress >= 0
                    text: attachmentChip.percent + "%"
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    Accessible.name: text
                }
                OButton {
                    text: "✕"
                    accessibleName: "Remove attachment"
                    enabled: !composer.viewModel.uploading
                    onClicked: composer.viewModel.dropAttachment()
                }
            }
        }

        // The voice recorder or its preview, in the text box's place; its
        // player exists only while there is a note.
        Loader {
            Layout.fillWidth: true
            active: composer.voiceActive
            visible: active
            sourceComponent: VoiceNoteBar {
                recorder: composer.viewModel.voice
                uploading: composer.viewModel.uploading
                onSendRequested: composer.sendVoice()
            }
        }

        RowLayout {
            visible: !composer.voiceActive
            spacing: Theme.spacingS
            OButton {
                text: "Reply"
                primary: composer.viewModel.mode === "reply"
                onClicked: composer.viewModel.mode = "reply"
            }
            OButton {
                text: "Note"
                primary: composer.viewModel.mode === "note"
                onClicked: composer.viewModel.mode = "note"
            }

            B.ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(42, editor.implicitHeight), 160)
                B.ScrollBar.horizontal.policy: B.ScrollBar.AlwaysOff

                B.TextArea {
                    id: editor
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    persistentSelection: true
                    placeholderText: composer.viewModel.mode === "note" ? "Add an internal note..." : "Type a message..."
                    color: Theme.text
                    placeholderTextColor: Theme.textMuted
                    selectionColor: Theme.accent
                    selectedTextColor: Theme.textOnAccent
                    background: Rectangle {
                        radius: Theme.radius
                        color: Theme.background
                        border.color: editor.activeFocus ? Theme.focusRing : Theme.border
                    }
                    Accessible.role: Accessible.EditableText
                    Accessible.multiLine: true
                    Accessible.name: "Type a message"
                    Accessible.description: placeholderText

                    // While the box has the keyboard, what it types is its own:
                    // no shortcut of the page around it fires.
                    Keys.onShortcutOverride: (event) => { event.accepted = composer.ownsKey(event) }
                    Keys.onPressed: (event) => composer.keyPressed(event)

                    // A middle click would paste the selection as it is.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.MiddleButton
                    }
                }
            }

            OButton {
                id: emojiButton
                text: "😊"
                accessibleName: "Emoji"
                highlighted: emojiPicker.open
                onClicked: emojiPicker.open = !emojiPicker.open
            }
            OButton {
                text: "Attach File"
                enabled: !composer.viewModel.uploading
                onClicked: fileDialog.open()
            }
            OButton {
                iconName: "mic"
                accessibleName: "Record voice message"
                enabled: !composer.viewModel.uploading
                onClicked: composer.viewModel.voice.record()
            }
            OButton {
                primary: true
                text: "Send"
                enabled: composer.viewModel.connected && !composer.viewModel.sending && !composer.viewModel.uploading
                OToolTip { text: composer.viewModel.sendTitle; shown: parent.hovered }
                onClicked: composer.send()
            }
        }
    }

    // Keys the box keeps from the page's shortcuts: everything typed, moved
    // or edited, and its own format keys. Application-wide chords with
    // Ctrl, Alt or Meta that the box does not use still go through.
    function ownsKey(event) {
        const mods = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)
        if (mods === 0) return true
        if (event.matches(StandardKey.Copy) || event.matches(StandardKey.Cut)
                || event.matches(StandardKey.Paste) || event.matches(StandardKey.Undo)
                || event.matches(StandardKey.Redo) || event.matches(StandardKey.SelectAll))
            return true
        return formatOf(event) !== 0
                || event.key === Qt.Key_Left || event.key === Qt.Key_Right
                || event.key === Qt.Key_Home || event.key === Qt.Key_End
                || event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete
    }

    // Ctrl+B bold, Ctrl+I italic, Ctrl+Shift+X strike-through, Ctrl+E code.
    function formatOf(event) {
        const mods = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier | Qt.ShiftModifier)
        if (mods === Qt.ControlModifier && event.key === Qt.Key_B) return 1
        if (mods === Qt.ControlModifier && event.key === Qt.Key_I) return 2
        if (mods === (Qt.ControlModifier | Qt.ShiftModifier) && event.key === Qt.Key_X) return 4
        if (mods === Qt.ControlModifier && event.key === Qt.Key_E) return 8
        return 0
    }

    function keyPressed(event) {
        const mods = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier | Qt.ShiftModifier)
        if (ctl.mentionKey(event.key)) { event.accepted = true; return }
        if (event.matches(StandardKey.Paste)) { ctl.pastePlain(); event.accepted = true; return }
        const format = formatOf(event)
        if (format !== 0) { ctl.toggleFormat(format); event.accepted = true; return }
        switch (event.key) {
        case Qt.Key_Space:
            if ((mods & ~Qt.ShiftModifier) === 0 && ctl.handleSpace()) event.accepted = true
            return
        case Qt.Key_Backspace:
            if (mods === 0 && ctl.deleteChip(false)) event.accepted = true
            return
        case Qt.Key_Delete:
            if (mods === 0 && ctl.deleteChip(true)) event.accepted = true
            return
        case Qt.Key_Escape:
            composer.viewModel.cancelReply()
            event.accepted = true
            return
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (mods & Qt.ShiftModifier) return // a line break
            composer.send()
            event.accepted = true
            return
        }
        if (event.text !== "" && (mods & ~Qt.ShiftModifier) === 0 && ctl.typeText(event.text))
            event.accepted = true
    }

    // "Mention a participant": the participants matching what follows "@".
    Rectangle {
        id: mentionList
        visible: ctl.mentionOpen && ctl.mentionCandidates.length > 0
        x: Theme.spacingM
        y: -height - Theme.spacingXs
        z: 5
        width: 300
        height: mentionColumn.implicitHeight + 2 * Theme.spacingXs
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.border
        Accessible.role: Accessible.List
        Accessible.name: "Mention a participant"

        Column {
            id: mentionColumn
            x: Theme.spacingXs; y: Theme.spacingXs
            width: parent.width - 2 * Theme.spacingXs
            Text {
                text: "Mention a participant"
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.textMuted
                leftPadding: Theme.spacingXs
            }
            Repeater {
                model: ctl.mentionCandidates
                delegate: Rectangle {
                    id: candidate
                    required property var modelData
                    required property int index
                    width: mentionColumn.width
                    height: candidateRow.implicitHeight + Theme.spacingS
                    radius: Theme.radius
                    color: ctl.mentionIndex === index ? Theme.surfaceMuted : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.name
                    Accessible.selected: ctl.mentionIndex === index
                    Accessible.onPressAction: ctl.insertMention(index)
                    HoverHandler { onHoveredChanged: if (hovered) ctl.mentionIndex = candidate.index }
                    TapHandler { onTapped: ctl.insertMention(candidate.index) }
                    RowLayout {
                        id: candidateRow
                        anchors { fill: parent; leftMargin: Theme.spacingXs; rightMargin: Theme.spacingXs }
                        Rectangle {
                            width: 24; height: 24; radius: 12
                            color: Theme.accent
                            Text {
                                anchors.centerIn: parent
                                text: candidate.modelData.initial
                                textFormat: Text.PlainText
                                color: Theme.textOnAccent
                            }
                        }
                        Column {
                            Layout.fillWidth: true
                            Text { text: candidate.modelData.name; textFormat: Text.PlainText; color: Theme.text }
                            Text {
                                visible: candidate.modelData.email !== ""
                                text: candidate.modelData.email
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.fontSizeSmall
                                color: Theme.textMuted
                            }
                        }
                    }
                }
            }
        }
    }

    // The emoji picker lives over the whole window, above a transparent
    // button that closes it on a click anywhere else.
    Item {
        id: emojiPicker
        property bool open: false
        parent: composer.Window.contentItem ? composer.Window.contentItem : composer
        anchors.fill: parent
        visible: open
        z: 1000

        B.AbstractButton {
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: "Close emoji picker"
            Accessible.onPressAction: emojiPicker.open = false
            onClicked: emojiPicker.open = false
        }
        Rectangle {
            id: emojiPanel
            readonly property point anchorPoint: emojiPicker.open
                ? emojiButton.mapToItem(emojiPicker, emojiButton.width, 0) : Qt.point(0, 0)
            x: Math.max(0, anchorPoint.x - width)
            y: Math.max(0, anchorPoint.y - height - Theme.spacingXs)
            width: grid.implicitWidth + 2 * Theme.spacingS
            height: grid.implicitHeight + 2 * Theme.spacingS
            radius: Theme.radius
            color: Theme.surface
            border.color: Theme.border
            Accessible.role: Accessible.Grouping
            Accessible.name: "Emoji"
            Grid {
                id: grid
                x: Theme.spacingS; y: Theme.spacingS
                columns: 6
                spacing: Theme.spacingXs
                Repeater {
                    model: ctl.emoji
                    delegate: B.AbstractButton {
                        id: emojiKey
                        required property string modelData
                        width: 36; height: 36
                        focusPolicy: Qt.NoFocus
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Accessible.onPressAction: ctl.insertText(modelData)
                        onClicked: ctl.insertText(modelData)
                        background: Rectangle { radius: Theme.radius; color: emojiKey.hovered ? Theme.surfaceMuted : "transparent" }
                        contentItem: Text {
                            text: emojiKey.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 20
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: fileDialog
        title: "Attach File"
        fileMode: FileDialog.OpenFile
        nameFilters: ctl.fileFilters
        onAccepted: if (ctl.acceptsFile(selectedFile)) composer.viewModel.attachUrl(selectedFile)
    }
}
