// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationStore.h"

#include "LiveLogging.h"
#include "core/ClientState.h"
#include "core/Records.h"
#include "service/ApiClient.h"

#include <QJsonArray>
#include <QLocale>
#include <QUuid>
#include <qcorosignal.h>

using namespace Qt::Literals::StringLiterals;

// Keeps the notification list, its unread count and the live toasts, and serves the list as a Qt
// model. Entries come from the server through load() or from live events through showLiveToast()
// and addLocal(), which schedule a reload so that the server's list replaces the local guess.
// Reading and clearing change the list at once and send the request afterwards without waiting for
// it. reset() raises m_generation, by which load() recognises and drops an answer that was asked
// for before the reset.
QString Notification::typeOf(const QString &eventType)
{
    if (eventType == u"SLA_BREACH"_s) return u"error"_s;
    if (eventType == u"SLA_NEARING"_s) return u"warning"_s;
    return u"info"_s;
}

Notification Notification::fromJson(const QJsonObject &o, qint64 nowMs)
{
    Notification n;
    n.id = jsonText(o.value(u"id"_s));
    n.title = o.value(u"title"_s).toString();
    n.body = o.value(u"body"_s).toString();
    n.eventType = o.value(u"type"_s).toString();
    n.type = typeOf(n.eventType);
    n.ticketId = jsonText(o.value(u"ticket_id"_s));
    QDateTime at = QDateTime::fromString(o.value(u"created_at"_s).toString(), Qt::ISODateWithMs);
    if (!at.isValid()) at = QDateTime::fromString(o.value(u"created_at"_s).toString(), Qt::ISODate);
    // A missing or unreadable date counts as now, so the entry shows as "Just now".
    n.createdAt = at.isValid() ? at.toMSecsSinceEpoch() : nowMs;
    const QJsonValue readAt = o.value(u"read_at"_s);
    // Null, absent or an empty string means unread; other values count as read.
    n.read = !readAt.isNull() && !readAt.isUndefined() && readAt != QJsonValue(QString());
    return n;
}

NotificationStore::NotificationStore(
    ApiClient &api, ClientState &state, Clock &clock, Scheduler &scheduler, QObject *parent)
    : QAbstractListModel(parent)
    , m_api(api)
    , m_state(state)
    , m_clock(clock)
    , m_scheduler(scheduler)
{ }

NotificationStore::~NotificationStore()
{
    // The waiting tasks capture this, so none may be left in the scheduler, which outlives the
    // store.
    m_scheduler.cancel(m_reloadTimer);
    for (auto id : std::as_const(m_toastTimers))
        m_scheduler.cancel(id);
}

int NotificationStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant NotificationStore::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const Notification &n = m_entries.at(index.row());
    switch (role) {
    case IdRole:
        return n.id;
    case Qt::DisplayRole:
    case TitleRole:
        return n.title;
    case BodyRole:
        return n.body;
    case TypeRole:
        return n.type;
    case EventTypeRole:
        return n.eventType;
    case TicketIdRole:
        return n.ticketId;
    case CreatedAtRole:
        return n.createdAt;
    case ReadRole:
        return n.read;
    case LocalRole:
        return n.local;
    case AgeRole:
        // Worked out at each read and not stored, so views only see it move on after
        // refreshAges().
        return ageText(n.createdAt, m_clock.nowMs());
    }
    return {};
}

QHash<int, QByteArray> NotificationStore::roleNames() const
{
    return { { IdRole, "notificationId" }, { TitleRole, "title" }, { BodyRole, "body" },
        { TypeRole, "kind" }, { EventTypeRole, "eventType" }, { TicketIdRole, "ticketId" },
        { CreatedAtRole, "createdAt" }, { ReadRole, "read" }, { LocalRole, "local" },
        { AgeRole, "age" } };
}

QString NotificationStore::ageText(qint64 createdAtMs, qint64 nowMs)
{
    // A creation time ahead of the local clock gives 0 and not a negative age. Divisions round
    // down: 119 seconds is "1m ago" and 7199 seconds "1h ago". From one day on the local date is
    // shown.
    const qint64 seconds = qMax<qint64>(0, (nowMs - createdAtMs) / 1000);
    if (seconds < 60) return u"Just now"_s;
    if (seconds < 3600) return QString::number(seconds / 60) + u"m ago"_s;
    if (seconds < 86400) return QString::number(seconds / 3600) + u"h ago"_s;
    return QLocale().toString(
        QDateTime::fromMSecsSinceEpoch(createdAtMs).date(), QLocale::ShortFormat);
}

