// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/detail/TicketDetailViewModel.h"

#include "core/KeyValueStore.h"
#include "core/Router.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/detail/LinkedWorkViewModel.h"
#include "tickets/detail/ProjectHandoffViewModel.h"
#include "tickets/detail/TicketParticipantsViewModel.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs the detail panel of one ticket: loads it, changes its status, assignee and fields, and
// turns the state into maps for QML. start() picks the ticket and loadTicket() empties the panel
// before filling it again. Participants, links and the hand-off live in child objects that are
// given the ticket and report back through signals. Coroutines that work on the ticket use m_seq
// to notice that another one was opened during an await. Changes made here are announced with
// ticketUpdated and followed by a fresh read of the ticket or its history.
QString initialOf(const QString &name)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? u"?"_s : t.left(1).toUpper();
}

QString localTime(const QString &iso, const QString &format)
{
    // Text that does not parse as a date is returned as sent, so odd server values stay visible
    // instead of vanishing.
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid()) return iso;
    return QLocale().toString(at.toLocalTime(), format);
}
} // namespace

// Creates the child view models, owned through the parent, and wires their signals. The api
// dependency must be set because it is dereferenced right here; toasts, scheduler, router, the
// store, the copy function and the field functions are tested before this class uses them.
TicketDetailViewModel::TicketDetailViewModel(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
    TicketParticipantsViewModel::Deps people;
    people.api = m_deps.api;
    people.toasts = m_deps.toasts;
    people.scheduler = m_deps.scheduler;
    people.confirm = m_deps.confirm;
    m_people = new TicketParticipantsViewModel(std::move(people), this);
    m_work = new LinkedWorkViewModel(*m_deps.api, this);
    m_handoff = new ProjectHandoffViewModel(*m_deps.api, m_deps.toasts, this);
    // The bug lock follows the links.
    connect(m_work, &LinkedWorkViewModel::linksChanged, this, &TicketDetailViewModel::statusChanged);
    connect(m_people, &TicketParticipantsViewModel::participantsChanged, this,
        &TicketDetailViewModel::participantsChanged);
    // The assignee leads the participant list.
    connect(this, &TicketDetailViewModel::ticketChanged, this, [this] {
        // Runs on each ticketChanged, also the one loadTicket() sends for the emptied ticket, so
        // the former assignee does not linger in the participant list.
        m_people->setAssignee(
            m_ticket.raw.value(u"assigned_agent_user_id").toString(), m_ticket.assignedAgentId);
    });
    // A hand-off changed the ticket (or may have): ticket, history and links again.
    connect(m_handoff, &ProjectHandoffViewModel::ticketChanged, this, [this] { refreshTask(); });
}

TicketDetailViewModel::~TicketDetailViewModel()
{
    // The "copied" mark may still be waiting for its timer when the panel goes away.
    if (m_deps.scheduler) m_deps.scheduler->cancel(m_copiedTimer);
}

// May be called repeatedly. The first call also restores the progress setting and loads statuses
// and settings; after that a call does something only when the ticket or the nickname differs.
void TicketDetailViewModel::start(const QString &nickname, const QString &ticketId, bool embedded)
{
    if (!m_started) {
        m_started = true;
        m_nickname = nickname;
        const auto stored = m_deps.persisted ? m_deps.persisted->value(QString::fromLatin1(ProgressKey))
                                             : std::optional<QString>();
        // A stored "1" opens the progress section and any other stored value closes it. With
        // nothing stored it starts closed in an embedded panel and open otherwise.
        m_progressOpen = stored ? *stored == "1"_L1 : !embedded;
        Q_EMIT progressOpenChanged();
        loadStatusesAndSettings();
    }
    if (ticketId == m_ticketId && nickname == m_nickname) return;
    m_nickname = nickname;
    m_ticketId = ticketId;
    loadTicket();
}

// --- loading -----------------------------------------------------------------

