// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Ombrel.Tickets
import Ombrel.Ui

// The voice note while it is recorded and then previewed; it takes the text
// box's place in the composer whenever the recorder is not idle.
RowLayout {
    id: bar

    required property VoiceRecorder recorder
    property bool uploading: false
    /// The previewed note is to go out.
    signal sendRequested()

    readonly property bool active: recorder.state !== "idle"
    visible: active
    spacing: Theme.spacingS

    // Recording: cancel, a pulsing dot, the time, "Recording…", stop.
    OButton {
        visible: bar.recorder.state === "recording"
        text: "Cancel"
        onClicked: bar.recorder.cancel()
    }
    Rectangle {
        visible: bar.recorder.state === "recording"
        width: 10; height: 10; radius: 5
        color: Theme.danger
        SequentialAnimation on opacity {
            running: bar.recorder.state === "recording"
            loops: Animation.Infinite
            NumberAnimation { to: 0.3; duration: 600 }
            NumberAnimation { to: 1; duration: 600 }
        }
    }
    Text {
        visible: bar.recorder.state === "recording"
        text: bar.recorder.elapsedText
        textFormat: Text.PlainText
        font.family: "monospace"
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: "Elapsed " + text
    }
    Text {
        visible: bar.recorder.state === "recording"
        Layout.fillWidth: true
        text: "Recording…"
        textFormat: Text.PlainText
        color: Theme.textMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OButton {
        visible: bar.recorder.state === "recording"
        text: "Stop"
        onClicked: bar.recorder.stop()
    }

    // Preview: delete, play or pause, the length, send.
    MediaPlayer {
        id: player
        source: bar.recorder.previewUrl
        audioOutput: AudioOutput {}
        onMediaStatusChanged: if (mediaStatus === MediaPlayer.EndOfMedia) stop()
    }
    OButton {
        visible: bar.recorder.state === "preview"
        text: "Delete"
        onClicked: { player.pause(); bar.recorder.discard() }
    }
    OButton {
        visible: bar.recorder.state === "preview"
        text: player.playbackState === MediaPlayer.PlayingState ? "Pause" : "Play"
        onClicked: {
            if (player.playbackState === MediaPlayer.PlayingState) {
                player.pause()
            } else {
                player.position = 0
                player.play()
            }
        }
    }
    Text {
        visible: bar.recorder.state === "preview"
        Layout.fillWidth: true
        text: bar.recorder.previewDuration
        textFormat: Text.PlainText
        color: Theme.textMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: "Voice message, " + text
    }
    OButton {
        visible: bar.recorder.state === "preview"
        primary: true
        text: "Send voice message"
        enabled: !bar.uploading
        onClicked: { player.pause(); bar.sendRequested() }
    }
}
