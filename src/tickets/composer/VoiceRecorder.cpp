// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/composer/VoiceRecorder.h"

#include "core/Clock.h"
#include "host/audio/AudioDevices.h"
#include "tickets/TicketsLogging.h"

#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// --- the microphone

MicrophoneCapture::MicrophoneCapture(QObject *parent)
    : AudioCapture(parent)
{
}

MicrophoneCapture::~MicrophoneCapture()
{
    stop();
}

bool MicrophoneCapture::isAvailable() const
{
    AudioDevices *devices = AudioDevices::instance();
    return devices && devices->hasInput();
}

bool MicrophoneCapture::start()
{
    // Drops any stream still held before opening another, so a second start() is a restart.
    stop();
    AudioDevices *devices = AudioDevices::instance();
    if (!devices) return false;
    int error = 0;
    m_running = devices->startInput(
        [this](const std::vector<float> &samples) { Q_EMIT samplesReady(samples); },
        [this](int code) {
            qCWarning(lcTickets) << "[voice] the microphone stopped, error" << code;
            // Stopping before the signal means that listeners to failed() already find
            // sampleRate() at 0.
            stop();
            Q_EMIT failed();
        },
        &error);
    // A failure that leaves the error at 0 is not logged; the caller still learns of it from the
    // return value.
    if (!m_running && error != 0)
        qCWarning(lcTickets) << "[voice] the microphone could not be opened, error" << error;
    return m_running != nullptr;
}

// Zero means that no stream is held. record() relies on this to reject a capture without a usable
// rate.
int MicrophoneCapture::sampleRate() const
{
    return m_running ? m_running->sampleRate() : 0;
}

void MicrophoneCapture::stop()
{
    m_running.reset();
}

// --- the file

QByteArray encodeWav(const std::vector<float> &samples, int sampleRate)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    // The buffer starts uninitialised, so the writes below must fill it exactly: 44 header bytes,
    // then two bytes per sample.
    QByteArray out(44 + qsizetype(dataBytes), Qt::Uninitialized);
    char *p = out.data();
    const auto text = [&p](const char (&s)[5]) {
        // The literal's array has five characters including the terminating zero; four are copied.
        std::copy(s, s + 4, p);
        p += 4;
    };
    const auto u32 = [&p](quint32 v) {
        qToLittleEndian(v, p);
        p += 4;
    };
    const auto u16 = [&p](quint16 v) {
        qToLittleEndian(v, p);
        p += 2;
    };
    text("RIFF");
    // The RIFF size counts what follows this field: the 44 header bytes less the first 8, plus the
    // data.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    // Bytes per second: one channel of two-byte samples, so a rate of 48000 gives 96000.
    u32(quint32(sampleRate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (const float sample : samples) {
        // NaN (a broken buffer) becomes silence rather than an undefined cast.
        const float s = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // The 16-bit range is asymmetric: -1.0 maps to -32768 and 1.0 to 32767. Scaling 1.0 by
        // 32768 would not fit.
        const auto value = qint16(s < 0 ? s * 32768.0f : s * 32767.0f);
        qToLittleEndian(value, p);
        p += 2;
    }
    return out;
}

// --- the recorder

VoiceRecorder::VoiceRecorder(std::unique_ptr<AudioCapture> capture, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_capture(std::move(capture))
    , m_clock(clock)
{
    m_tick.setInterval(1000);
    // This count serves the display; finish() measures the real length with the clock instead.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        ++m_seconds;
        Q_EMIT elapsedChanged();
    });
    connect(m_capture.get(), &AudioCapture::samplesReady, this, &VoiceRecorder::append);
    connect(m_capture.get(), &AudioCapture::failed, this, [this] {
        // A failure outside a recording is ignored, so a finished preview survives it. During a
        // recording, the samples gathered so far are dropped.
        if (m_state != State::Recording) return;
        release();
        m_samples.clear();
        setState(State::Idle);
        Q_EMIT notice(microphoneErrorText());
    });
}

VoiceRecorder::~VoiceRecorder()
{
    release();
}

QString VoiceRecorder::notAvailableText()
{
    return u"Voice recording is not available on this device."_s;
}

QString VoiceRecorder::microphoneErrorText()
{
    return u"Could not access the microphone. Allow microphone access in Settings, then try again."_s;
}

QString VoiceRecorder::limitText()
{
    return u"Recording stopped: voice messages can be at most %1 minutes long."_s.arg(
        MaxSeconds / 60);
}

QString VoiceRecorder::stateName() const
{
    switch (m_state) {
    case State::Recording:
        return u"recording"_s;
    case State::Preview:
        return u"preview"_s;
    case State::Idle:
        break;
    }
    return u"idle"_s;
}