QCoro::Task<> TicketDetailViewModel::loadStatusesAndSettings()
{
    QPointer<TicketDetailViewModel> self(this);
    const QString nick = m_nickname;
    TicketStatusApi statuses(*m_deps.api);
    TicketSettingsApi settings(*m_deps.api);
    // Both tasks are created before the first await. QCoro tasks start running at once, so the two
    // requests go out side by side and the wait is that of the slower one.
    auto statusTask = statuses.filter(nick, 1, 10);
    auto settingsTask = settings.get(nick);
    const ApiResponse s = co_await std::move(statusTask);
    if (!self) co_return;
    if (s.isSuccess()) {
        m_statuses.clear();
        for (const QJsonValue &v : s.items()) m_statuses.append(TicketStatus::fromJson(v.toObject()));
        Q_EMIT statusChanged();
        Q_EMIT selfAssignChanged();
    } else {
        qCWarning(lcTickets) << "[tickets] statuses failed:" << s.errorText();
    }
    const ApiResponse t = co_await std::move(settingsTask);
    // Checked again because the object can also be destroyed during the second wait. Each request
    // stands alone: failed statuses do not keep the settings from being used.
    if (!self) co_return;
    if (t.isSuccess()) {
        m_settings = TicketSettings::fromBody(t.json());
        Q_EMIT selfAssignChanged();
    } else {
        qCWarning(lcTickets) << "[tickets] ticket settings failed:" << t.errorText();
    }
}

QCoro::Task<> TicketDetailViewModel::loadTicket()
{
    QPointer<TicketDetailViewModel> self(this);
    // Makes every answer for the former ticket stale, including those of an earlier load of the
    // same id.
    const quint64 seq = ++m_seq;
    const QString nick = m_nickname;
    const QString id = m_ticketId;
    // 1. Start from an empty header for the new id.
    m_ticket = Ticket();
    m_ticket.id = id;
    m_statusId.clear();
    m_loaded = false;
    m_descriptionExpanded = false;
    m_history.clear();
    // Ticket and history are already cleared at this point, because setTicket() of the links emits
    // linksChanged, which goes out at once as statusChanged and makes listeners read the state.
    m_people->setTicket(nick, id);
    m_work->setTicket(nick, id);
    m_selfAssignPrompt = false;
    m_editOpen = false;
    Q_EMIT ticketChanged();
    Q_EMIT statusChanged();
    Q_EMIT historyChanged();
    Q_EMIT participantsChanged();
    Q_EMIT selfAssignChanged();
    Q_EMIT editChanged();
    raiseChatRefresh();
    // Not awaited: the links load beside the ticket and have a guard of their own, so neither
    // failure affects the other.
    m_work->load();

    // 2. The ticket.
    TicketApi tickets(*m_deps.api);
    const ApiResponse res = co_await tickets.get(nick, id);
    if (!self || seq != m_seq) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] ticket load failed:" << res.errorText();
        co_return;
    }
    // 3. Fill it, then participants and history side by side.
    m_ticket = Ticket::fromJson(res.data().toObject());
    // An answer without an id must not blank the one that was asked for.
    if (m_ticket.id.isEmpty()) m_ticket.id = id;
    // The status list, the edit form and the choice check read m_statusId, not the field in
    // m_ticket. Code that changes the status has to update this one.
    m_statusId = m_ticket.ticketStatusId;
    m_loaded = true;
    Q_EMIT ticketChanged();
    Q_EMIT statusChanged();
    m_people->load();
    loadHistory(seq);

    // 4. Opening it tells us whether to offer it to the agent.
    const ApiResponse opened = co_await tickets.open(nick, id);
    if (!self || seq != m_seq) co_return;
    if (!opened.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] ticket open failed:" << opened.errorText();
        co_return;
    }
    // A missing or non-boolean is_agent reads as false, and then no prompt is offered.
    const bool isAgent = opened.data().toObject().value(u"is_agent").toBool();
    if (Detail::offersSelfAssign(isAgent, m_ticket, m_settings)) {
        m_selfAssignPrompt = true;
        Q_EMIT selfAssignChanged();
    }
}

// The number comes from the caller, so the history belongs to the same ticket as the step that
// asked for it. A failed load keeps the entries already shown.
QCoro::Task<> TicketDetailViewModel::loadHistory(quint64 seq)
{
    QPointer<TicketDetailViewModel> self(this);
    m_historyLoading = true;
    Q_EMIT historyChanged();
    const ApiResponse res = co_await TicketApi(*m_deps.api).statusHistory(m_nickname, m_ticketId);
    if (!self || seq != m_seq) co_return;
    m_historyLoading = false;
    if (res.isSuccess()) {
        m_history.clear();
        for (const QJsonValue &v : res.items()) m_history.append(StatusHistoryEntry::fromJson(v.toObject()));
    } else {
        qCWarning(lcTickets) << "[tickets] status history failed:" << res.errorText();
    }
    Q_EMIT historyChanged();
    Q_EMIT statusChanged(); // the Open lock follows the history
}

