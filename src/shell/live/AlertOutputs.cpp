// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlertOutputs.h"

#include "LiveLogging.h"

#include "host/audio/AudioDevices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <QtEndian>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Raises two kinds of alert: a desktop notification over the session bus and a short tone. A
// notification goes out as an asynchronous call, and the id in the reply is kept under its tag so
// that a later one with that tag can replace it. The tone is computed once at construction, and
// play hands those samples to the audio devices. Failures end in a logged warning, not in a result
// for the caller.
DBusDesktopNotifier::DBusDesktopNotifier(QObject *parent)
    : QObject(parent)
{ }

void DBusDesktopNotifier::show(const QString &title, const QString &body, const QString &tag)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcNotify) << "[notifications] no session bus for desktop notifications";
        return;
    }
    // A plain call: no introspection round trip that would block the window.
    QDBusMessage notify = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
        u"/org/freedesktop/Notifications"_s, u"org.freedesktop.Notifications"_s, u"Notify"_s);
    // The server reads body markup; ours is plain text.
    const QString plain = body.toHtmlEscaped();
    // Zero asks the server for a new notification. If "ticket-7" was answered with id 41, the next
    // call with that tag sends 41 and takes its place.
    const uint replaces = tag.isEmpty() ? 0u : m_ids.value(tag, 0u);
    // The argument types form the D-Bus signature, so the id must stay a uint and the timeout an
    // int; -1 leaves the expiry to the server.
    notify.setArguments({ u"Ombrel Desk"_s, replaces, QString(), title, plain, QStringList(),
        QVariantMap(), int(-1) });
    QDBusPendingCall call = bus.asyncCall(notify);
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](auto *w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qCWarning(lcNotify).noquote()
                << "[notifications] desktop notification failed:" << reply.error().message();
        else if (!tag.isEmpty())
            m_ids.insert(tag, reply.value());
        w->deleteLater();
    });
}

SineTone::SineTone(QObject *parent)
    : QObject(parent)
    , m_samples(samples())
{ }

SineTone::~SineTone() = default;

QByteArray SineTone::samples()
{
    constexpr double frequency = 880.0;
    constexpr double duration = 0.120;
    constexpr double attack = 0.010;
    constexpr double low = 0.0001;
    constexpr double peak = 0.8;
    // 48000 * 0.120 gives 5760 samples, so 11520 bytes. The buffer starts uninitialised because
    // the loop writes each sample.
    const int count = int(SampleRate * duration);
    QByteArray out(count * 2, Qt::Uninitialized);
    auto *data = reinterpret_cast<qint16 *>(out.data());
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        // Exponential ramps, as an audio graph's exponentialRampToValueAtTime makes them.
        const double gain = t < attack
            ? low * std::pow(peak / low, t / attack)
            : peak * std::pow(low / peak, (t - attack) / (duration - attack));
        const double v = gain * std::sin(2.0 * M_PI * frequency * t);
        // The gain peaks at 0.8, about 26214 after scaling, so the value fits 16 bits.
        data[i] = qToLittleEndian(qint16(std::lround(v * 32767.0)));
    }
    return out;
}

void SineTone::play()
{
    AudioDevices *devices = AudioDevices::instance();
    AudioDevices::PlayResult result = AudioDevices::PlayResult::NoOutput;
    // A new tone replaces one still playing.
    m_playing.reset();
    if (devices) m_playing = devices->play(m_samples, SampleRate, &result);
    if (m_playing) return;
    if (!m_warned) {
        if (result == AudioDevices::PlayResult::FormatRefused)
            qCWarning(lcNotify) << "[notifications] audio output refuses the tone's format";
        else
            qCWarning(lcNotify) << "[notifications] no audio output; the alert tone stays silent";
    }
    // Reached only after a failed play, so one SineTone warns once at most.
    m_warned = true;
}
