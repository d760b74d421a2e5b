// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/updater/UpdateFlow.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/Logging.h"
#include "host/bridge/HostBridge.h"

#include <QPointer>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Wraps the bridge's updater commands in a check and an install step, and builds two view models
// on them: one offers updates on timers, the other checks when pressed. A check's answer becomes
// an OfferedUpdate whose rid names the update held in the host; the install sends that rid back
// with a progress channel and then asks for a restart. Both view models set m_installing to keep a
// second install from starting, and emit changed() when their state changes. After a wait they
// test a QPointer to themselves before touching members, since they may have been destroyed
// meanwhile.
OfferedUpdate OfferedUpdate::fromJson(const QJsonObject &o)
{
    OfferedUpdate u;
    u.rid = o.value(u"rid").toInteger();
    u.version = o.value(u"version").toString();
    u.currentVersion = o.value(u"currentVersion").toString();
    u.notes = o.value(u"body").toString();
    u.date = o.value(u"date").toString();
    return u;
}

namespace UpdateFlow {

QCoro::Task<Check> check(HostBridge &bridge, bool desktop)
{
    Check result;
    // Outside the desktop the bridge is not called at all, so this status is never an error.
    if (!desktop) {
        result.status = Check::Unsupported;
        co_return result;
    }
    QJsonObject args;
    args.insert(u"timeout"_s, 15000);
    const BridgeResult answer = co_await bridge.invoke(u"plugin:updater|check"_s, args);
    if (!answer.ok) {
        qCWarning(lcUpdater) << "[updater] check failed:" << answer.error;
        result.status = Check::Error;
        result.error = answer.error;
        co_return result;
    }
    // The command succeeds with null when there is nothing newer, so this must be told apart
    // before the value is read as an object.
    if (answer.value.isNull() || answer.value.isUndefined()) {
        result.status = Check::Current;
        co_return result;
    }
    result.status = Check::Update;
    result.update = OfferedUpdate::fromJson(answer.value.toObject());
    co_return result;
}

// Answers an empty string on success and the error text otherwise; both view models rely on that.
QCoro::Task<QString> install(HostBridge &bridge, qint64 rid, Progress progress)
{
    // Shared with the channel's callback, which may outlive this frame.
    struct Counter {
        // 0 stands for an unknown size and switches the progress reports to "no value".
        qint64 length = 0;
        qint64 downloaded = 0;
    };
    const auto counter = std::make_shared<Counter>();
    const HostBridge::Callback onEvent = [counter, progress](const QJsonValue &message) {
        const QJsonObject m = message.toObject();
        const QString event = m.value(u"event").toString();
        const auto report = [&](std::optional<double> p) {
            if (progress) progress(p);
        };
        if (event == u"Started") {
            // A missing contentLength reads as 0, so the first report is then nullopt instead of
            // 0.
            counter->length = m.value(u"data").toObject().value(u"contentLength").toInteger();
            report(counter->length > 0 ? std::optional<double>(0) : std::nullopt);
        } else if (event == u"Progress") {
            // chunkLength is the size of one chunk, not a running total. With a length of 1000,
            // two chunks of 250 report 0.25 and then 0.5.
            counter->downloaded += m.value(u"data").toObject().value(u"chunkLength").toInteger();
            report(counter->length > 0 ? std::optional<double>(
                       qMin(1.0, double(counter->downloaded) / double(counter->length)))
                                       : std::nullopt);
        } else if (event == u"Finished") {
            report(1.0);
        }
    };
    QJsonObject args;
    // The channel has to exist before the command starts, as its name travels in the arguments.
    args.insert(u"onEvent"_s, bridge.createChannel(onEvent));
    args.insert(u"rid"_s, rid);
    const BridgeResult installed
        = co_await bridge.invoke(u"plugin:updater|download_and_install"_s, args);
    // An empty error would look like success to the caller, so a general text replaces it.
    if (!installed.ok)
        co_return installed.error.isEmpty() ? u"The update could not be installed."_s
                                            : installed.error;
    // The restart is requested only after a successful install, so a failed one leaves the program
    // running.
    const BridgeResult restarted = co_await bridge.invoke(u"plugin:process|restart"_s);
    if (!restarted.ok) co_return restarted.error;
    co_return QString();
}

QString progressText(std::optional<double> progress)
{
    if (!progress) return u"Downloading…"_s;
    // A full download already shows the installing text, since no further progress follows it.
    if (*progress >= 1.0) return u"Installing, the app will restart…"_s;
    // Rounds half up: 0.125 gives 13%, and 0.996 gives 100% while the download is still running.
    return QString::number(qint64(std::floor(*progress * 100 + 0.5))) + u'%';
}

} // namespace UpdateFlow