// Reads the shown ticket again without emptying the panel first, unlike loadTicket(). It leaves
// m_seq as it is, so other requests under way for this ticket stay valid.
QCoro::Task<> TicketDetailViewModel::refreshTask()
{
    QPointer<TicketDetailViewModel> self(this);
    const quint64 seq = m_seq;
    if (m_ticketId.isEmpty()) co_return;
    const ApiResponse res = co_await TicketApi(*m_deps.api).get(m_nickname, m_ticketId);
    if (!self || seq != m_seq) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "Ticket refresh failed:" << res.errorText();
        co_return;
    }
    const Ticket fresh = Ticket::fromJson(res.data().toObject());
    // Kept because the answer may leave them out: a status name, title or creation time that comes
    // back empty retains its former value instead of going blank in the header.
    const QString oldStatus = m_ticket.ticketStatusName;
    const QString oldTitle = m_ticket.title;
    const QString oldStatusId = m_statusId;
    const QString id = m_ticket.id;
    const QString createdAt = m_ticket.createdAt;
    m_ticket = fresh;
    m_ticket.id = id;
    if (m_ticket.ticketStatusName.isEmpty()) m_ticket.ticketStatusName = oldStatus;
    if (m_ticket.title.isEmpty()) m_ticket.title = oldTitle;
    if (m_ticket.createdAt.isEmpty()) m_ticket.createdAt = createdAt;
    m_statusId = fresh.ticketStatusId.isEmpty() ? oldStatusId : fresh.ticketStatusId;
    m_loaded = true;
    Q_EMIT ticketChanged();
    Q_EMIT statusChanged();
    m_people->load();
    loadHistory(seq);
    // A bug finished elsewhere lifts the lock: the links come along.
    m_work->load();
}

void TicketDetailViewModel::handleHubMessage(const QJsonObject &message)
{
    static const QStringList kinds { u"TICKET_UPDATED"_s, u"TICKET_STATUS"_s, u"SLA_NEARING"_s,
        u"SLA_BREACH"_s, u"TICKET_ASSIGNED"_s };
    if (m_ticketId.isEmpty() || !kinds.contains(message.value(u"type").toString())) return;
    const QJsonObject data = message.value(u"data").toObject();
    // Going through QVariant accepts numbers as well as strings, so an id sent as 42 matches "42";
    // toString() on the JSON value would give an empty string for it. An empty id falls back on
    // ticket_id.
    QString id = data.value(u"id").toVariant().toString();
    if (id.isEmpty()) id = data.value(u"ticket_id").toVariant().toString();
    // Messages are passed over while the edit form is open or saving, so the values that a save is
    // compared with do not change beneath the user. saveEditTask() refreshes after a successful
    // save.
    if (id != m_ticketId || m_editOpen || m_editSaving) return;
    refreshTask();
}

// --- status ------------------------------------------------------------------

void TicketDetailViewModel::statusLockedPressed()
{
    if (bugLocked()) toast(Detail::bugLockedWarning(bugRef()), u"warning"_s);
}

void TicketDetailViewModel::chooseStatus(const QString &statusId)
{
    // Only an allowed choice sends a request. The two locks answer with a warning, and picking the
    // current status again does nothing.
    switch (Detail::checkStatusChoice(statusId, m_statusId, openStatusId(), openLocked(), bugLocked())) {
    case Detail::StatusChoice::BugLocked:
        toast(Detail::bugLockedWarning(bugRef()), u"warning"_s);
        return;
    case Detail::StatusChoice::OpenLocked:
        toast(Detail::openLockedWarning(), u"warning"_s);
        return;
    case Detail::StatusChoice::Unchanged:
        return;
    case Detail::StatusChoice::Allowed:
        changeStatus(statusId);
        return;
    }
}

