// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Dialogs
import QtQuick.Layouts
import QtMultimedia
import Ombrel.Tickets
import Ombrel.Ui

// The conversation of one ticket and its composer. Message text is
// rich text made by our own renderer (everything from the service escaped,
// no images); every other text is plain.
Rectangle {
    id: page

    required property ChatViewModel viewModel
    required property string nickname
    required property string ticketId
    /// Opens a link through the host's URL opener.
    property var openLink: function (url) {}

    color: Theme.background
    Component.onCompleted: viewModel.start(nickname, ticketId)
    onTicketIdChanged: viewModel.start(nickname, ticketId)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            visible: !page.viewModel.connected
            implicitHeight: visible ? reconnecting.implicitHeight + Theme.spacingM : 0
            color: Theme.warning
            Text {
                id: reconnecting
                anchors.centerIn: parent
                text: "Reconnecting to chat… new messages can't be sent until this reconnects."
                textFormat: Text.PlainText
                color: Theme.textOnAccent
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
        Rectangle {
            Layout.fillWidth: true
            visible: page.viewModel.errorText !== ""
            implicitHeight: visible ? errorRow.implicitHeight + Theme.spacingM : 0
            color: Theme.danger
            RowLayout {
                id: errorRow
                anchors { fill: parent; leftMargin: Theme.spacingL; rightMargin: Theme.spacingL }
                Text {
                    Layout.fillWidth: true
                    text: page.viewModel.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textOnAccent
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                OButton { text: "Dismiss"; onClicked: page.viewModel.dismissError() }
            }
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingS
            model: page.viewModel.messages
            // Older pages load near the top, once the list has first shown its newest message.
            property bool settled: false
            function showNewest() { positionViewAtEnd(); settled = true }
            onContentYChanged: if (settled && contentY - originY < 80 && page.viewModel.hasMore && !page.viewModel.loadingOlder) page.viewModel.requestOlder()
            onCountChanged: if (!page.viewModel.loadingOlder) Qt.callLater(showNewest)
            header: Item {
                width: list.width
                height: page.viewModel.hasMore ? 44 : 0
                OButton {
                    anchors.centerIn: parent
                    visible: page.viewModel.hasMore
                    enabled: !page.viewModel.loadingOlder
                    text: page.viewModel.loadingOlder ? "Loading older messages..." : "Load older messages"
                    onClicked: page.viewModel.requestOlder()
                }
            }

            B.Label {
                anchors.centerIn: parent
                visible: list.count === 0 && !page.viewModel.loadingOlder
                text: "No messages yet. Start the conversation!"
                textFormat: Text.PlainText
                color: Theme.textMuted
            }

            delegate: Column {
                id: row
                required property string messageId
                required property string html
                required property bool system
                required property bool note
                required property bool own
                required property string sender
                required property string initial
                required property bool edited
                required property string time
                required property string daySeparator
                required property var attachments
                required property var blocks
                required property string content
                required property int index
                property bool editing: false

                width: list.width
                spacing: Theme.spacingXs

                Text {
                    visible: row.daySeparator !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: row.daySeparator
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }

                // A system line: centred, no bubble.
                Text {
                    visible: row.system
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: row.html + "<br><small>" + row.time + "</small>"
                    color: Theme.textMuted
                    Accessible.name: row.html.replace(/<[^>]*>/g, "")
                }

                Row {
                    visible: !row.system
                    layoutDirection: row.own ? Qt.RightToLeft : Qt.LeftToRight
                    width: parent.width
                    spacing: Theme.spacingS
                    leftPadding: Theme.spacingL
                    rightPadding: Theme.spacingL

                    Rectangle {
                        visible: !row.own
                        width: 32; height: 32; radius: 16
                        color: Theme.accent
                        Text {
                            anchors.centerIn: parent
                            text: row.initial
                            textFormat: Text.PlainText
                            color: Theme.textOnAccent
                        }
                    }
                    Rectangle {
                        id: bubbleFrame
                        // A bubble is at most seven tenths of the list wide.
                        readonly property real contentMaxWidth: list.width * 0.7 - 2 * Theme.spacingM
                        width: Math.min(bubble.implicitWidth, contentMaxWidth) + 2 * Theme.spacingM
                        height: bubble.implicitHeight + 2 * Theme.spacingS
                        radius: Theme.radiusLarge
                        color: row.note ? Theme.noteSurface : row.own ? Theme.ownSurface : Theme.surface
                        border.color: page.viewModel.highlightId === row.messageId ? Theme.accent : row.note ? Theme.noteBorder : Theme.border
                        border.width: page.viewModel.highlightId === row.messageId ? 2 : 1

                        Column {
                            id: bubble
                            x: Theme.spacingM; y: Theme.spacingS
                            width: parent.width - 2 * Theme.spacingM
                            spacing: Theme.spacingXs
                            Text {
                                visible: row.note
                                text: "Internal note · agents only"
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.fontSizeSmall
                                color: Theme.warning
                            }
                            Text {
                                visible: !row.own
                                text: row.sender
                                textFormat: Text.PlainText
                                font.weight: Font.DemiBold
                                color: Theme.text
                            }
                            Repeater {
                                model: row.attachments
                                delegate: Loader {
                                    id: attachment
                                    required property var modelData
                                    sourceComponent: modelData.kind === "image" ? imageAttachment
                                        : (modelData.kind === "audio" || modelData.kind === "video") ? mediaAttachment
                                        : fileAttachment
                                    Component {
                                        id: imageAttachment
                                        Image {
                                            source: attachment.modelData.url
                                            width: Math.min(320, sourceSize.width); height: width * (sourceSize.height / Math.max(1, sourceSize.width))
                                            fillMode: Image.PreserveAspectFit
                                            asynchronous: true
                                            onStatusChanged: if (status === Image.Error) page.viewModel.mediaFailed()
                                            Accessible.role: Accessible.Graphic
                                            Accessible.name: attachment.modelData.name
                                            TapHandler { onTapped: viewer.show(attachment.modelData.url) }
                                        }
                                    }
                                    Component {
                                        id: mediaAttachment
                                        RowLayout {
                                            MediaPlayer {
                                                id: player
                                                source: attachment.modelData.url
                                                videoOutput: attachment.modelData.kind === "video" ? video : null
                                                audioOutput: AudioOutput {}
                                                onErrorOccurred: page.viewModel.mediaFailed()
                                            }
                                            VideoOutput {
                                                id: video
                                                visible: attachment.modelData.kind === "video"
                                                Layout.preferredWidth: visible ? 320 : 0
                                                Layout.preferredHeight: visible ? 180 : 0
                                            }
                                            OButton {
                                                text: player.playbackState === MediaPlayer.PlayingState ? "Pause" : "Play"
                                                onClicked: player.playbackState === MediaPlayer.PlayingState ? player.pause() : player.play()
                                            }
                                            Text {
                                                text: attachment.modelData.name || (attachment.modelData.kind === "audio" ? "Voice Message" : "Video")
                                                textFormat: Text.PlainText
                                                color: Theme.textMuted
                                            }
                                        }
                                    }
                                    Component {
                                        id: fileAttachment
                                        Text {
                                            text: attachment.modelData.name || attachment.modelData.url
                                            textFormat: Text.PlainText
                                            color: Theme.accent
                                            font.underline: true
                                            Accessible.role: Accessible.Link
                                            Accessible.name: text
                                            Accessible.onPressAction: page.openLink(attachment.modelData.url)
                                            TapHandler { onTapped: page.openLink(attachment.modelData.url) }
                                        }
                                    }
                                }
                            }
                            Repeater {
                                model: row.editing ? [] : row.blocks
                                delegate: Text {
                                    required property var modelData
                                    width: Math.min(implicitWidth, bubbleFrame.contentMaxWidth)
                                    wrapMode: Text.Wrap
                                    // Code is shown as it is; the rest is our renderer's rich text.
                                    textFormat: modelData.kind === "code" ? Text.PlainText : Text.RichText
                                    text: modelData.kind === "code" ? modelData.text : modelData.html
                                    font.family: modelData.kind === "code" ? "monospace" : Qt.application.font.family
                                    color: modelData.kind === "quote" ? Theme.textMuted : Theme.text
                                    leftPadding: modelData.kind === "quote" ? Theme.spacingS : 0
                                    onLinkActivated: (link) => page.openLink(link)
                                    Accessible.name: modelData.text
                                    Rectangle {
                                        visible: modelData.kind === "quote"
                                        width: 3; height: parent.height
                                        color: Theme.border
                                    }
                                    TapHandler {
                                        enabled: modelData.kind === "quote"
                                        onTapped: {
                                            const found = page.viewModel.findQuoted(modelData.text)
                                            if (found >= 0) list.positionViewAtIndex(found, ListView.Center)
                                        }
                                    }
                                }
                            }
                            // The edit box exists only while its message is edited: a long
                            // conversation would otherwise make one text area per message.
                            Loader {
                                active: row.editing
                                visible: active
                                sourceComponent: Component {
                                    ColumnLayout {
                                        B.TextArea {
                                            id: editBox
                                            Layout.preferredWidth: 360
                                            text: row.content
                                            textFormat: TextEdit.PlainText
                                            wrapMode: TextEdit.Wrap
                                            Accessible.name: "Edit message"
                                            Keys.onEscapePressed: row.editing = false
                                            Keys.onReturnPressed: (event) => {
                                                if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                                                if (editBox.text.trim() !== "") { page.viewModel.saveEdit(row.messageId, editBox.text); row.editing = false }
                                            }
                                        }
                                        RowLayout {
                                            OButton { text: "Cancel"; onClicked: row.editing = false }
                                            OButton {
                                                text: "Save"
                                                primary: true
                                                enabled: editBox.text.trim() !== ""
                                                onClicked: { page.viewModel.saveEdit(row.messageId, editBox.text); row.editing = false }
                                            }
                                        }
                                    }
                                }
                            }
                            Text {
                                text: (row.own ? (page.viewModel.receiptsRevision, page.viewModel.receipt(row.messageId)) : row.time)
                                      + (row.edited ? "  (edited)" : "")
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.fontSizeSmall
                                color: Theme.textMuted
                            }
                            // The actions wrap inside the bubble.
                            Flow {
                                id: actions
                                readonly property real naturalWidth: {
                                    let w = 0, n = 0
                                    for (const b of [replyButton, infoButton, editButton, deleteButton]) {
                                        if (b.visible) { w += b.implicitWidth; ++n }
                                    }
                                    return w + Math.max(0, n - 1) * spacing
                                }
                                width: Math.min(naturalWidth, bubbleFrame.contentMaxWidth)
                                spacing: Theme.spacingXs
                                visible: row.messageId !== ""
                                OButton {
                                    id: replyButton
                                    text: "Reply"
                                    onClicked: {
                                        page.viewModel.replyTo(row.messageId)
                                        focusEditor.start()
                                    }
                                }
                                OButton { id: infoButton; text: "Message info"; onClicked: { info.details = page.viewModel.messageInfo(row.messageId); info.open() } }
                                OButton { id: editButton; visible: row.own; text: "Edit message"; onClicked: row.editing = true }
                                OButton { id: deleteButton; visible: row.own; text: "Delete message"; onClicked: page.viewModel.deleteMessage(row.messageId) }
                            }
                        }
                    }
                }
            }
        }

        Composer {
            id: composer
            Layout.fillWidth: true
            viewModel: page.viewModel
        }
    }

    // The box's draft: what the agent types goes to the ticket's draft; the
    // draft of a ticket (or mode) opened comes back into the box.
    Connections {
        target: composer.controller
        function onUserEdited() { page.viewModel.draftEdited(composer.controller.runs()) }
    }
    Connections {
        target: page.viewModel
        function onDraftRestored(runs) { composer.controller.setRuns(runs) }
    }

    // "Reply" hands the keyboard to the editor a moment later.
    Timer {
        id: focusEditor
        interval: 50
        onTriggered: composer.focusEditor()
    }

    // Files dropped anywhere on the conversation: the first one is attached.
    // Plain text dropped here goes into the box as text.
    DropArea {
        id: dropArea
        anchors.fill: parent
        z: 8
        Accessible.role: Accessible.Pane
        Accessible.name: "Chat drop area"
        onEntered: (drag) => {
            if (!drag.hasUrls && !drag.hasText) { drag.accepted = false; return }
            composer.controller.dragEntered()
        }
        onExited: composer.controller.dragLeft()
        onDropped: (drop) => {
            composer.controller.dropped()
            const first = drop.hasUrls && drop.urls.length > 0 ? drop.urls[0] : null
            if (first !== null && String(first).startsWith("file:"))
                page.viewModel.attachUrl(first)
            else if (drop.hasText)
                composer.controller.insertPlain(drop.text)
            drop.accept(Qt.CopyAction)
        }
        Rectangle {
            anchors.fill: parent
            visible: composer.controller.dragging
            color: "#cc2f6fed"
            Text {
                anchors.centerIn: parent
                text: "Drop file to upload"
                textFormat: Text.PlainText
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontSizeTitle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }



    // The full-screen image viewer: a click anywhere or the close button closes it.
    Rectangle {
        id: viewer
        property url url
        function show(u) { url = u; visible = true }
        anchors.fill: parent
        visible: false
        color: "#e6000000"
        z: 10
        Image {
            anchors.fill: parent
            anchors.margins: Theme.spacingXxl
            source: viewer.url
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: "Fullscreen view"
        }
        TapHandler { onTapped: viewer.visible = false }
        OButton {
            anchors { top: parent.top; right: parent.right; margins: Theme.spacingL }
            text: "Close"
            onClicked: viewer.visible = false
        }
    }

    B.Dialog {
        id: info
        property var details: ({})
        title: "Message Info"
        anchors.centerIn: parent
        modal: true
        standardButtons: B.Dialog.Close
        ColumnLayout {
            width: 380
            spacing: Theme.spacingS
            Text { text: "Message"; textFormat: Text.PlainText; font.weight: Font.DemiBold; color: Theme.text }
            Text { Layout.fillWidth: true; text: info.details.message || "—"; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Theme.text }
            Text { text: info.details.sent || ""; textFormat: Text.PlainText; color: Theme.textMuted }
            Text {
                visible: (info.details.readBy || []).length > 0
                text: "Read by " + (info.details.readBy || []).length
                textFormat: Text.PlainText; font.weight: Font.DemiBold; color: Theme.text
            }
            Repeater {
                model: info.details.readBy || []
                Text { required property var modelData; text: modelData.initial + "  " + modelData.name + "  " + modelData.detail; textFormat: Text.PlainText; color: Theme.text }
            }
            Text {
                visible: (info.details.notYetRead || []).length > 0
                text: "Not yet read · " + (info.details.notYetRead || []).length
                textFormat: Text.PlainText; font.weight: Font.DemiBold; color: Theme.text
            }
            Repeater {
                model: info.details.notYetRead || []
                Text { required property var modelData; text: modelData.initial + "  " + modelData.name; textFormat: Text.PlainText; color: Theme.text }
            }
            Text {
                visible: !!info.details.nobody
                text: "No other participants in this conversation."
                textFormat: Text.PlainText; color: Theme.textMuted
            }
        }
    }
}