UpdateBannerViewModel::UpdateBannerViewModel(
    HostBridge &bridge, KeyValueStore &session, bool desktop, QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_session(session)
    , m_desktop(desktop)
{
    // The first check fires once after its own delay, while the other timer keeps repeating;
    // start() sets both going.
    m_first.setSingleShot(true);
    m_first.setInterval(FirstCheckMs);
    m_every.setInterval(CheckEveryMs);
    connect(&m_first, &QTimer::timeout, this, [this] { checkNow(); });
    connect(&m_every, &QTimer::timeout, this, [this] { checkNow(); });
}

QString UpdateBannerViewModel::text() const
{
    if (!m_offer) return {};
    // The two-argument arg() fills both places in one pass, so a "%2" inside a version text is not
    // replaced again.
    return u"Ombrel Desk %1 is available (you have %2)"_s.arg(
        m_offer->version, m_offer->currentVersion);
}

void UpdateBannerViewModel::start()
{
    if (!m_desktop) return;
    m_first.start();
    m_every.start();
}

QCoro::Task<> UpdateBannerViewModel::checkNow()
{
    // A check begun during an install could replace the offer being installed.
    if (m_installing) co_return;
    QPointer<UpdateBannerViewModel> self(this);
    const UpdateFlow::Check found = co_await UpdateFlow::check(m_bridge, m_desktop);
    if (!self || found.status != UpdateFlow::Check::Update)
        co_return; // a failed check is logged and simply not offered
    // Read after the wait, so a dismissal made while the check was running still counts.
    const QString dismissed = m_session.text(QString::fromLatin1(StoreKeys::UpdateDismissed));
    // Only the same version stays hidden: after dismissing 1.2.0, an offer of 1.3.0 is shown.
    if (found.update.version == dismissed) co_return;
    m_offer = found.update;
    Q_EMIT changed();
}

QCoro::Task<> UpdateBannerViewModel::updateNowTask()
{
    if (!m_offer || m_installing) co_return;
    m_installing = true;
    m_error.clear();
    m_progress.reset();
    Q_EMIT changed();
    QPointer<UpdateBannerViewModel> self(this);
    const UpdateFlow::Progress onProgress = [self](std::optional<double> p) {
        // The channel keeps this callback and may call it after the banner has gone.
        if (!self) return;
        self->m_progress = p;
        Q_EMIT self->changed();
    };
    // The rid is passed by value, so the install does not depend on m_offer staying set while it
    // waits.
    const QString error = co_await UpdateFlow::install(m_bridge, m_offer->rid, onProgress);
    // On success m_installing stays true, because the restart is already on its way.
    if (!self || error.isEmpty()) co_return;
    m_error = error;
    // The offer is kept after a failure, so the same update can be tried again.
    m_installing = false;
    Q_EMIT changed();
}

void UpdateBannerViewModel::later()
{
    if (!m_offer) return;
    // The version has to be stored before the offer is reset, as it is read from there.
    m_session.setValue(QString::fromLatin1(StoreKeys::UpdateDismissed), m_offer->version);
    m_offer.reset();
    Q_EMIT changed();
}

UpdateCheckViewModel::UpdateCheckViewModel(
    HostBridge &bridge, QString updateHost, bool desktop, QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_host(std::move(updateHost))
    , m_desktop(desktop)
{ }

QString UpdateCheckViewModel::state() const
{
    switch (m_state) {
    case State::Idle:
        return u"idle"_s;
    case State::Checking:
        return u"checking"_s;
    case State::Current:
        return u"current"_s;
    case State::Found:
        return u"found"_s;
    case State::Error:
        // Error leaves the switch for the return below, which also gives the function a result for
        // a value outside the enumeration.
        break;
    }
    return u"error"_s;
}

QString UpdateCheckViewModel::secondaryText() const
{
    switch (m_state) {
    case State::Idle:
        return u"The app also checks on its own every few hours"_s;
    case State::Checking:
        return u"Checking "_s + m_host + u"…"_s;
    case State::Current:
        return u"You're on the latest version"_s;
    case State::Found:
        return u"Version %1 is available"_s.arg(m_update.version);
    case State::Error:
        break;
    }
    // A check that failed without a message gets a general text.
    return m_error.isEmpty() ? u"Could not reach the update server"_s : m_error;
}

QString UpdateCheckViewModel::foundText() const
{
    if (m_state != State::Found) return {};
    return u"Ombrel Desk %1 · you have %2"_s.arg(m_update.version, m_update.currentVersion);
}

QCoro::Task<> UpdateCheckViewModel::pressTask()
{
    if (!isEnabled()) co_return;
    // The state changes before the wait, so the interface shows the check while it runs.
    m_state = State::Checking;
    m_error.clear();
    Q_EMIT changed();
    QPointer<UpdateCheckViewModel> self(this);
    const UpdateFlow::Check found = co_await UpdateFlow::check(m_bridge, m_desktop);
    if (!self) co_return;
    switch (found.status) {
    case UpdateFlow::Check::Update:
        // m_update has meaning only in the Found state, and the methods that read it here test for
        // that state first.
        m_update = found.update;
        m_state = State::Found;
        break;
    case UpdateFlow::Check::Current:
        m_state = State::Current;
        break;
    case UpdateFlow::Check::Error:
        m_error = found.error;
        m_state = State::Error;
        break;
    case UpdateFlow::Check::Unsupported:
        // An unsupported platform returns to the starting state and shows no error.
        m_state = State::Idle;
        break;
    }
    Q_EMIT changed();
}

QCoro::Task<> UpdateCheckViewModel::updateNowTask()
{
    // m_state stays Found during an install, so m_installing is what stops a second press.
    if (m_state != State::Found || m_installing) co_return;
    m_installing = true;
    m_progress.reset();
    Q_EMIT changed();
    QPointer<UpdateCheckViewModel> self(this);
    const UpdateFlow::Progress onProgress = [self](std::optional<double> p) {
        if (!self) return;
        self->m_progress = p;
        Q_EMIT self->changed();
    };
    const QString error = co_await UpdateFlow::install(m_bridge, m_update.rid, onProgress);
    if (!self || error.isEmpty()) co_return;
    m_installing = false;
    m_error = error;
    // Leaving Found means that a failed install needs a new check before the next try, unlike in
    // the banner, which keeps its offer.
    m_state = State::Error;
    Q_EMIT changed();
}