void NotificationStore::refreshAges()
{
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1), { AgeRole });
}

QString NotificationStore::nick(const QString &nickname) const
{
    return nickname.isEmpty() ? m_state.currentNickname() : nickname;
}

void NotificationStore::setUnread(int count)
{
    // The count is kept separately from the entries, so lowering it could pass zero; it stops
    // there.
    count = qMax(0, count);
    if (count == m_unread) return;
    m_unread = count;
    Q_EMIT unreadCountChanged();
}

// The unread count is passed in because it may be higher than the loaded entries show. It is set
// after the entries, so listeners to its signal already see the new list.
void NotificationStore::replace(QList<Notification> entries, int unread)
{
    const bool sizeChanged = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (sizeChanged) Q_EMIT countChanged();
    setUnread(unread);
}

QCoro::Task<> NotificationStore::load(QString nickname)
{
    // The store may be destroyed while the request is out; after the wait no member may be touched
    // until this has been checked.
    QPointer<NotificationStore> self(this);
    // A call during a running load sends no second request; it waits for that load to finish and
    // returns.
    if (m_loading) {
        co_await qCoro(this, &NotificationStore::loaded);
        co_return;
    }
    const QString name = nick(nickname);
    if (name.isEmpty()) co_return;
    m_loading = true;
    const quint64 generation = m_generation;
    QueryItems query { { u"page"_s, 1 }, { u"limit"_s, 50 } };
    const ApiResponse res = co_await m_api.orgCall(name, u"/api/notifications"_s, query);
    if (!self) co_return;
    // Cleared before the answer is looked at, so a failed or outdated one does not block later
    // loads.
    m_loading = false;
    if (generation == m_generation && res.isSuccess()) {
        const QJsonObject data = res.data().toObject();
        const QJsonArray list = data.value(u"notifications"_s).toArray();
        QList<Notification> entries;
        entries.reserve(list.size());
        int unread = 0;
        const qint64 now = m_clock.nowMs();
        for (const QJsonValue &v : list) {
            if (!v.isObject()) continue;
            entries << Notification::fromJson(v.toObject(), now);
            unread += entries.last().read ? 0 : 1;
        }
        const QJsonValue count = data.value(u"unread_count"_s);
        // The server's own count wins when it is given, since the page holds at most 50 entries:
        // with 70 unread, counting the page would give 50.
        if (count.isDouble()) unread = count.toInt();
        replace(std::move(entries), unread);
    } else if (!res.isSuccess()) {
        qCWarning(lcNotify).noquote() << "[notifications] load failed:" << res.status();
    }
    // Sent after failures and dropped answers too, because calls waiting above resume only on this
    // signal.
    Q_EMIT loaded();
}

void NotificationStore::reloadLater(int delayMs, const QString &nickname)
{
    // Each call replaces the waiting reload, so a burst of events ends in one load, counted from
    // the last event.
    m_scheduler.cancel(m_reloadTimer);
    const QString name = nickname;
    // An empty name is passed on as it is, and load() then takes the organisation that is current
    // when the timer fires.
    m_reloadTimer = m_scheduler.schedule(delayMs, [this, name] {
        m_reloadTimer = 0;
        load(name);
    });
}

void NotificationStore::playSound()
{
    const qint64 now = m_clock.nowMs();
    // A tone that comes too soon is skipped, not postponed, and does not extend the quiet time.
    if (now - m_lastToneMs < ToneSpacingMs) return;
    m_lastToneMs = now;
    if (m_sound) m_sound();
}

void NotificationStore::addLocal(const QString &title, const QString &body, const QString &type,
    const QString &ticketId, const QString &eventType)
{
    Notification n;
    n.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    n.title = title;
    n.body = body;
    n.type = type.isEmpty() ? u"info"_s : type;
    n.eventType = eventType;
    n.ticketId = ticketId;
    n.createdAt = m_clock.nowMs();
    // Marks an id made up here, which the server does not know; markRead() sends no request for
    // it.
    n.local = true;
    beginInsertRows({}, 0, 0);
    m_entries.prepend(n);
    endInsertRows();
    // Inserting and trimming are announced to the views as two steps, each matching the list at
    // that moment. The new entry is at the front, so the last ones fall off.
    if (m_entries.size() > MaxEntries) {
        beginRemoveRows({}, MaxEntries, int(m_entries.size()) - 1);
        m_entries.resize(MaxEntries);
        endRemoveRows();
    }
    Q_EMIT countChanged();
    setUnread(m_unread + 1);
    playSound();
    // The reload replaces the whole list, and with it this local entry.
    reloadLater();
}