// Takes the id by value, since a reference could dangle once the coroutine is suspended. The new
// status is stored only after the server has accepted it, so a refusal needs no undoing.
QCoro::Task<> TicketDetailViewModel::changeStatus(QString statusId)
{
    QPointer<TicketDetailViewModel> self(this);
    const quint64 seq = m_seq;
    const ApiResponse res = co_await TicketApi(*m_deps.api).updateStatus(m_nickname, m_ticketId, statusId);
    if (!self || seq != m_seq) co_return;
    if (!res.isSuccess()) {
        toast(res.message(u"Failed to update status"_s), u"error"_s);
        co_return;
    }
    const Ticket answer = Ticket::fromJson(res.data().toObject());
    m_statusId = statusId;
    QString name = res.data().toObject().value(u"ticket_status_name").toString();
    // The name in the answer wins. Without one it is looked up by id in the loaded statuses, and
    // stays empty if the id is not among them.
    if (name.isEmpty())
        for (const TicketStatus &s : m_statuses)
            if (s.id == statusId) name = s.name;
    m_ticket.ticketStatusName = name;
    // The SLA values are taken over as the answer has them, empty ones included, so those of the
    // former status do not remain.
    m_ticket.slaPolicyName = answer.slaPolicyName;
    m_ticket.slaResponse = answer.slaResponse;
    m_ticket.slaResolution = answer.slaResolution;
    Q_EMIT ticketChanged();
    Q_EMIT statusChanged();
    Q_EMIT ticketUpdated(m_ticketId);
    raiseChatRefresh();
    loadHistory(seq);
}

// --- self-assign ---------------------------------------------------------------

QString TicketDetailViewModel::selfAssignText() const
{
    const QString status = selfAssignStatus();
    if (status.isEmpty()) return u"This ticket is currently unassigned. Do you want to take ownership?"_s;
    // The text stops where the status name belongs; the name itself is not part of it.
    return u"This ticket is currently unassigned. Do you want to take ownership and set it to "_s;
}

void TicketDetailViewModel::dismissSelfAssign()
{
    // While the request runs its outcome decides about the prompt: success removes it, failure
    // keeps it.
    if (m_assigning) return;
    m_selfAssignPrompt = false;
    Q_EMIT selfAssignChanged();
}

void TicketDetailViewModel::acceptSelfAssign()
{
    if (!m_assigning) selfAssign();
}

// Assigns first, then reads the ticket, then moves it to the status named in the settings, if
// there is one. A failure of that last step is only logged, because the assignment itself has gone
// through by then.
QCoro::Task<> TicketDetailViewModel::selfAssign()
{
    QPointer<TicketDetailViewModel> self(this);
    const quint64 seq = m_seq;
    m_assigning = true;
    Q_EMIT selfAssignChanged();
    const ApiResponse res = co_await TicketApi(*m_deps.api).assignSelf(m_nickname, m_ticketId);
    if (!self) co_return;
    // Cleared before the ticket is compared. Otherwise a change of ticket during the request would
    // leave the flag set, and accept and dismiss would be ignored from then on.
    m_assigning = false;
    if (seq != m_seq) co_return;
    if (!res.isSuccess()) {
        // The prompt stays so that the agent sees nothing was taken.
        toast(res.message(u"Failed to assign ticket"_s), u"error"_s);
        Q_EMIT selfAssignChanged();
        co_return;
    }
    m_selfAssignPrompt = false;
    Q_EMIT selfAssignChanged();
    // Awaited so that m_statusId is up to date for the comparison below. If the server has already
    // moved the ticket to the configured status, the second request is skipped.
    co_await takeAssignment(seq);
    // takeAssignment() also returns normally when it gave up, so the same check is needed again
    // here.
    if (!self || seq != m_seq) co_return;
    const QString assignStatus = m_settings.assignStatusId;
    if (!assignStatus.isEmpty() && assignStatus != m_statusId) {
        const ApiResponse moved = co_await TicketApi(*m_deps.api).updateStatus(m_nickname, m_ticketId, assignStatus);
        if (!self || seq != m_seq) co_return;
        if (moved.isSuccess()) {
            m_statusId = assignStatus;
            QString name = moved.data().toObject().value(u"ticket_status_name").toString();
            if (name.isEmpty()) name = Detail::statusLabel(m_statuses, assignStatus, m_ticket.ticketStatusName);
            m_ticket.ticketStatusName = name;
            Q_EMIT ticketChanged();
            Q_EMIT statusChanged();
            loadHistory(seq);
        } else {
            qCWarning(lcTickets) << "[tickets] assign status failed:" << moved.errorText();
        }
    }
    Q_EMIT ticketUpdated(m_ticketId);
    raiseChatRefresh();
    m_people->load();
}

