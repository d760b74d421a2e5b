// SPDX-License-Identifier: GPL-3.0-or-later
#include "Availability.h"

#include "LiveLogging.h"
#include "LiveSources.h"
#include "core/ClientState.h"
#include "service/ApiClient.h"

#include <QEvent>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

// Keeps an agent's check-in state in step with the server and changes it on inactivity, on return
// and at sign-out. Window input arrives through the event filter, which reports it and lets the
// event pass on. Loading and saving both end in apply, which takes over the server's answer, so
// the local state changes after the reply and not before. A successful load must come first, since
// it supplies the nickname that saving needs. While tracking runs, a repeating check compares the
// clock with the last activity.
bool ActivityMonitor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        Q_EMIT activity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

Availability::Availability(
    ApiClient &api, ClientState &state, Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_lastActivity(clock.nowMs())
{ }

Availability::~Availability()
{
    stopTracking();
}

QString Availability::title() const
{
    return m_available ? u"Checked in"_s : u"Away"_s;
}

// The reason matters only while checked out; one other than "idle" or "offline" gets the general
// hint.
QString Availability::detail() const
{
    if (m_available) return u"On duty: you get new unassigned tickets"_s;
    if (m_reason == u"idle"_s) return u"Away: inactive for 15 minutes"_s;
    if (m_reason == u"offline"_s) return u"Away: Ombrel Desk was closed"_s;
    return u"Check in when you start your duty"_s;
}

// Takes over a server answer. A 403 only marks the feature as unsupported, which hides the row;
// another failure leaves the state as it was and emits nothing.
void Availability::apply(const QString &nickname, const ApiResponse &res)
{
    if (res.status() == 403) {
        m_unsupported = true;
        Q_EMIT changed();
        return;
    }
    if (!res.isSuccess()) return;
    const QJsonValue data = res.data();
    if (data.isObject()) {
        const QJsonObject d = data.toObject();
        m_available = d.value(u"available"_s).toBool();
        m_reason = d.value(u"reason"_s).toString();
        if (m_reason.isEmpty()) m_reason = u"manual"_s;
        const QDateTime at
            = QDateTime::fromString(d.value(u"changed_at"_s).toString(), Qt::ISODateWithMs);
        // Without a valid time the value is -1, which keeps activity() from checking in by itself.
        m_changedAt = at.isValid() ? at.toMSecsSinceEpoch() : -1;
    }
    m_loaded = true;
    m_unsupported = false;
    m_nickname = nickname;
    Q_EMIT changed();
}

QCoro::Task<> Availability::load(QString nickname)
{
    QPointer<Availability> self(this);
    const auto org = m_api.organisation(nickname);
    if (!org) co_return;
    // Kept for signOff(), which builds its URL from it without looking up the organisation.
    m_baseUrl = org->serverUrl;
    const QUrl url(org->serverUrl + u"/api/me/availability"_s);
    const ApiResponse res = co_await m_api.orgRequest(url);
    if (self) apply(nickname, res);
}

// Saves one change at a time: a call during a running save, or before a successful load, returns
// false without a request.
QCoro::Task<bool> Availability::set(bool available, QString reason)
{
    if (m_nickname.isEmpty() || m_saving) co_return false;
    QPointer<Availability> self(this);
    const auto org = m_api.organisation(m_nickname);
    if (!org) co_return false;
    m_saving = true;
    Q_EMIT changed();
    const QString nickname = m_nickname;
    const QUrl url(org->serverUrl + u"/api/me/availability"_s);
    const QJsonObject body { { u"available"_s, available }, { u"reason"_s, reason } };
    const RequestOptions options = RequestOptions::json("PUT", body);
    const ApiResponse res = co_await m_api.orgRequest(url, options);
    // The object may be destroyed during the wait, so no member is touched before this check.
    if (!self) co_return false;
    apply(nickname, res);
    m_saving = false;
    Q_EMIT changed();
    co_return res.isSuccess();
}

void Availability::toggle(bool available)
{
    QPointer<Availability> self(this);
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine frame while captures would die with the temporary lambda.
    [](QPointer<Availability> self, bool available) -> QCoro::Task<> {
        const bool ok = co_await self->set(available, u"manual"_s);
        if (self && !ok && self->m_toast)
            self->m_toast(u"Could not change your check-in"_s, u"error"_s);
        if (self) Q_EMIT self->changed(); // the switch goes back to the state when refused
    }(self, available);
}

void Availability::startTracking(VisibilitySource *visibility)
{
    // Ends an earlier run first, so a second start leaves neither two timers nor two connections.
    stopTracking();
    m_tracking = true;
    m_lastActivity = m_clock.nowMs();
    m_visibility = visibility;
    if (visibility)
        m_visibleConnection
            = connect(visibility, &VisibilitySource::visibleChanged, this, [this](bool visible) {
                  if (visible) activity();
              });
    scheduleCheck();
}

void Availability::stopTracking()
{
    m_tracking = false;
    m_scheduler.cancel(m_check);
    m_check = 0;
    disconnect(m_visibleConnection);
}

void Availability::scheduleCheck()
{
    m_check = m_scheduler.schedule(CheckEveryMs, [this] {
        m_check = 0;
        idleCheck();
        // Each timer fires once and is renewed here. The flag is read after idleCheck(), because a
        // slot on changed() may have stopped tracking meanwhile.
        if (m_tracking) scheduleCheck();
    });
}

// Input moves the idle clock only while the window is visible, or when no visibility source was
// given. After an idle check-out it also checks in again, if less than an hour has passed: 59
// minutes qualifies, exactly 60 does not. A manual check-out is never undone here.
void Availability::activity()
{
    if (!m_tracking) return;
    const qint64 now = m_clock.nowMs();
    if (!m_visibility || m_visibility->isVisible()) m_lastActivity = now;
    if (m_loaded && !m_available && m_reason == u"idle"_s && m_changedAt >= 0
        && now - m_changedAt < ReturnWindowMs && !m_saving)
        set(true, u"manual"_s);
}

// Checks out once 900000 ms have passed without activity. As it runs every 30 s, this can come up
// to one interval late. A failed save leaves m_available set, so the next check tries again.
void Availability::idleCheck()
{
    if (m_loaded && m_available && !m_saving && m_clock.nowMs() - m_lastActivity >= IdleLimitMs)
        set(false, u"idle"_s);
}

void Availability::signOff()
{
    if (!m_baseUrl.isEmpty() && m_loaded && m_available) {
        // The token is copied into the request now, so the request keeps it even if sign-out
        // clears the client state.
        const QString token = m_state.orgTokenForRequest();
        RequestOptions options = RequestOptions::json(
            "PUT", QJsonObject { { u"available"_s, false }, { u"reason"_s, u"logout"_s } });
        if (!token.isEmpty())
            options.headers << RequestOptions::Header { "Authorization",
                "Bearer " + token.toUtf8() };
        options.headers << RequestOptions::Header { "Accept", "application/json" }
                        << RequestOptions::Header { "Content-Type", "application/json" };
        // Sent without waiting: sign-out goes on whatever the answer.
        [](ApiClient &api, QUrl url, RequestOptions o) -> QCoro::Task<> {
            const ApiResponse res = co_await api.plainRequest(url, o);
            if (!res.isSuccess())
                qCWarning(lcAvailability).noquote()
                    << "[availability] sign-off not accepted:" << res.status();
        }(m_api, QUrl(m_baseUrl + u"/api/me/availability"_s), options);
    }
    // Cleared at once, without the server's answer; with m_loaded false, neither later input nor
    // the idle check can send a change.
    m_available = false;
    m_loaded = false;
    Q_EMIT changed();
}