void NotificationStore::send(
    const QString &nickname, QString path, QByteArray method, bool withOrgId)
{
    const QString name = nick(nickname);
    const auto url = withOrgId ? m_api.orgUrl(name, path) : m_api.orgUrlWithoutId(name, path);
    if (!url) return;
    // Failures leave the list as it is: the next load corrects it.
    [](ApiClient &api, QUrl u, QByteArray m) -> QCoro::Task<> {
        // The lambda captures nothing on purpose: its arguments are kept in the coroutine, while
        // captures would be gone with the temporary lambda after the first wait. The client is
        // held by reference and must outlive the request.
        const RequestOptions options = RequestOptions::bare(m);
        const ApiResponse res = co_await api.orgRequest(u, options);
        if (!res.isSuccess())
            qCWarning(lcNotify).noquote() << "[notifications] request failed:" << res.status();
    }(m_api, *url, method);
}

void NotificationStore::markRead(const QString &id, const QString &nickname)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        Notification &n = m_entries[i];
        if (n.id != id) continue;
        // Activating an entry again neither lowers the count twice nor sends another request.
        if (n.read) return;
        n.read = true;
        // Copied before the signals, since a listener that changes the list would leave n
        // dangling.
        const bool local = n.local;
        Q_EMIT dataChanged(index(i), index(i), { ReadRole });
        setUnread(m_unread - 1);
        if (!local)
            send(nickname, u"/api/notifications/"_s + UrlTools::segment(id) + u"/read"_s, "POST",
                false);
        return;
    }
}

void NotificationStore::markAllRead(const QString &nickname)
{
    for (Notification &n : m_entries)
        n.read = true;
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1), { ReadRole });
    setUnread(0);
    // Sent even when the list is empty or all read, as the server may hold unread entries beyond
    // the loaded page.
    send(nickname, u"/api/notifications/read-all"_s, "POST", true);
}

void NotificationStore::clearAll(const QString &nickname)
{
    replace({}, 0);
    send(nickname, u"/api/notifications"_s, "DELETE", true);
}

void NotificationStore::showLiveToast(const QString &title, const QString &body,
    const QString &type, const QString &ticketId, const QString &eventType)
{
    LiveToast t;
    t.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    t.title = title;
    t.body = body;
    t.type = type.isEmpty() ? u"info"_s : type;
    t.ticketId = ticketId;
    t.durationMs = LiveToastMs;
    // The oldest goes first, so the stack never holds more than four.
    while (m_toasts.size() >= MaxLiveToasts)
        dismissToast(m_toasts.first().id);
    m_toasts << t;
    if (m_sink.show) m_sink.show(t);
    const QString id = t.id;
    m_toastTimers.insert(id, m_scheduler.schedule(LiveToastMs, [this, id] {
        // The timer has already fired, so its id is removed first and dismissToast() has nothing
        // left to cancel.
        m_toastTimers.remove(id);
        dismissToast(id);
    }));
    // The list entry gets an id of its own, so it stays when the toast goes.
    addLocal(title, body, type, ticketId, eventType);
}

void NotificationStore::dismissToast(const QString &id)
{
    for (int i = 0; i < m_toasts.size(); ++i) {
        if (m_toasts.at(i).id != id) continue;
        m_toasts.removeAt(i);
        m_scheduler.cancel(m_toastTimers.take(id));
        if (m_sink.dismiss) m_sink.dismiss(id);
        return;
    }
}

void NotificationStore::reset()
{
    // A load still under way sees the changed number and leaves the list alone.
    ++m_generation;
    m_scheduler.cancel(m_reloadTimer);
    m_reloadTimer = 0;
    while (!m_toasts.isEmpty())
        dismissToast(m_toasts.first().id);
    // Empties only the local list; unlike clearAll() it sends nothing, so the server keeps its
    // entries.
    replace({}, 0);
}
