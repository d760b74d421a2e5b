// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class AudioPlayback;

/// Shows a desktop notification. Failures are logged by the implementation
/// and never reach the caller.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    /// A notification with the same non-empty \a tag replaces the previous one.
    virtual void show(const QString &title, const QString &body, const QString &tag) = 0;
};

/// org.freedesktop.Notifications over the session bus.
class DBusDesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    explicit DBusDesktopNotifier(QObject *parent = nullptr);
    void show(const QString &title, const QString &body, const QString &tag) override;

private:
    QHash<QString, uint> m_ids; // tag -> the server's notification id
};

/// The short alert tone: 880 Hz for 120 ms, gain rising from 0.0001 to 0.8
/// in the first 10 ms and falling back by 120 ms. Without an audio output it
/// stays silent.
class SineTone : public QObject {
    Q_OBJECT
public:
    static constexpr int SampleRate = 48000;
    explicit SineTone(QObject *parent = nullptr);
    ~SineTone() override;
    void play();
    /// The tone as signed 16-bit mono samples at SampleRate.
    static QByteArray samples();

private:
    QByteArray m_samples;
    std::unique_ptr<AudioPlayback> m_playing;
    bool m_warned = false;
};
