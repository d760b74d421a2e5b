// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <vector>

/// A running capture of the default audio input. Destroying it releases the
/// device; no callback runs after that.
class AudioInput {
public:
    virtual ~AudioInput() = default;
    /// Samples per second.
    virtual int sampleRate() const = 0;
};

/// A sound being played. Destroying it stops the sound.
class AudioPlayback {
public:
    virtual ~AudioPlayback() = default;
};

/// The audio devices of the machine: the default output and input.
///
/// They live in a module of their own (Qt Multimedia and the sound server's
/// libraries, a dozen shared libraries), loaded the first time a sound is
/// played or the microphone is asked for, so that nothing of it is loaded or
/// relocated while the program starts.
class AudioDevices {
public:
    virtual ~AudioDevices() = default;

    enum class PlayResult { Playing, NoOutput, FormatRefused };

    /// The module, loaded on the first call; null when it cannot be loaded
    /// (the reason is logged once): then there is no output and no input.
    static AudioDevices *instance();

    virtual bool hasOutput() const = 0;
    virtual bool hasInput() const = 0;

    /// Plays signed 16-bit little-endian mono \a samples at \a sampleRate on
    /// the default output; null with the reason in \a result when it cannot.
    virtual std::unique_ptr<AudioPlayback> play(
        const QByteArray &samples, int sampleRate, PlayResult *result) = 0;

    /// Opens the default input, mono where the device offers it, at its
    /// preferred rate. \a samples receives channel 0 in -1..1; \a failed runs
    /// once when the running capture breaks off (the capture may be
    /// destroyed from it). Null when the device cannot be opened; then
    /// \a error, when given, holds the device's error code (0 for none).
    virtual std::unique_ptr<AudioInput> startInput(std::function<void(const std::vector<float> &)> samples,
        std::function<void(int error)> failed, int *error) = 0;
};

#define OmbrelAudioDevices_iid "io.ombrel.ombreldesk.AudioDevices/1"
Q_DECLARE_INTERFACE(AudioDevices, OmbrelAudioDevices_iid)
