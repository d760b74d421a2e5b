// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/detail/LinkedWorkViewModel.h"

#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/detail/SideRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Keeps the links of one ticket and the state of a dialog that shows one of them with details
// fetched live. setTicket() comes first and empties everything, load() then fills the list, and
// openTask() looks a link up in that list before it asks the server about it. Two counters guard
// the awaits: m_seq moves with the ticket, m_openSeq with each opening or closing, and an answer
// whose number is no longer current is dropped.
LinkedWorkViewModel::LinkedWorkViewModel(ApiClient &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

void LinkedWorkViewModel::setTicket(const QString &nickname, const QString &ticketId)
{
    m_nickname = nickname;
    m_ticketId = ticketId;
    // An answer still under way for the former ticket finds another number here and gives up;
    // otherwise its links could land in the new ticket's list.
    ++m_seq;
    m_links.clear();
    Q_EMIT linksChanged();
    close();
}

QCoro::Task<> LinkedWorkViewModel::load()
{
    QPointer<LinkedWorkViewModel> self(this);
    const quint64 seq = m_seq;
    if (m_ticketId.isEmpty()) co_return;
    const ApiResponse res = co_await TicketLinkApi(m_api).list(m_nickname, m_ticketId);
    if (!self || seq != m_seq) co_return;
    m_links.clear();
    if (res.isSuccess()) {
        for (const QJsonValue &v : res.items()) m_links.append(TicketLink::fromJson(v.toObject()));
    } else {
        qCWarning(lcTickets) << "[tickets] links failed:" << res.errorText();
    }
    Q_EMIT linksChanged();
}

QVariantMap LinkedWorkViewModel::linkMap(const TicketLink &l)
{
    return { { u"id"_s, l.id }, { u"title"_s, l.remoteRef.isEmpty() ? l.remoteType : l.remoteRef },
        { u"ref"_s, l.remoteRef }, { u"line"_s, Side::linkLine(l) },
        { u"status"_s, Side::remoteStatusText(l.remoteStatus) },
        { u"tone"_s, Side::remoteStatusTone(l.remoteStatus) },
        { u"typeLine"_s, l.remoteType + u" in "_s + Side::appName(l.remoteApp) } };
}

QVariantList LinkedWorkViewModel::linkList() const
{
    QVariantList out;
    for (const TicketLink &l : m_links) out.append(linkMap(l));
    return out;
}

QCoro::Task<> LinkedWorkViewModel::openTask(QString linkId)
{
    QPointer<LinkedWorkViewModel> self(this);
    const quint64 seq = m_seq;
    const quint64 openSeq = ++m_openSeq;
    std::optional<TicketLink> link;
    for (const TicketLink &l : m_links)
        if (l.id == linkId) link = l;
    if (!link) co_return;
    // The stored copy is shown at once, so the dialog has something to display while the live
    // answer is awaited.
    m_shown = link;
    m_remote.reset();
    m_note.clear();
    m_loading = true;
    Q_EMIT shownChanged();
    const ApiResponse res = co_await TicketLinkApi(m_api).remote(m_nickname, m_ticketId, linkId);
    // close() raises m_openSeq too, so closing and reopening the same link does not let the older
    // answer through.
    if (!self || seq != m_seq || openSeq != m_openSeq || !m_shown) co_return;
    m_loading = false;
    const TicketLinkDetails d = TicketLinkDetails::fromJson(res.data().toObject());
    // A successful call may still bring no live details. Then m_remote stays empty, which is what
    // makes details() mark the status as last known.
    if (!res.isSuccess() || !d.live) {
        m_note = Side::liveNote(res.isSuccess(), res.status(), d.reason);
    } else {
        m_remote = d;
    }
    // A fresher copy of the link comes with either answer.
    if (res.isSuccess() && d.link && d.link->id == linkId) {
        m_shown = *d.link;
        for (TicketLink &l : m_links)
            if (l.id == linkId) l = *d.link;
        Q_EMIT linksChanged();
    }
    Q_EMIT shownChanged();
}

void LinkedWorkViewModel::close()
{
    ++m_openSeq;
    // Remembered before the reset, so that shownChanged is sent only if a link was shown;
    // setTicket() calls this for every ticket.
    const bool was = m_shown.has_value();
    m_shown.reset();
    m_remote.reset();
    m_note.clear();
    m_loading = false;
    if (was) Q_EMIT shownChanged();
}

QVariantMap LinkedWorkViewModel::shownLink() const
{
    if (!m_shown) return {};
    QVariantMap m = linkMap(*m_shown);
    QString key = m_shown->remoteRef;
    // A reference "AB-1" with the live title "Crash" reads "AB-1 · Crash"; until details arrive it
    // is "AB-1" alone.
    if (m_remote && !m_remote->title.isEmpty()) key += u" · "_s + m_remote->title;
    m.insert(u"key"_s, key);
    return m;
}

QVariantList LinkedWorkViewModel::details() const
{
    QVariantList out;
    if (!m_shown || m_loading) return out;
    const auto add = [&out](const QString &label, const QString &value) {
        if (!value.trimmed().isEmpty()) out.append(QVariantMap { { u"label"_s, label }, { u"value"_s, value } });
    };
    const TicketLinkDetails d = m_remote.value_or(TicketLinkDetails());
    // A live status is shown as it is. A live answer without one falls back on the stored status,
    // unmarked, and with no live answer the stored one reads like "in progress (last known)".
    if (m_remote && !d.status.isEmpty())
        add(u"Status"_s, Side::remoteStatusText(d.status));
    else
        add(u"Status"_s, Side::remoteStatusText(m_shown->remoteStatus) + (m_remote ? QString() : u" (last known)"_s));
    add(u"Priority"_s, d.priority);
    add(u"Type"_s, d.issueType);
    add(u"Project"_s, d.projectName.isEmpty() ? d.projectKey : d.projectName);
    add(u"Assigned to"_s, d.assigneeName.isEmpty() ? d.developerName : d.assigneeName);
    add(u"Reported by"_s, d.reporterName);
    if (!d.dueDate.isEmpty()) add(u"Due"_s, Side::shortDay(d.dueDate));
    if (!d.updatedAt.isEmpty()) add(u"Last updated"_s, Side::dateTime(d.updatedAt));
    return out;
}