namespace {
QString minutesAndSeconds(qint64 seconds)
{
    // Pads the seconds to two digits, so 65 gives "1:05". Minutes do not roll over into hours:
    // 3600 gives "60:00".
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString VoiceRecorder::elapsedText() const
{
    return minutesAndSeconds(m_seconds);
}

QUrl VoiceRecorder::previewUrl() const
{
    return m_previewFile ? QUrl::fromLocalFile(m_previewFile->fileName()) : QUrl();
}

QString VoiceRecorder::previewDuration() const
{
    if (m_state != State::Preview || m_sampleRate <= 0) return {};
    // Worked out from the sample count and rounded down: 100000 samples at 48000 per second show
    // as "0:02".
    return minutesAndSeconds(m_previewSamples / m_sampleRate);
}

qint64 VoiceRecorder::maxSamples() const
{
    // The tighter of the time limit and the size limit wins. The second takes off the WAV header
    // and allows two bytes per sample, so the encoded file stays within MaxBytes.
    return std::min(qint64(MaxSeconds) * m_sampleRate, (MaxBytes - 44) / 2);
}

void VoiceRecorder::record()
{
    // A preview has to be taken or discarded before a new recording can start.
    if (m_state != State::Idle) return;
    if (!m_capture->isAvailable()) {
        Q_EMIT notice(notAvailableText());
        return;
    }
    m_samples.clear();
    if (!m_capture->start() || m_capture->sampleRate() <= 0) {
        release();
        Q_EMIT notice(microphoneErrorText());
        return;
    }
    m_sampleRate = m_capture->sampleRate();
    m_startedMs = m_clock.nowMs();
    m_seconds = 0;
    Q_EMIT elapsedChanged();
    m_tick.start();
    // Set last, once the rate and start time are in place. append() ignores samples that arrive
    // before this.
    setState(State::Recording);
}

void VoiceRecorder::append(const std::vector<float> &samples)
{
    if (m_state != State::Recording) return;
    const qint64 room = maxSamples() - qint64(m_samples.size());
    // Takes just the part of the buffer that still fits: with room for 100 samples, a buffer of
    // 480 adds 100 and ends the recording.
    const qint64 take = std::min(room, qint64(samples.size()));
    if (take > 0) m_samples.insert(m_samples.end(), samples.begin(), samples.begin() + take);
    if (qint64(m_samples.size()) >= maxSamples()) {
        // Kept and offered for sending, never lost at the upload limit.
        finish(true);
        Q_EMIT notice(limitText());
    }
}

void VoiceRecorder::stop()
{
    if (m_state == State::Recording) finish(true);
}

void VoiceRecorder::cancel()
{
    if (m_state == State::Recording) finish(false);
}

void VoiceRecorder::finish(bool keep)
{
    // How long it lasted is read before anything is reset.
    const qint64 elapsedMs = m_clock.nowMs() - m_startedMs;
    // Stops the capture before the samples are moved out and encoded.
    release();
    m_seconds = 0;
    Q_EMIT elapsedChanged();
    std::vector<float> samples;
    samples.swap(m_samples);
    // Less than a second by the clock counts as no recording: 999 ms returns to idle without a
    // notice, 1000 ms is kept.
    if (!keep || samples.empty() || elapsedMs < 1000) {
        setState(State::Idle);
        return;
    }
    m_wav = encodeWav(samples, m_sampleRate);
    m_previewSamples = qint64(samples.size());
    auto file = std::make_unique<QTemporaryFile>(
        QStandardPaths::writableLocation(QStandardPaths::TempLocation)
        + u"/ombrel-voice-XXXXXX.wav"_s);
    // Flushed so that a player opening the file by name finds all the bytes. If writing fails, the
    // preview state is still entered and the bytes in m_wav can still be sent; previewUrl() is
    // then empty.
    if (file->open() && file->write(m_wav) == m_wav.size() && file->flush())
        m_previewFile = std::move(file);
    else
        qCWarning(lcTickets) << "[voice] the preview file could not be written";
    setState(State::Preview);
}

void VoiceRecorder::release()
{
    m_tick.stop();
    m_capture->stop();
}

void VoiceRecorder::discard()
{
    if (m_state != State::Preview) return;
    m_wav.clear();
    // Destroying the QTemporaryFile also removes it from disk, so the preview URL stops working
    // here.
    m_previewFile.reset();
    m_previewSamples = 0;
    setState(State::Idle);
}

UploadFile VoiceRecorder::takeRecording()
{
    if (m_state != State::Preview) return {};
    // Built before discard(), which clears m_wav and returns to idle; a second call therefore
    // gives an empty UploadFile.
    UploadFile file = UploadFile::fromBytes(m_wav, u"voice-message.wav"_s, u"audio/wav"_s);
    discard();
    return file;
}

void VoiceRecorder::setState(State state)
{
    if (m_state == state) return;
    m_state = state;
    Q_EMIT stateChanged();
}
