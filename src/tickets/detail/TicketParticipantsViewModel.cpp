// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/detail/TicketParticipantsViewModel.h"

#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/detail/SideRules.h"

#include <QPointer>

#include <vector>

using namespace Qt::Literals::StringLiterals;

// Only stores the dependencies. Nothing is requested until a caller names a ticket with
// setTicket() and then calls load(), or opens the add dialog.
TicketParticipantsViewModel::TicketParticipantsViewModel(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
}

TicketParticipantsViewModel::~TicketParticipantsViewModel()
{
    // The scheduler is dereferenced here, so when one is set it has to outlive this object.
    if (m_deps.scheduler) m_deps.scheduler->cancel(m_searchTimer);
}

// Drops everything that belonged to the previous ticket but fetches nothing, so load() has to
// follow. Because the assignee is cleared too, setAssignee() must come after this call, not before
// it. Naming the same ticket again is a no-op and keeps the list.
void TicketParticipantsViewModel::setTicket(const QString &nickname, const QString &ticketId)
{
    if (nickname == m_nickname && ticketId == m_ticketId) return;
    m_nickname = nickname;
    m_ticketId = ticketId;
    // load() and removeTask() remember this number before they wait; raising it makes a late
    // answer for the old ticket fail their comparison and be discarded.
    ++m_seq;
    ++m_choiceSeq;
    m_participants.clear();
    // A load that was overtaken returns before it resets this flag, so it has to be reset here.
    m_loading = false;
    m_assigneeUserId.clear();
    m_assigneeAgentId.clear();
    if (m_addOpen) closeAdd();
    Q_EMIT participantsChanged();
}

// Needs no request: participantList() orders and marks the rows from these ids each time it is
// read, so the change signal is enough.
void TicketParticipantsViewModel::setAssignee(const QString &userId, const QString &agentId)
{
    if (userId == m_assigneeUserId && agentId == m_assigneeAgentId) return;
    m_assigneeUserId = userId;
    m_assigneeAgentId = agentId;
    Q_EMIT participantsChanged();
}

// Fetches one page of at most PageSize participants and replaces the list. A failure is logged and
// leaves the list empty rather than showing the earlier rows.
QCoro::Task<> TicketParticipantsViewModel::load()
{
    QPointer<TicketParticipantsViewModel> self(this);
    const quint64 seq = m_seq;
    if (m_ticketId.isEmpty()) co_return;
    m_loading = true;
    Q_EMIT participantsChanged();
    const ApiResponse res = co_await ParticipantApi(*m_deps.api)
                                .listTicketParticipants(m_nickname, m_ticketId, 1, PageSize);
    // The object may have been destroyed during the wait, so `self` is tested first; reading m_seq
    // before that would touch a dead object.
    if (!self || seq != m_seq) co_return;
    m_loading = false;
    m_participants.clear();
    if (res.isSuccess()) {
        for (const QJsonValue &v : res.items()) {
            if (m_participants.size() == PageSize) break; // a service that ignores the limit
            m_participants.append(TicketParticipant::fromJson(v.toObject()));
        }
    } else {
        qCWarning(lcTickets) << "[tickets] participants failed:" << res.errorText();
    }
    Q_EMIT participantsChanged();
}

QVariantList TicketParticipantsViewModel::participantList() const
{
    QVariantList out;
    for (const Side::ParticipantRow &row :
        Side::orderParticipants(m_participants, m_assigneeUserId, m_assigneeAgentId)) {
        const TicketParticipant &p = row.participant;
        // A name of only spaces counts as missing and the email stands in for it. The initial
        // follows the same choice: "ana" gives "A", and a blank name with "bo@x" gives "B".
        const QString name = p.userName.trimmed().isEmpty() ? p.userEmail : p.userName;
        out.append(QVariantMap { { u"id"_s, p.id }, { u"userId"_s, p.userId }, { u"name"_s, name },
            { u"email"_s, p.userEmail }, { u"initial"_s, name.trimmed().left(1).toUpper() },
            { u"assigned"_s, row.assigned }, { u"kind"_s, Side::participantKind(p.type) },
            { u"agent"_s, p.type == TicketParticipant::Agent } });
    }
    return out;
}

