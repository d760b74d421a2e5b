// SPDX-License-Identifier: GPL-3.0-or-later
//
// The audio devices through Qt Multimedia, built as a module that the
// program loads on first use (see AudioDevices).

#include "host/audio/AudioDevices.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>

namespace {

// Plays sounds and records the microphone through Qt Multimedia, behind the AudioDevices
// interface. play() and startInput() choose a device and a format, then return an object that owns
// the running stream; destroying that object is the way to stop it. Playback reads from a buffer
// held in memory, while capture turns what each readyRead brings into floats for the caller's
// function. A capture that breaks off cuts its own connections first and reports the error later
// from the event loop, so its thread must be running one.
class SinkPlayback final : public AudioPlayback {
public:
    SinkPlayback(const QAudioDevice &device, const QAudioFormat &format, const QByteArray &samples)
        : m_samples(samples)
        , m_buffer(&m_samples)
        , m_sink(device, format)
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_sink.start(&m_buffer);
    }
    ~SinkPlayback() override { m_sink.stop(); }

private:
    // The buffer points at m_samples and the sink reads the buffer. Members are destroyed in
    // reverse order, so this order lets the sink go first.
    QByteArray m_samples;
    QBuffer m_buffer;
    QAudioSink m_sink;
};

class SourceInput final : public QObject, public AudioInput {
public:
    SourceInput(const QAudioDevice &device, const QAudioFormat &format,
        std::function<void(const std::vector<float> &)> samples, std::function<void(int)> failed)
        : m_format(format)
        , m_source(device, format)
        , m_samples(std::move(samples))
        , m_failed(std::move(failed))
    { }

    ~SourceInput() override
    {
        // Stopping can change the state and emit signals; with the connections cut first, none
        // reaches an object that is being destroyed.
        m_source.disconnect(this);
        if (m_device) m_device->disconnect(this);
        m_source.stop();
    }

    /// The device's error code when it could not be opened, else 0.
    int open()
    {
        m_device = m_source.start();
        if (!m_device || m_source.error() != QAudio::NoError) return int(m_source.error());
        connect(m_device, &QIODevice::readyRead, this, &SourceInput::readAvailable);
        connect(&m_source, &QAudioSource::stateChanged, this, [this](QAudio::State) {
            const QAudio::Error error = m_source.error();
            if (error != QAudio::OpenError && error != QAudio::IOError && error != QAudio::FatalError)
                return;
            // With both connections gone, no further state change can report a second failure and
            // no more samples are read.
            m_source.disconnect(this);
            if (m_device) m_device->disconnect(this);
            // Told after the device's own signal has returned: the owner
            // destroys this capture from the callback. Dropped when it is
            // destroyed first.
            QMetaObject::invokeMethod(
                this, [this, error] {
                    // The callback may destroy this object and m_failed with it, so a copy on the
                    // stack is what runs.
                    const auto failed = m_failed;
                    failed(int(error));
                },
                Qt::QueuedConnection);
        });
        return 0;
    }

    int sampleRate() const override { return m_format.sampleRate(); }

private:
    void readAvailable()
    {
        const QByteArray bytes = m_device->readAll();
        const int frameBytes = m_format.bytesPerFrame();
        // A format without a known sample type has no frame size, and the division below would be
        // by zero.
        if (frameBytes <= 0) return;
        std::vector<float> samples;
        samples.reserve(size_t(bytes.size() / frameBytes));
        // Each step is a whole frame, which skips the other channels: stereo 16-bit frames take 4
        // bytes, so 4096 bytes give 1024 samples.
        for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
            samples.push_back(m_format.normalizedSampleValue(bytes.constData() + at)); // channel 0
        if (!samples.empty()) m_samples(samples);
    }

    QAudioFormat m_format;
    QAudioSource m_source;
    QIODevice *m_device = nullptr;
    std::function<void(const std::vector<float> &)> m_samples;
    std::function<void(int)> m_failed;
};

} // namespace

class MultimediaAudioDevices final : public QObject, public AudioDevices {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OmbrelAudioDevices_iid)
    Q_INTERFACES(AudioDevices)
public:
    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }
    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    std::unique_ptr<AudioPlayback> play(const QByteArray &samples, int sampleRate, PlayResult *result) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            if (result) *result = PlayResult::NoOutput;
            return nullptr;
        }
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // Nothing is converted here: the device has to take 16-bit mono at just this rate, or the
        // caller gets FormatRefused.
        if (!device.isFormatSupported(format)) {
            if (result) *result = PlayResult::FormatRefused;
            return nullptr;
        }
        if (result) *result = PlayResult::Playing;
        return std::make_unique<SinkPlayback>(device, format, samples);
    }

    std::unique_ptr<AudioInput> startInput(std::function<void(const std::vector<float> &)> samples,
        std::function<void(int)> failed, int *error) override
    {
        if (error) *error = 0;
        const QAudioDevice input = QMediaDevices::defaultAudioInput();
        // The error code stays 0 here and for an invalid format; only a failed open() sets it.
        if (input.isNull()) return nullptr;
        QAudioFormat format = input.preferredFormat();
        QAudioFormat mono = format;
        mono.setChannelCount(1);
        // Where mono is refused the preferred channel count stays, and readAvailable() picks out
        // the first channel.
        if (input.isFormatSupported(mono)) format = mono;
        if (!format.isValid()) return nullptr;
        auto running = std::make_unique<SourceInput>(input, format, std::move(samples), std::move(failed));
        if (const int code = running->open()) {
            if (error) *error = code;
            return nullptr;
        }
        return running;
    }
};

#include "AudioModule.moc"
