// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ToastService.h"

#include "core/Clock.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

// Keeps a short list of timed messages as a list model and removes each one when it is due. A
// single one-shot timer serves them all: schedule() aims it at the earliest expiry and must run
// after every change to the list. removeAt() only removes the row, leaving countChanged and
// rescheduling to its callers. Expiry is judged by the injected clock, so a timer that fires early
// removes nothing and is set again.
ToastService::ToastService(Clock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastService::removeExpired);
}

int ToastService::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant ToastService::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_toasts.size())
        return {};
    const Toast &t = m_toasts.at(index.row());
    switch (role) {
    case IdRole: return t.id;
    case Qt::DisplayRole:
    case TitleRole: return t.title;
    case BodyRole: return t.body;
    case KindRole: return t.kind;
    case TicketIdRole: return t.ticketId;
    }
    return {};
}

QHash<int, QByteArray> ToastService::roleNames() const
{
    return { { IdRole, "toastId" }, { TitleRole, "title" }, { BodyRole, "body" },
        { KindRole, "kind" }, { TicketIdRole, "ticketId" } };
}

QString ToastService::show(
    const QString &title, const QString &kind, int durationMs, const QString &body, const QString &ticketId)
{
    static const QStringList kinds { u"info"_s, u"success"_s, u"warning"_s, u"error"_s };
    Toast t;
    t.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    t.title = title;
    t.body = body;
    t.kind = kinds.contains(kind) ? kind : u"info"_s;
    t.ticketId = ticketId;
    // A negative duration counts as 0, which makes the toast due at once.
    t.expiresAtMs = m_clock.nowMs() + std::max(durationMs, 0);
    // Room is made before the append, so the list does not exceed MaxVisible. With four toasts
    // shown, row 0 goes even if its time is not up.
    while (m_toasts.size() >= MaxVisible)
        removeAt(0);
    const int row = int(m_toasts.size());
    beginInsertRows({}, row, row);
    m_toasts.append(t);
    endInsertRows();
    Q_EMIT countChanged();
    schedule();
    return t.id;
}

void ToastService::dismiss(const QString &id)
{
    // An unknown id, such as that of a toast already expired, changes nothing and emits nothing.
    for (int i = 0; i < m_toasts.size(); ++i)
        if (m_toasts.at(i).id == id) {
            removeAt(i);
            Q_EMIT countChanged();
            schedule();
            return;
        }
}

// Leaves the toast in the list; removing it takes a separate dismiss().
void ToastService::activate(const QString &id)
{
    for (const Toast &t : std::as_const(m_toasts))
        if (t.id == id) {
            if (!t.ticketId.isEmpty())
                Q_EMIT ticketActivated(t.ticketId);
            return;
        }
}

void ToastService::removeExpired()
{
    const qint64 now = m_clock.nowMs();
    bool removed = false;
    // Runs backwards so that removing a row does not shift the ones still to be checked.
    for (int i = int(m_toasts.size()) - 1; i >= 0; --i)
        if (m_toasts.at(i).expiresAtMs <= now) {
            removeAt(i);
            removed = true;
        }
    if (removed)
        Q_EMIT countChanged();
    // Needed even when nothing was removed: the one-shot timer has fired, and the remaining toasts
    // would otherwise stay.
    schedule();
}

void ToastService::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_toasts.removeAt(row);
    endRemoveRows();
}

void ToastService::schedule()
{
    if (m_toasts.isEmpty()) {
        m_timer.stop();
        return;
    }
    qint64 next = m_toasts.first().expiresAtMs;
    for (const Toast &t : std::as_const(m_toasts))
        next = std::min(next, t.expiresAtMs);
    // With expiries at 5000 and 3000 and the clock at 1000, the timer waits 2000 ms. An overdue
    // toast gives 0, and the one-day ceiling keeps the value within int; a longer wait is simply
    // scheduled again.
    m_timer.start(int(std::clamp<qint64>(next - m_clock.nowMs(), 0, 24 * 3600 * 1000)));
}
