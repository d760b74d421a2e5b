// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/agents/AgentsViewModel.h"

#include "core/Router.h"
#include "shell/layout/ToastService.h"
#include "team/TeamLogging.h"
#include "team/api/AgentApis.h"
#include "team/api/RolesApi.h"
#include "team/records/AgentRecords.h"
#include "team/records/TeamRecords.h"
#include "team/roles/RolesListViewModel.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the agents page: a paged list of agents, the choice of roles, and one dialog shared by
// inviting and editing. AgentListModel fetches pages and turns each JSON item into a row;
// AgentsViewModel reads those rows back to fill the dialog or to find the agent to remove.
// m_editId decides what the dialog does: empty means saveTask() creates an agent, otherwise it
// updates that one. A successful save closes the dialog and reloads the list. The coroutines can
// outlive the view model, so they check a QPointer after waiting before they touch members.
PagedListModel::Options listOptions(const AgentsViewModel::Deps &deps)
{
    PagedListModel::Options o(*deps.router);
    o.scheduler = deps.scheduler;
    o.confirm = deps.confirm;
    o.toasts = deps.toasts;
    o.pageSize = 10;
    o.searchDelayMs = AgentsViewModel::SearchDelayMs;
    o.failureText = u"Failed"_s;
    return o;
}

} // namespace

AgentListModel::AgentListModel(ApiClient &api, Options options, QObject *parent)
    : PagedListModel(std::move(options), parent)
    , m_agents(std::make_unique<AgentsApi>(api))
{ }

AgentListModel::~AgentListModel() = default;

QCoro::Task<ApiResponse> AgentListModel::fetch(PageRequest r)
{
    return m_agents->list(nickname(), r.page, r.limit, r.query, {}, r.abort);
}

QCoro::Task<ApiResponse> AgentListModel::removeAgent(QString agentId)
{
    return m_agents->remove(nickname(), agentId);
}

QStringList AgentListModel::roleKeys() const
{
    // These names must match the keys filled in by readRow(); openEdit() and removeTask() also
    // look values up by them.
    return { u"agentId"_s, u"email"_s, u"initial"_s, u"tint"_s, u"roleId"_s, u"roleText"_s,
        u"participantType"_s, u"typeText"_s };
}

QVariantMap AgentListModel::readRow(const QJsonObject &item) const
{
    const Agent a = Agent::fromJson(item);
    return { { u"agentId"_s, a.id }, { u"email"_s, a.email },
        { u"initial"_s, RoleListModel::initialOf(a.email) },
        { u"tint"_s, RoleListModel::tintFor(a.email) }, { u"roleId"_s, a.roleId },
        { u"roleText"_s, a.roleName.isEmpty() ? u"No role"_s : a.roleName },
        { u"participantType"_s, a.participantType },
        { u"typeText"_s, Agent::typeLabel(a.participantType) } };
}