// Takes status, assignee, SLA and status id from a fresh read.
QCoro::Task<> TicketDetailViewModel::takeAssignment(quint64 seq)
{
    QPointer<TicketDetailViewModel> self(this);
    const ApiResponse res = co_await TicketApi(*m_deps.api).get(m_nickname, m_ticketId);
    if (!self || seq != m_seq) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "Ticket refresh failed:" << res.errorText();
        co_return;
    }
    const Ticket fresh = Ticket::fromJson(res.data().toObject());
    // Status name and id keep their old values when the answer lacks them, while assignee and SLA
    // are taken even if empty, which lets them be cleared.
    if (!fresh.ticketStatusName.isEmpty()) m_ticket.ticketStatusName = fresh.ticketStatusName;
    m_ticket.assignedAgentId = fresh.assignedAgentId;
    m_ticket.assignedAgentName = fresh.assignedAgentName;
    m_ticket.slaPolicyName = fresh.slaPolicyName;
    m_ticket.slaResponse = fresh.slaResponse;
    m_ticket.slaResolution = fresh.slaResolution;
    if (!fresh.ticketStatusId.isEmpty()) m_statusId = fresh.ticketStatusId;
    Q_EMIT ticketChanged();
    Q_EMIT statusChanged();
    loadHistory(seq);
}

// --- forward -------------------------------------------------------------------

void TicketDetailViewModel::loadAgents(const QString &search)
{
    loadAgentsTask(search);
}

QCoro::Task<> TicketDetailViewModel::loadAgentsTask(QString search)
{
    QPointer<TicketDetailViewModel> self(this);
    // Searches have a counter of their own: when "a" is followed by "an", a late answer to "a" is
    // dropped, although the ticket has not changed.
    const quint64 seq = ++m_agentSeq;
    m_agentsLoading = true;
    Q_EMIT agentsChanged();
    const ApiResponse res
        = co_await AssignableAgentApi(*m_deps.api).listAssignableAgents(m_nickname, 1, 50, search);
    if (!self || seq != m_agentSeq) co_return;
    m_agentsLoading = false;
    // After a failed search the former list stays in place.
    if (res.isSuccess()) m_agents = AssignableAgent::listFromData(res.data());
    else qCWarning(lcTickets) << "[tickets] assignable agents failed:" << res.errorText();
    Q_EMIT agentsChanged();
}

QVariantList TicketDetailViewModel::agentList() const
{
    QVariantList out;
    for (const AssignableAgent &a : m_agents) {
        const QString name = a.userName.isEmpty() ? a.name : a.userName;
        out.append(QVariantMap { { u"id"_s, a.id }, { u"name"_s, name }, { u"email"_s, a.email },
            { u"initial"_s, initialOf(name) },
            { u"assigned"_s, m_ticket.isAssigned() && a.isAssignedTo(m_ticket.assignedAgentId) } });
    }
    return out;
}

void TicketDetailViewModel::forward(const QString &agentId)
{
    if (!agentId.isEmpty()) forwardTask(agentId);
}

QCoro::Task<> TicketDetailViewModel::forwardTask(QString agentId)
{
    QPointer<TicketDetailViewModel> self(this);
    const quint64 seq = m_seq;
    // Looked up before the request, since a search made in the meantime can replace m_agents.
    QString chosenName;
    for (const AssignableAgent &a : m_agents)
        if (a.id == agentId) chosenName = a.userName.isEmpty() ? a.name : a.userName;
    const ApiResponse res = co_await TicketApi(*m_deps.api).assign(m_nickname, m_ticketId, agentId);
    if (!self || seq != m_seq) co_return;
    if (!res.isSuccess()) {
        toast(res.message(u"Failed to assign agent"_s), u"error"_s);
        co_return;
    }
    // Shown at once from what is known here; the read in takeAssignment() then puts the server's
    // values in its place. If that read fails, these remain.
    m_ticket.assignedAgentId = agentId;
    if (!chosenName.isEmpty()) m_ticket.assignedAgentName = chosenName;
    Q_EMIT ticketChanged();
    Q_EMIT ticketUpdated(m_ticketId);
    co_await takeAssignment(seq);
    if (!self || seq != m_seq) co_return;
    raiseChatRefresh();
    m_people->load();
}

// --- edit ----------------------------------------------------------------------

Detail::EditForm TicketDetailViewModel::currentForm() const
{
    Detail::EditForm f;
    f.title = m_ticket.title;
    f.description = m_ticket.description;
    // A negative priority has no label in ticketMap(), and the form starts from 0 instead. The
    // same form is the basis handed to editBody(), so a priority of -1 left untouched is 0 on both
    // sides.
    f.priority = m_ticket.priority < 0 ? 0 : m_ticket.priority;
    f.statusId = m_statusId;
    f.assigneeId = m_ticket.assignedAgentId;
    f.customerId = m_ticket.customerId;
    f.contactId = m_ticket.contactId;
    return f;
}