// Takes the id by value because the coroutine still needs it after suspending, when a caller's
// string could be gone.
QCoro::Task<> TicketParticipantsViewModel::removeTask(QString participantId)
{
    QPointer<TicketParticipantsViewModel> self(this);
    const quint64 seq = m_seq;
    if (m_deps.confirm) {
        ConfirmDialogService::Options ask;
        ask.message = u"Are you sure you want to remove this participant?"_s;
        ask.confirmText = u"Remove"_s;
        ask.destructive = true;
        const bool yes = co_await m_deps.confirm->confirm(ask);
        // The ticket may have changed while the question was open. Without this check the request
        // below would combine the old participant id with the new m_ticketId.
        if (!self || seq != m_seq || !yes) co_return;
    }
    const ApiResponse res = co_await ParticipantApi(*m_deps.api)
                                .deleteTicketParticipant(m_nickname, m_ticketId, participantId);
    if (!self || seq != m_seq) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] participant removal failed:" << res.errorText();
        toast(res.message(u"Could not remove the participant."_s), u"error"_s);
        co_return;
    }
    // Removes the row locally instead of reloading. The search is by id, not by a remembered
    // position, because a load() finishing meanwhile may have replaced the list; if the id is no
    // longer there, nothing changes.
    for (qsizetype i = 0; i < m_participants.size(); ++i) {
        if (m_participants.at(i).id == participantId) {
            m_participants.removeAt(i);
            Q_EMIT participantsChanged();
            break;
        }
    }
}

// --- adding -------------------------------------------------------------------

void TicketParticipantsViewModel::openAdd()
{
    // Each opening starts afresh on the agents tab, with both tabs' selections emptied. closeAdd()
    // leaves the selections alone, so this is where an abandoned choice is forgotten.
    m_addOpen = true;
    m_agentTab = true;
    m_search.clear();
    m_selectedAgents.clear();
    m_selectedRequesters.clear();
    m_choices.clear();
    m_highlight = 0;
    if (m_deps.scheduler) m_deps.scheduler->cancel(m_searchTimer);
    Q_EMIT addChanged();
    Q_EMIT choicesChanged();
    loadChoices();
}

void TicketParticipantsViewModel::closeAdd()
{
    m_addOpen = false;
    // Makes a choices answer still under way stale. That request then returns before clearing the
    // loading flag, which is why the flag is cleared on the next line.
    ++m_choiceSeq;
    m_choicesLoading = false;
    if (m_deps.scheduler) m_deps.scheduler->cancel(m_searchTimer);
    Q_EMIT addChanged();
    Q_EMIT choicesChanged();
}

void TicketParticipantsViewModel::setAddTab(const QString &tab)
{
    // Any value other than "request" means the agents tab. The two selections are kept apart, so
    // ticks made on one tab survive a visit to the other.
    const bool agents = tab != "request"_L1;
    if (agents == m_agentTab) return;
    m_agentTab = agents;
    m_search.clear();
    m_choices.clear();
    m_highlight = 0;
    if (m_deps.scheduler) m_deps.scheduler->cancel(m_searchTimer);
    Q_EMIT addChanged();
    Q_EMIT choicesChanged();
    loadChoices();
}

void TicketParticipantsViewModel::setAddSearch(const QString &text)
{
    if (text == m_search) return;
    m_search = text;
    Q_EMIT addChanged();
    scheduleSearch();
}

void TicketParticipantsViewModel::scheduleSearch()
{
    if (!m_deps.scheduler) {
        loadChoices();
        return;
    }
    // Restarts the wait on every keystroke: typing "a", "an", "ana" with less than
    // SearchDebounceMs between them sends one query, for "ana". Without a scheduler each change
    // queries at once.
    m_deps.scheduler->cancel(m_searchTimer);
    QPointer<TicketParticipantsViewModel> self(this);
    m_searchTimer = m_deps.scheduler->schedule(SearchDebounceMs, [self] {
        if (!self) return;
        // The timer has fired, so its id is forgotten and later cancels do not name a spent timer.
        self->m_searchTimer = 0;
        self->m_highlight = 0;
        self->loadChoices();
    });
}

QCoro::Task<> TicketParticipantsViewModel::loadChoices()
{
    QPointer<TicketParticipantsViewModel> self(this);
    // The latest request wins. If query 4 is still waiting when query 5 starts, the answer to 4 no
    // longer matches m_choiceSeq and is dropped, whatever order the answers arrive in.
    const quint64 seq = ++m_choiceSeq;
    // Fixed before the wait so that the answer is parsed as the same kind that was requested.
    const bool agents = m_agentTab;
    m_choicesLoading = true;
    Q_EMIT choicesChanged();
    ParticipantApi api(*m_deps.api);
    ApiResponse res;
    if (agents)
        res = co_await api.listAgents(m_nickname, m_search.trimmed());
    else
        res = co_await api.listRequesters(m_nickname, m_search.trimmed());
    if (!self || seq != m_choiceSeq) co_return;
    m_choicesLoading = false;
    m_choices.clear();
    if (res.isSuccess()) {
        for (const QJsonValue &v : res.items()) {
            const QJsonObject o = v.toObject();
            ParticipantChoice c
                = agents ? ParticipantChoice::fromAgentJson(o) : ParticipantChoice::fromRequesterJson(o);
            // The id is what gets selected and sent when adding, so an entry without one could not
            // be used.
            if (!c.addId().isEmpty()) m_choices.append(c);
        }
    } else {
        qCWarning(lcTickets) << "[tickets] participant choices failed:" << res.errorText();
    }
    // A delta of 0 moves nothing by itself; the call fits the highlight to the new number of rows.
    m_highlight = Side::moveHighlight(m_highlight, 0, int(m_choices.size()));
    Q_EMIT choicesChanged();
}

