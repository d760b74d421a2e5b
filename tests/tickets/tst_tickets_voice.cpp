// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"
#include "support/FakeAudioCapture.h"
#include "tickets/composer/VoiceRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Checks the bytes encodeWav writes and walks a VoiceRecorder through its states: idle, recording,
// preview and back. Rig joins the recorder to a fake microphone and a hand-moved clock, so a test
// feeds samples and passes time separately, then looks at the state name, the bytes and the
// notices. Tests that need a Rig build their own, so no recorder state passes between them. A kept
// recording ends in preview, and takeRecording hands it over and returns the recorder to idle.
struct Rig {
    ManualClock clock;
    // Owned by the recorder through the unique_ptr built below; this raw pointer lets tests reach
    // the fake afterwards. It must stay declared before recorder, because members are initialised
    // in declaration order.
    FakeAudioCapture *capture = new FakeAudioCapture;
    VoiceRecorder recorder { std::unique_ptr<AudioCapture>(capture), clock };
};

// Reads without a bounds check, so at + 4 must not pass the end of b. wavHeader compares the size
// first, and a failed QCOMPARE returns before these reads.
quint32 u32At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
} // namespace

class TestTicketsVoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wavHeader()
    {
        const QByteArray wav = encodeWav(std::vector<float>(3 * 48000, 0.0f), 48000);
        // 3 s x 48000 samples x 2 bytes is 288000, plus a 44-byte header.
        QCOMPARE(wav.size(), 288044);
        QCOMPARE(wav.left(4), "RIFF");
        // The RIFF length leaves out the first 8 bytes of the file: 288044 - 8 = 288036.
        QCOMPARE(u32At(wav, 4), 36u + 288000u);
        QCOMPARE(wav.mid(8, 8), "WAVEfmt ");
        QCOMPARE(u32At(wav, 16), 16u);
        QCOMPARE(u16At(wav, 20), 1); // PCM
        QCOMPARE(u16At(wav, 22), 1); // mono
        QCOMPARE(u32At(wav, 24), 48000u);
        QCOMPARE(u32At(wav, 28), 96000u);
        QCOMPARE(u16At(wav, 32), 2);
        QCOMPARE(u16At(wav, 34), 16);
        QCOMPARE(wav.mid(36, 4), "data");
        QCOMPARE(u32At(wav, 40), 288000u);
    }

    void wavSamples_data()
    {
        QTest::addColumn<float>("sample");
        QTest::addColumn<int>("stored");
        QTest::newRow("full scale up") << 1.0f << 32767;
        QTest::newRow("full scale down") << -1.0f << -32768;
        QTest::newRow("clamped up") << 1.5f << 32767;
        QTest::newRow("clamped down") << -7.0f << -32768;
        // The two signs scale differently: 0.5 x 32767 = 16383.5 is cut to 16383, while -0.5 x
        // 32768 is exactly -16384.
        QTest::newRow("half, toward zero") << 0.5f << 16383;
        QTest::newRow("minus half, toward zero") << -0.5f << -16384;
        QTest::newRow("silence") << 0.0f << 0;
        // NaN compares false with both bounds, so clamping by comparison alone would let it reach
        // an integer conversion that has no defined result.
        QTest::newRow("broken sample is silence") << std::nanf("") << 0;
    }
    void wavSamples()
    {
        QFETCH(float, sample);
        QFETCH(int, stored);
        // The sample goes second, behind a zero, so offsets 44 and 46 also show that samples are
        // stored in order, two bytes apart.
        const QByteArray wav = encodeWav({ 0.0f, sample }, 8000);
        QCOMPARE(wav.size(), 48);
        QCOMPARE(int(qFromLittleEndian<qint16>(wav.constData() + 46)), stored);
        QCOMPARE(int(qFromLittleEndian<qint16>(wav.constData() + 44)), 0);
    }

    // What a stop keeps depends on how long the recording ran, read before
    // anything is reset, and on whether it holds samples at all.
    void stopKeepsOnlyASecondOrMore_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("state");
        // Sample counts follow the elapsed time at 48 per millisecond (800 x 48 = 38400), except
        // in the row without samples.
        QTest::newRow("0.8 s is discarded") << 800 << 38400 << false << u"idle"_s;
        QTest::newRow("just under a second") << 999 << 47952 << false << u"idle"_s;
        QTest::newRow("one second is kept") << 1000 << 48000 << false << u"preview"_s;
        QTest::newRow("three seconds") << 3000 << 144000 << false << u"preview"_s;
        QTest::newRow("no samples") << 3000 << 0 << false << u"idle"_s;
        QTest::newRow("cancel never keeps") << 3000 << 144000 << true << u"idle"_s;
    }
    void stopKeepsOnlyASecondOrMore()
    {
        QFETCH(int, elapsedMs);
        QFETCH(int, samples);
        QFETCH(bool, cancelled);
        QFETCH(QString, state);
        Rig rig;
        rig.recorder.record();
        QCOMPARE(rig.recorder.stateName(), u"recording"_s);
        QVERIFY(rig.capture->running);
        rig.capture->feed(size_t(samples));
        rig.clock.advance(elapsedMs);
        cancelled ? rig.recorder.cancel() : rig.recorder.stop();
        QVERIFY(!rig.capture->running); // the microphone is released either way
        QCOMPARE(rig.recorder.stateName(), state);
        QCOMPARE(rig.recorder.elapsedSeconds(), 0);
        if (state != u"preview") {
            QVERIFY(rig.recorder.takeRecording().name().isEmpty());
            return;
        }
        QCOMPARE(rig.recorder.recording().size(), 44 + 2 * samples);
        // The preview plays from a file holding the same bytes.
        QFile preview(rig.recorder.previewUrl().toLocalFile());
        QVERIFY(preview.open(QIODevice::ReadOnly));
        QCOMPARE(preview.readAll(), rig.recorder.recording());
        // Taking the recording deletes the preview file, so the file's bytes have to be compared
        // before this call.
        const UploadFile file = rig.recorder.takeRecording();
        QCOMPARE(file.name(), u"voice-message.wav"_s);
        QCOMPARE(file.mimeType(), u"audio/wav"_s);
        QCOMPARE(file.size(), 44 + 2 * samples);
        QCOMPARE(rig.recorder.stateName(), u"idle"_s);
        QVERIFY(!QFile::exists(preview.fileName()));
    }

    void counterTicksEverySecond()
    {
        Rig rig;
        rig.recorder.record();
        QCOMPARE(rig.recorder.elapsedText(), u"0:00"_s);
        // The Rig's clock is not advanced here; the macro runs the event loop for up to 3.5 s of
        // real time while the counter moves on.
        QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.elapsedText(), u"0:02"_s, 3500);
    }

    void failuresSayWhy_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("text");
        // Each row breaks one condition and leaves the other true, so the text can be traced to a
        // single cause.
        QTest::newRow("no input device")
            << false << true << u"Voice recording is not available on this device."_s;
        QTest::newRow("cannot be opened") << true << false
                                          << u"Could not access the microphone. Allow microphone "
                                             u"access in Settings, then try again."_s;
    }
    void failuresSayWhy()
    {
        QFETCH(bool, available);
        QFETCH(bool, opens);
        QFETCH(QString, text);
        Rig rig;
        rig.capture->available = available;
        rig.capture->opens = opens;
        QSignalSpy notices(&rig.recorder, &VoiceRecorder::notice);
        rig.recorder.record();
        QCOMPARE(rig.recorder.stateName(), u"idle"_s);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), text);
    }

    // A recording stops by itself at its length limit and stays ready to send.
    void longRecordingStopsAtTheLimit()
    {
        Rig rig;
        // A low rate keeps the data small: 15:00 is 900 s, so the limit is 7200 samples. It is set
        // before record() starts the capture.
        rig.capture->rate = 8;
        QSignalSpy notices(&rig.recorder, &VoiceRecorder::notice);
        rig.recorder.record();
        const int limit = VoiceRecorder::MaxSeconds * 8;
        rig.clock.advance(VoiceRecorder::MaxSeconds * 1000LL);
        rig.capture->feed(size_t(limit - 3));
        // The clock already stands at the limit, yet recording goes on while the samples are 3
        // short of it.
        QCOMPARE(rig.recorder.stateName(), u"recording"_s);
        // 7197 + 10 samples overshoot the limit by 7; the size check below shows that the surplus
        // is cut off.
        rig.capture->feed(10);
        QCOMPARE(rig.recorder.stateName(), u"preview"_s);
        QVERIFY(!rig.capture->running);
        QCOMPARE(rig.recorder.recording().size(), 44 + 2 * limit);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), VoiceRecorder::limitText());
        QCOMPARE(rig.recorder.previewDuration(), u"15:00"_s);
    }
};

QTEST_GUILESS_MAIN(TestTicketsVoice)
#include "tst_tickets_voice.moc"