QVariantMap TicketDetailViewModel::editInitial() const
{
    const Detail::EditForm f = currentForm();
    return { { u"title"_s, f.title }, { u"description"_s, f.description }, { u"priority"_s, f.priority },
        { u"statusId"_s, f.statusId }, { u"assigneeId"_s, f.assigneeId },
        { u"assigneeName"_s, m_ticket.assignedAgentName }, { u"customerId"_s, f.customerId },
        { u"customerName"_s, m_ticket.customerLabel() }, { u"contactId"_s, f.contactId },
        { u"contactName"_s, m_ticket.contactName }, { u"number"_s, u"#"_s + m_ticket.ticketNumber } };
}

void TicketDetailViewModel::openEdit()
{
    // Until the ticket has loaded, the form would start from the emptied one and could offer blank
    // values for saving.
    if (!m_loaded) return;
    m_editOpen = true;
    m_editError.clear();
    // Field values typed in an earlier opening and not saved must not come back.
    m_fieldValues.clear();
    m_fieldDefinitions.clear();
    Q_EMIT editChanged();
    Q_EMIT editFieldsChanged();
    loadAgents(QString());
    loadEditFields(m_seq);
}

void TicketDetailViewModel::closeEdit()
{
    // A save under way closes the form itself or keeps it open with an error.
    if (m_editSaving) return;
    m_editOpen = false;
    Q_EMIT editChanged();
}

QCoro::Task<> TicketDetailViewModel::loadEditFields(quint64 seq)
{
    QPointer<TicketDetailViewModel> self(this);
    // Without a function for the definitions the form simply has no custom fields.
    if (!m_deps.fields.activeDefinitions) co_return;
    m_editFieldsLoading = true;
    Q_EMIT editFieldsChanged();
    const QVariantList defs = co_await m_deps.fields.activeDefinitions(m_nickname);
    if (!self || seq != m_seq) co_return;
    QList<CustomFieldValueEntry> values;
    if (m_deps.fields.values) {
        values = co_await m_deps.fields.values(m_nickname, m_ticketId);
        if (!self || seq != m_seq) co_return;
    }
    // Stored only after both awaits, so the form does not show the fields first without their
    // values.
    m_fieldDefinitions = defs;
    for (const CustomFieldValueEntry &e : values) m_fieldValues.insert(e.fieldDefinitionId, e.value);
    m_editFieldsLoading = false;
    Q_EMIT editFieldsChanged();
}

QVariantList TicketDetailViewModel::editFields() const
{
    QVariantList out;
    for (const QVariant &d : m_fieldDefinitions) {
        QVariantMap m = d.toMap();
        // A definition with no stored value still gets the key, with an empty string.
        m.insert(u"value"_s, m_fieldValues.value(m.value(u"id"_s).toString()));
        out.append(m);
    }
    return out;
}

void TicketDetailViewModel::setEditFieldValue(const QString &definitionId, const QString &value)
{
    // No signal on purpose: editFieldsChanged would make QML read the whole list again while the
    // user is typing in one of its inputs.
    m_fieldValues.insert(definitionId, value);
}

void TicketDetailViewModel::saveEdit(const QVariantMap &form)
{
    if (m_editSaving) return;
    Detail::EditForm f;
    f.title = form.value(u"title"_s).toString();
    f.description = form.value(u"description"_s).toString();
    f.priority = form.value(u"priority"_s).toInt();
    f.statusId = form.value(u"statusId"_s).toString();
    f.assigneeId = form.value(u"assigneeId"_s).toString();
    f.customerId = form.value(u"customerId"_s).toString();
    f.contactId = form.value(u"contactId"_s).toString();
    saveEditTask(f);
}

