// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Dialogs
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// The conversation of one ticket, with a plain composer. Message text is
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

    Connections {
        target: page.viewModel
        function onComposerCleared() { editor.text = "" }
        function onTooLongForMessage(text) { tooLong.pending = text; tooLong.open() }
    }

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
            onContentYChanged: if (contentY - originY < 80 && page.viewModel.hasMore && !page.viewModel.loadingOlder) page.viewModel.requestOlder()
            onCountChanged: if (!page.viewModel.loadingOlder) Qt.callLater(positionViewAtEnd)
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
                        width: Math.min(bubble.implicitWidth + 2 * Theme.spacingM, list.width * 0.7)
                        height: bubble.implicitHeight + 2 * Theme.spacingS
                        radius: Theme.radiusLarge
                        color: row.note ? "#fdf1d6" : row.own ? "#e4edff" : Theme.surface
                        border.color: row.note ? "#e8b04a" : Theme.border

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
                                delegate: Text {
                                    required property var modelData
                                    text: modelData.name || modelData.url
                                    textFormat: Text.PlainText
                                    color: Theme.accent
                                    font.underline: true
                                    Accessible.role: Accessible.Link
                                    Accessible.name: text
                                    Accessible.onPressAction: page.openLink(modelData.url)
                                    TapHandler { onTapped: page.openLink(modelData.url) }
                                }
                            }
                            Text {
                                width: Math.min(implicitWidth, list.width * 0.7 - 2 * Theme.spacingM)
                                wrapMode: Text.Wrap
                                textFormat: Text.RichText
                                text: row.html
                                color: Theme.text
                                onLinkActivated: (link) => page.openLink(link)
                                Accessible.name: row.html.replace(/<[^>]*>/g, "")
                            }
                            Text {
                                text: row.time + (row.edited ? "  (edited)" : "")
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.fontSizeSmall
                                color: Theme.textMuted
                            }
                            Row {
                                spacing: Theme.spacingXs
                                visible: row.messageId !== ""
                                OButton { text: "Reply"; onClicked: page.viewModel.replyTo(row.messageId) }
                                OButton { visible: row.own; text: "Delete message"; onClicked: { confirmDelete.messageId = row.messageId; confirmDelete.open() } }
                            }
                        }
                    }
                }
            }
        }

        // The plain composer.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: composer.implicitHeight + 2 * Theme.spacingM
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                id: composer
                anchors { fill: parent; margins: Theme.spacingM }
                spacing: Theme.spacingS

                RowLayout {
                    visible: page.viewModel.replyingTo !== ""
                    Text {
                        Layout.fillWidth: true
                        text: page.viewModel.replyingTo
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textMuted
                    }
                    OButton { text: "Cancel reply"; onClicked: page.viewModel.cancelReply() }
                }
                RowLayout {
                    visible: page.viewModel.attachmentName !== ""
                    Text {
                        Layout.fillWidth: true
                        text: page.viewModel.attachmentName
                        textFormat: Text.PlainText
                        color: Theme.text
                    }
                    OButton { text: "Remove attachment"; onClicked: page.viewModel.dropAttachment() }
                }
                RowLayout {
                    spacing: Theme.spacingS
                    OButton {
                        text: "Reply"
                        primary: page.viewModel.mode === "reply"
                        onClicked: page.viewModel.mode = "reply"
                    }
                    OButton {
                        text: "Note"
                        primary: page.viewModel.mode === "note"
                        onClicked: page.viewModel.mode = "note"
                    }
                    OButton { text: "Attach File"; onClicked: fileDialog.open() }
                    B.ScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(editor.implicitHeight, 120)
                        B.TextArea {
                            id: editor
                            placeholderText: page.viewModel.mode === "note" ? "Add an internal note..." : "Type a message..."
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            Accessible.name: placeholderText
                            Keys.onReturnPressed: (event) => {
                                if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                                page.viewModel.sendComposed(editor.text)
                            }
                        }
                    }
                    OButton {
                        primary: true
                        text: "Send"
                        enabled: page.viewModel.connected && !page.viewModel.sending && !page.viewModel.uploading
                        B.ToolTip.visible: hovered
                        B.ToolTip.text: page.viewModel.sendTitle
                        onClicked: page.viewModel.sendComposed(editor.text)
                    }
                }
                B.ProgressBar {
                    Layout.fillWidth: true
                    visible: page.viewModel.uploading
                    indeterminate: page.viewModel.uploadProgress < 0
                    value: Math.max(0, page.viewModel.uploadProgress)
                }
            }
        }
    }

    FileDialog {
        id: fileDialog
        title: "Attach File"
        onAccepted: page.viewModel.attachUrl(selectedFile)
    }

    B.Dialog {
        id: tooLong
        property string pending: ""
        title: "Message is too long"
        anchors.centerIn: parent
        modal: true
        B.Label {
            text: "This message is too large to send as a normal message. Would you like to send it as a text file instead?"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            width: 360
        }
        footer: B.DialogButtonBox {
            OButton { text: "Send as text file"; B.DialogButtonBox.buttonRole: B.DialogButtonBox.AcceptRole }
            OButton { text: "Cancel"; B.DialogButtonBox.buttonRole: B.DialogButtonBox.RejectRole }
        }
        onAccepted: page.viewModel.sendTextFile(pending)
    }

    B.Dialog {
        id: confirmDelete
        property string messageId: ""
        title: "Are you sure?"
        anchors.centerIn: parent
        modal: true
        B.Label {
            text: "Delete this message?"
            textFormat: Text.PlainText
        }
        footer: B.DialogButtonBox {
            OButton { text: "Delete"; B.DialogButtonBox.buttonRole: B.DialogButtonBox.AcceptRole }
            OButton { text: "Cancel"; B.DialogButtonBox.buttonRole: B.DialogButtonBox.RejectRole }
        }
        onAccepted: page.viewModel.deleteMessage(messageId)
    }
}