AgentsViewModel::AgentsViewModel(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_list(*m_deps.api, listOptions(m_deps), this)
{
    connect(&m_list, &PagedListModel::pagingChanged, this, &AgentsViewModel::totalChanged);
}

AgentsViewModel::~AgentsViewModel() = default;

QString AgentsViewModel::totalText() const
{
    return QString::number(m_list.total()) + u" total"_s;
}

QString AgentsViewModel::dialogTitle() const
{
    return editing() ? u"Edit Agent"_s : u"Invite Agent"_s;
}

QString AgentsViewModel::dialogDescription() const
{
    return editing() ? u"Update agent role or email."_s : u"Send an invite to a new agent."_s;
}

QString AgentsViewModel::saveText() const
{
    if (m_saving) return u"Saving..."_s;
    return editing() ? u"Save Changes"_s : u"Send Invite"_s;
}

void AgentsViewModel::setEmail(const QString &email)
{
    if (email == m_email) return;
    m_email = email;
    Q_EMIT dialogChanged();
}

void AgentsViewModel::setRoleId(const QString &roleId)
{
    if (roleId == m_roleId) return;
    m_roleId = roleId;
    Q_EMIT dialogChanged();
}

void AgentsViewModel::setParticipantType(const QString &type)
{
    if (type == m_participantType) return;
    m_participantType = type;
    Q_EMIT dialogChanged();
}

QCoro::Task<> AgentsViewModel::start()
{
    QPointer<AgentsViewModel> self(this);
    // Not awaited, so the list and the roles load side by side and neither holds up the other.
    m_list.reload();
    co_await loadRoles();
    if (!self) co_return;
}

QCoro::Task<> AgentsViewModel::loadRoles()
{
    QPointer<AgentsViewModel> self(this);
    // Asks for page 1 with a limit of 100. The temporary RolesApi lives until the full expression
    // ends, which includes the wait.
    const ApiResponse res = co_await RolesApi(*m_deps.api).list(m_list.nickname(), 1, 100);
    if (!self) co_return;
    if (!res.isSuccess()) {
        // A failure is only logged; m_roles keeps what it held before.
        qCWarning(lcTeam) << "[agents] roles load failed:" << res.message(u"Failed"_s);
        co_return;
    }
    QVariantList roles;
    for (const QJsonValue &v : res.items()) {
        const Role r = Role::fromJson(v.toObject());
        // A role without an id is left out because an empty m_roleId stands for "no role" in
        // saveTask().
        if (!r.id.isEmpty()) roles.append(QVariantMap { { u"id"_s, r.id }, { u"name"_s, r.name } });
    }
    m_roles = roles;
    Q_EMIT rolesChanged();
}

void AgentsViewModel::openInvite()
{
    // The empty id is what makes saveTask() create rather than update.
    m_editId.clear();
    m_email.clear();
    m_roleId.clear();
    m_participantType = u"2"_s;
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void AgentsViewModel::openEdit(int row)
{
    const QVariantMap r = m_list.get(row);
    if (r.isEmpty()) return;
    m_editId = r.value(u"agentId"_s).toString();
    m_email = r.value(u"email"_s).toString();
    m_roleId = r.value(u"roleId"_s).toString();
    // Kept as text, the same form openInvite() and setParticipantType() use; saveTask() converts
    // it back to a number.
    m_participantType = QString::number(r.value(u"participantType"_s).toInt());
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void AgentsViewModel::closeDialog()
{
    if (!m_dialogOpen) return;
    // The fields are left as they are, since openInvite() and openEdit() both set them anew.
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
}

void AgentsViewModel::learnMore()
{
    m_deps.router->navigate(u"/docs"_s);
}

QCoro::Task<bool> AgentsViewModel::saveTask()
{
    QPointer<AgentsViewModel> self(this);
    // Nothing suspends between this check and setting m_saving below, so a second click cannot
    // start a second request.
    if (m_saving) co_return false;
    // The body is complete before the first wait, so edits made during the request do not change
    // it. An empty role is sent as null rather than "", and a type other than Watcher is sent as
    // 2.
    QJsonObject body { { u"email"_s, m_email },
        { u"role_id"_s, m_roleId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(m_roleId) },
        { u"participant_type"_s, m_participantType.toInt() == Agent::Watcher ? 1 : 2 } };
    // Copied because the dialog may be opened for another agent while the request is running.
    const QString editId = m_editId;
    if (!editId.isEmpty()) body.insert(u"status"_s, 0);
    m_saving = true;
    Q_EMIT dialogChanged();
    // A local of the coroutine, so it stays alive across the waits below.
    AgentsApi agents(*m_deps.api);
    ApiResponse res;
    if (editId.isEmpty())
        res = co_await agents.create(m_list.nickname(), body);
    else
        res = co_await agents.update(m_list.nickname(), editId, body);
    if (!self) co_return false;
    m_saving = false;
    // On failure the dialog stays open with its entries, ready for another attempt.
    if (!res.isOk()) {
        Q_EMIT dialogChanged();
        // No answer at all (the request itself failed) is not the service's refusal.
        const QString text = res.isNetworkError() ? u"Something went wrong"_s
                                                  : res.message(u"Operation failed"_s);
        if (m_deps.toasts) m_deps.toasts->show(text, u"error"_s);
        co_return false;
    }
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
    m_list.reload();
    co_return true;
}

QCoro::Task<bool> AgentsViewModel::removeTask(int row)
{
    // With no check set, removal goes straight on.
    if (m_deps.hasSession && !m_deps.hasSession()) {
        if (m_deps.toasts) m_deps.toasts->show(u"Session expired. Please login again."_s, u"error"_s);
        co_return false;
    }
    // The id is taken before the confirmation, as the row number may point to another agent once
    // the list has changed. An unknown row gives an empty id and ends here.
    const QString id = m_list.get(row).value(u"agentId"_s).toString();
    if (id.isEmpty()) co_return false;
    PagedListModel::Removal removal;
    removal.confirm.message = u"Are you sure you want to delete this agent?"_s;
    removal.confirm.confirmText = u"Delete"_s;
    removal.confirm.destructive = true;
    removal.failureText = u"Delete failed"_s;
    QPointer<AgentListModel> list(&m_list);
    removal.send = [list, id]() -> QCoro::Task<ApiResponse> {
        // The list may be gone by the time the request is due; the removal then counts as aborted
        // and nothing is sent.
        if (!list) co_return ApiResponse::abortedResponse();
        co_return co_await list->removeAgent(id);
    };
    co_return co_await m_list.remove(std::move(removal));
}