QCoro::Task<> TicketDetailViewModel::saveEditTask(Detail::EditForm form)
{
    QPointer<TicketDetailViewModel> self(this);
    const quint64 seq = m_seq;
    QList<Detail::EditField> fields;
    QList<CustomFieldValueEntry> entries;
    // Builds two lists from the same definitions: one with label and required flag for the check,
    // one with the bare values for saving. A field without a value is empty in both.
    for (const QVariant &d : m_fieldDefinitions) {
        const QVariantMap m = d.toMap();
        const QString id = m.value(u"id"_s).toString();
        fields.append({ id, m.value(u"label"_s).toString(), m.value(u"isRequired"_s).toBool(),
            m_fieldValues.value(id) });
        entries.append(CustomFieldValueEntry(id, m_fieldValues.value(id)));
    }
    // Checked before anything is sent, so a problem in a custom field also stops the ticket itself
    // from being saved.
    m_editError = Detail::editProblem(form, fields);
    if (!m_editError.isEmpty()) {
        Q_EMIT editChanged();
        co_return;
    }
    m_editSaving = true;
    Q_EMIT editChanged();
    // The body is worked out from the values held now and those in the form, together with the two
    // locks.
    const QJsonObject body = Detail::editBody(currentForm(), form, openStatusId(), openLocked(), bugLocked());
    const ApiResponse res = co_await TicketApi(*m_deps.api).update(m_nickname, m_ticketId, body);
    if (!self) co_return;
    if (seq != m_seq) {
        // The flag belongs to the panel, not to one ticket. Left set, it would block saveEdit(),
        // closeEdit() and the refresh on hub messages for the next ticket.
        m_editSaving = false;
        co_return;
    }
    if (res.isAborted() || (!res.isOk() && res.isNetworkError())) {
        m_editSaving = false;
        m_editError = u"Something went wrong. Please try again."_s;
        Q_EMIT editChanged();
        co_return;
    }
    if (!res.isSuccess()) {
        m_editSaving = false;
        m_editError = res.message(u"Failed to update ticket."_s);
        Q_EMIT editChanged();
        co_return;
    }
    // The fields go in a second request after the ticket has been accepted. If it fails, the
    // ticket changes remain on the server while the form stays open with an error.
    if (!entries.isEmpty() && m_deps.fields.saveValues) {
        const ApiResponse saved = co_await m_deps.fields.saveValues(m_nickname, m_ticketId, entries);
        if (!self) co_return;
        if (!saved.isSuccess()) {
            m_editSaving = false;
            m_editError = saved.message(u"Ticket saved, but the custom fields could not be."_s);
            Q_EMIT editChanged();
            co_return;
        }
    }
    m_editSaving = false;
    m_editOpen = false;
    Q_EMIT editChanged();
    Q_EMIT ticketUpdated(m_ticketId);
    // The saved values are not written into m_ticket here; this read brings them in, along with
    // participants, history and links.
    refreshTask();
    raiseChatRefresh();
}

// --- copy, back, progress -------------------------------------------------------

void TicketDetailViewModel::copyDetails()
{
    const QString text = Detail::copyText(m_ticket, localTime(m_ticket.createdAt, QLocale().dateTimeFormat(QLocale::ShortFormat)));
    // A copy function among the dependencies takes the place of the system clipboard. The
    // clipboard needs a running GUI application, hence the test of qGuiApp. With neither, the
    // method returns before anything is marked as copied.
    if (m_deps.copy) m_deps.copy(text);
    else if (qGuiApp && QGuiApplication::clipboard()) QGuiApplication::clipboard()->setText(text);
    else {
        qCWarning(lcTickets) << "[tickets] no clipboard to copy to";
        return;
    }
    m_copied = true;
    Q_EMIT copiedChanged();
    if (!m_deps.scheduler) return;
    // A second copy starts the period anew; the first timer would otherwise clear the mark too
    // early.
    m_deps.scheduler->cancel(m_copiedTimer);
    QPointer<TicketDetailViewModel> self(this);
    m_copiedTimer = m_deps.scheduler->schedule(CopiedMs, [self] {
        if (!self) return;
        self->m_copied = false;
        // The timer has fired, so its id must not be cancelled later by the destructor or the next
        // copy.
        self->m_copiedTimer = 0;
        Q_EMIT self->copiedChanged();
    });
}

void TicketDetailViewModel::goBack(const QString &from)
{
    if (m_deps.router) m_deps.router->navigate(Detail::backTarget(from, m_nickname));
}

void TicketDetailViewModel::setProgressOpen(bool open)
{
    if (open == m_progressOpen) return;
    m_progressOpen = open;
    // Written as "1" or "0", the form that start() reads back.
    if (m_deps.persisted) m_deps.persisted->setValue(QString::fromLatin1(ProgressKey), open ? u"1"_s : u"0"_s);
    Q_EMIT progressOpenChanged();
}