QVariantList TicketParticipantsViewModel::choiceList() const
{
    QVariantList out;
    const QStringList &selected = currentSelection();
    for (const ParticipantChoice &c : m_choices)
        out.append(QVariantMap { { u"id"_s, c.addId() }, { u"name"_s, c.name }, { u"email"_s, c.email },
            { u"selected"_s, selected.contains(c.addId()) } });
    return out;
}

// Selection is held by id rather than by row, so it outlasts a new search that reorders or hides
// the chosen entry.
void TicketParticipantsViewModel::toggle(int index)
{
    if (index < 0 || index >= m_choices.size()) return;
    const QString id = m_choices.at(index).addId();
    QStringList &selected = currentSelection();
    // removeOne() reports whether the id was present, so a single call both unticks a chosen entry
    // and detects one that still has to be added.
    if (!selected.removeOne(id)) selected.append(id);
    m_highlight = index;
    Q_EMIT choicesChanged();
}

void TicketParticipantsViewModel::setHighlight(int index)
{
    const int h = Side::moveHighlight(index, 0, int(m_choices.size()));
    if (h == m_highlight) return;
    m_highlight = h;
    Q_EMIT choicesChanged();
}

void TicketParticipantsViewModel::moveHighlight(int delta)
{
    setHighlight(Side::moveHighlight(m_highlight, delta, int(m_choices.size())));
}

void TicketParticipantsViewModel::pressEnter()
{
    // Nothing listed (or still loading): nothing to pick, nothing to add.
    if (m_choicesLoading || m_choices.isEmpty() || m_adding) return;
    // With nothing ticked, Enter takes the highlighted row; with ticks present it adds exactly
    // those and ignores the highlight.
    if (currentSelection().isEmpty()) toggle(m_highlight);
    addTask();
}

QCoro::Task<> TicketParticipantsViewModel::addTask()
{
    QPointer<TicketParticipantsViewModel> self(this);
    const quint64 seq = m_seq;
    if (m_adding) co_return;
    const bool agents = m_agentTab;
    // A copy, because the selection can be edited during the waits below, while ids[i] must keep
    // matching pending[i].
    const QStringList ids = currentSelection();
    if (ids.isEmpty()) co_return;
    m_adding = true;
    Q_EMIT addChanged();
    // All at once: each request starts here, the answers are collected after.
    ParticipantApi api(*m_deps.api);
    const int type = agents ? TicketParticipant::Agent : TicketParticipant::Requester;
    std::vector<QCoro::Task<ApiResponse>> pending;
    pending.reserve(ids.size());
    for (const QString &id : ids) pending.push_back(api.addTicketParticipant(m_nickname, m_ticketId, type, id));
    QStringList failed;
    QString firstMessage;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const ApiResponse res = co_await std::move(pending[size_t(i)]);
        // Only destruction ends the collecting early; one failed request does not stop the others
        // from being counted.
        if (!self) co_return;
        if (!res.isSuccess()) {
            qCWarning(lcTickets) << "[tickets] adding a participant failed:" << res.errorText();
            failed.append(ids.at(i));
            if (firstMessage.isEmpty()) firstMessage = res.message(QString());
        }
    }
    if (seq != m_seq) co_return;
    m_adding = false;
    // Reloads even after a partial failure, since some of the requests may have succeeded. It is
    // not awaited, so the dialog is updated without waiting for the list.
    load();
    if (failed.isEmpty()) {
        m_selectedAgents.clear();
        m_selectedRequesters.clear();
        m_search.clear();
        closeAdd();
        co_return;
    }
    // Keep what failed selected, so that another press retries exactly those.
    (agents ? m_selectedAgents : m_selectedRequesters) = failed;
    // Two failures whose first non-empty message is "Busy" read "Could not add 2 participants:
    // Busy"; one failure without a message reads "Could not add the participant."
    const QString what = failed.size() == 1 ? u"Could not add the participant"_s
                                            : u"Could not add %1 participants"_s.arg(failed.size());
    toast(firstMessage.isEmpty() ? what + u'.' : what + u": "_s + firstMessage, u"error"_s);
    Q_EMIT addChanged();
    Q_EMIT choicesChanged();
}

void TicketParticipantsViewModel::toast(const QString &title, const QString &kind)
{
    if (m_deps.toasts) m_deps.toasts->show(title, kind);
}
