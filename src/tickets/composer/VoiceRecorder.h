// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/api/ChatUpload.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <qqmlintegration.h>

#include <memory>
#include <vector>

class AudioInput;
class Clock;
class QTemporaryFile;

/// A mono sample source: the microphone in the program, a fake in tests.
class AudioCapture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    /// Whether there is an input device at all.
    virtual bool isAvailable() const = 0;
    /// Opens the device; false when it cannot be opened.
    virtual bool start() = 0;
    /// Samples per second of the running capture.
    virtual int sampleRate() const = 0;
    /// Releases the device. No samples arrive after this returns.
    virtual void stop() = 0;

Q_SIGNALS:
    /// Samples in -1..1, channel 0 only.
    void samplesReady(const std::vector<float> &samples);
    /// The running capture broke off (device gone, access withdrawn).
    void failed();
};

/// The default microphone (the audio module): mono at the device's
/// preferred rate (channel 0 when the device only does more channels).
class MicrophoneCapture : public AudioCapture {
    Q_OBJECT
public:
    explicit MicrophoneCapture(QObject *parent = nullptr);
    ~MicrophoneCapture() override;
    bool isAvailable() const override;
    bool start() override;
    int sampleRate() const override;
    void stop() override;

private:
    std::unique_ptr<AudioInput> m_running;
};

/// A WAV file of 16-bit mono PCM: the 44-byte header, then every sample
/// clamped to -1..1, scaled by 32768 below zero and 32767 otherwise, truncated
/// toward zero and stored little-endian.
QByteArray encodeWav(const std::vector<float> &samples, int sampleRate);

/// The composer's voice note: idle → recording → preview → idle.
///
/// A recording is kept when it holds samples and lasted at least a second
/// (measured on the injected clock). It stops by itself at MaxSeconds, or
/// sooner when the file would pass MaxBytes, so a long recording is never
/// refused at the upload limit after the fact.
class VoiceRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the conversation")
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged) // "idle", "recording", "preview"
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)
    Q_PROPERTY(QUrl previewUrl READ previewUrl NOTIFY stateChanged)
    Q_PROPERTY(QString previewDuration READ previewDuration NOTIFY stateChanged)
public:
    enum class State { Idle, Recording, Preview };
    static constexpr int MaxSeconds = 15 * 60;
    /// A fifth of the upload limit.
    static constexpr qint64 MaxBytes = 100LL * 1024 * 1024;
    static constexpr int DefaultSampleRate = 44100;

    VoiceRecorder(std::unique_ptr<AudioCapture> capture, Clock &clock, QObject *parent = nullptr);
    ~VoiceRecorder() override;

    State state() const { return m_state; }
    QString stateName() const;
    int elapsedSeconds() const { return m_seconds; }
    /// "0:07"
    QString elapsedText() const;
    int sampleRate() const { return m_sampleRate; }
    qint64 sampleCount() const { return qint64(m_samples.size()); }
    QUrl previewUrl() const;
    QString previewDuration() const;

    /// Starts recording; says why not through failed().
    Q_INVOKABLE void record();
    /// Keeps the recording (preview) when it is long enough, else back to idle.
    Q_INVOKABLE void stop();
    /// Throws the recording away.
    Q_INVOKABLE void cancel();
    /// Leaves the preview without sending.
    Q_INVOKABLE void discard();
    /// The previewed recording as "voice-message.wav" ("audio/wav"); back to
    /// idle. Empty when there is no preview.
    UploadFile takeRecording();
    /// The previewed file's bytes.
    QByteArray recording() const { return m_wav; }

    static QString notAvailableText();
    static QString microphoneErrorText();
    static QString limitText();

Q_SIGNALS:
    void stateChanged();
    void elapsedChanged();
    /// A text for the conversation's banner: why recording did not start, or stopped.
    void notice(const QString &text);

private:
    void append(const std::vector<float> &samples);
    void release();
    void finish(bool keep);
    void setState(State state);
    qint64 maxSamples() const;

    std::unique_ptr<AudioCapture> m_capture;
    Clock &m_clock;
    State m_state = State::Idle;
    QTimer m_tick;
    int m_seconds = 0;
    qint64 m_startedMs = 0;
    int m_sampleRate = DefaultSampleRate;
    std::vector<float> m_samples;
    QByteArray m_wav;
    qint64 m_previewSamples = 0;
    std::unique_ptr<QTemporaryFile> m_previewFile;
};