void TicketDetailViewModel::setDescriptionExpanded(bool expanded)
{
    if (expanded == m_descriptionExpanded) return;
    m_descriptionExpanded = expanded;
    Q_EMIT ticketChanged();
}

// --- views of the state ----------------------------------------------------------

QVariantMap TicketDetailViewModel::ticketMap() const
{
    const Ticket &t = m_ticket;
    QVariantList chips;
    for (const TicketFieldValue &v : t.fieldChips())
        chips.append(QVariantMap { { u"label"_s, v.fieldLabel }, { u"value"_s, v.displayValue },
            { u"color"_s, v.displayColor } });
    QString customer;
    // customerLabel() is asked only if there is a name or a code, so a ticket without either gives
    // an empty string.
    if (!t.customerName.isEmpty() || !t.code.isEmpty()) customer = t.customerLabel();
    return { { u"id"_s, t.id }, { u"number"_s, t.ticketNumber.isEmpty() ? QString() : u"#"_s + t.ticketNumber },
        { u"title"_s, t.title }, { u"status"_s, t.ticketStatusName }, { u"description"_s, t.description },
        { u"customer"_s, customer }, { u"contact"_s, t.contactName },
        { u"assignee"_s, t.assignedAgentName }, { u"assigned"_s, t.isAssigned() },
        { u"priority"_s, t.priority },
        { u"priorityLabel"_s, t.priority < 0 ? QString() : TicketPriority::label(t.priority) },
        { u"slaPolicy"_s, t.slaPolicyName }, { u"fields"_s, chips } };
}

QVariantList TicketDetailViewModel::statusList() const
{
    QVariantList out;
    // Only the row with this id can be marked as locked. The bug lock is not part of the rows;
    // chooseStatus() checks it.
    const QString openId = openStatusId();
    const bool locked = openLocked();
    for (const TicketStatus &s : m_statuses)
        out.append(QVariantMap { { u"id"_s, s.id }, { u"name"_s, s.name },
            { u"tone"_s, Detail::statusTone(s.name) }, { u"current"_s, s.id == m_statusId },
            { u"locked"_s, locked && s.id == openId } });
    return out;
}

QString TicketDetailViewModel::statusLabel() const
{
    return Detail::statusLabel(m_statuses, m_statusId, m_ticket.ticketStatusName);
}

QVariantList TicketDetailViewModel::slaLines() const
{
    QVariantList out;
    // A line for which slaLine() returns nothing is left out, so the result has between zero and
    // two rows, with the response before the resolution.
    for (const auto &line : { Detail::slaLine(u"Resp SLA"_s, m_ticket.slaResponse),
             Detail::slaLine(u"Resolution SLA"_s, m_ticket.slaResolution) })
        if (line)
            out.append(QVariantMap { { u"label"_s, line->label }, { u"value"_s, line->value },
                { u"tone"_s, line->tone } });
    return out;
}

QVariantList TicketDetailViewModel::timelineList() const
{
    QVariantList out;
    const QList<Detail::TimelineStep> steps = Detail::timeline(m_history, m_ticket);
    // Counted by index to mark the first step: of three steps, the one at 0 has "first" set and
    // the other two do not.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Detail::TimelineStep &s = steps.at(i);
        out.append(QVariantMap { { u"name"_s, s.name }, { u"time"_s, localTime(s.changedAt, u"MMM d, hh:mm"_s) },
            { u"by"_s, s.by }, { u"current"_s, s.current }, { u"first"_s, i == 0 } });
    }
    return out;
}

void TicketDetailViewModel::openHandoff()
{
    // A ticket that has not loaded would prefill the dialog with blanks, and one that is already
    // in a project is not passed on again.
    if (!m_loaded || inProject()) return;
    m_handoff->openFor(m_nickname, m_ticket);
}

void TicketDetailViewModel::raiseChatRefresh()
{
    // The number itself means nothing; it only has to differ from the last one for a binding on it
    // to react.
    ++m_chatRefresh;
    Q_EMIT chatRefreshChanged();
}

void TicketDetailViewModel::toast(const QString &title, const QString &kind)
{
    if (m_deps.toasts) m_deps.toasts->show(title, kind);
}

QVariantList TicketDetailViewModel::participantList() const
{
    return m_people->participantList();
}

QList<TicketLink> TicketDetailViewModel::links() const
{
    return m_work->links();
}
