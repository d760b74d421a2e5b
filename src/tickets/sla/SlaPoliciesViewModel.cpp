// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/sla/SlaPoliciesViewModel.h"

#include "service/ApiClient.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/sla/SlaRules.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Roles start one past Qt::UserRole, where Qt leaves numbers free for models. A new role needs an
// entry here, a case in data() and a name in roleNames().
enum Roles { IdRole = Qt::UserRole + 1, NameRole, PriorityTextRole, PriorityColorRole,
    ResponseRole, ResolutionRole };

// Reads an integer sent either as a number or as text: 30 and "30" both give 30. A fractional
// number is cut towards zero (1.9 gives 1), while the text "1.9" fails toInt() and gives nullopt,
// as do a missing key, null and a bool.
std::optional<int> intField(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble()) return int(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// A numeric id becomes its decimal text, so 12 and "12" read the same. A missing or null id gives
// an empty string, which openEditTask() and removeTask() take as nothing to act on.
QString idOf(const QJsonObject &o)
{
    const QJsonValue v = o.value("id"_L1);
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

} // namespace

int SlaPolicyListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SlaPolicyListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, one from another model and one past the end, so that the at()
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const QJsonObject &p = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return idOf(p);
    case NameRole:
        return p.value("name"_L1).toString();
    case PriorityTextRole:
        return SlaRules::priorityText(intField(p, "priority"_L1));
    case PriorityColorRole:
        return SlaRules::priorityColor(intField(p, "priority"_L1));
    case ResponseRole:
        return SlaRules::timeText(intField(p, "response_time"_L1));
    case ResolutionRole:
        return SlaRules::timeText(intField(p, "resolution_time"_L1));
    }
    return {};
}

QHash<int, QByteArray> SlaPolicyListModel::roleNames() const
{
    return { { IdRole, "policyId" }, { NameRole, "name" }, { PriorityTextRole, "priorityText" },
        { PriorityColorRole, "priorityColor" }, { ResponseRole, "responseText" },
        { ResolutionRole, "resolutionText" } };
}

// Replaces the rows inside a model reset, so views drop their old indexes. The filter is trimmed
// first: " gold " keeps "Gold Plus", and a blank filter keeps every policy. Row numbers therefore
// count the filtered rows, not the full list.
void SlaPolicyListModel::setPolicies(QList<QJsonObject> policies, const QString &filter)
{
    beginResetModel();
    m_rows.clear();
    const QString f = filter.trimmed();
    for (const QJsonObject &p : policies) {
        if (f.isEmpty() || p.value("name"_L1).toString().contains(f, Qt::CaseInsensitive))
            m_rows.append(p);
    }
    endResetModel();
}

// Translates a view's row to a policy id; a row outside the list gives an empty string rather than
// failing in at().
QString SlaPolicyListModel::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? idOf(m_rows.at(row)) : QString();
}

SlaPoliciesViewModel::SlaPoliciesViewModel(ApiClient &api, ConfirmDialogService &confirm,
    ToastService &toasts, QString nickname, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_confirm(confirm)
    , m_toasts(toasts)
    , m_nickname(std::move(nickname))
{ }

// Aborts the token that load() passes on. The other requests take no token, so their coroutines
// rely on the QPointer check after each wait.
SlaPoliciesViewModel::~SlaPoliciesViewModel()
{
    m_abort.abort();
}

QString SlaPoliciesViewModel::totalText() const
{
    // Counts the full list, so a search does not change the total.
    return u"Total: "_s + QString::number(m_all.size());
}

// Filters the policies already held, without a request. The text is stored as typed, since
// setPolicies() does the trimming.
void SlaPoliciesViewModel::setSearch(const QString &search)
{
    if (search == m_search) return;
    m_search = search;
    m_rows.setPolicies(m_all, m_search);
    Q_EMIT listChanged();
}

QString SlaPoliciesViewModel::dialogTitle() const
{
    return editing() ? u"Edit SLA Policy"_s : u"Create SLA Policy"_s;
}

QString SlaPoliciesViewModel::saveText() const
{
    return editing() ? u"Update"_s : u"Save"_s;
}

void SlaPoliciesViewModel::toast(const QString &text, const QString &kind)
{
    m_toasts.show(text, kind);
}

// Fetches the list and publishes it. Overlapping calls are allowed, but only the newest one may
// change state once its answer arrives.
QCoro::Task<> SlaPoliciesViewModel::load()
{
    QPointer<SlaPoliciesViewModel> self(this);
    const quint64 seq = ++m_seq;
    m_loading = true;
    m_loadError.clear();
    Q_EMIT listChanged();
    const ApiResponse res = co_await SlaPolicyApi(m_api).list(m_nickname, m_abort.renew());
    // self is tested first because reading m_seq needs a living object. If a second load starts
    // during the first, m_seq is 2 and the first returns with seq 1, leaving m_loading to the
    // second.
    if (!self || seq != m_seq) co_return;
    m_loading = false;
    // An abort is not shown as an error; the earlier list stays.
    if (res.isAborted()) {
        Q_EMIT listChanged();
        co_return;
    }
    // A failure leaves m_all and the rows of the last good load in place and only sets the error
    // text.
    if (!res.isSuccess()) {
        m_loadError = res.isNetworkError() ? u"An error occurred"_s
                                           : res.message(u"Failed to load policies"_s);
        Q_EMIT listChanged();
        co_return;
    }
    m_all.clear();
    for (const QJsonValue &v : res.items())
        if (v.isObject()) m_all.append(v.toObject());
    m_loaded = true;
    // Applies the current search, which may have changed while the request was running.
    m_rows.setPolicies(m_all, m_search);
    Q_EMIT listChanged();
}

void SlaPoliciesViewModel::openCreate()
{
    // The units and the warning keep what they last held.
    m_editId.clear();
    m_name.clear();
    m_priority.clear();
    m_responseValue.clear();
    m_resolutionValue.clear();
    m_businessHoursOnly = false;
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

// Fetches the policy anew instead of using the list row. The form is untouched until the answer
// succeeds, and a failure is only logged, so no dialog opens then.
QCoro::Task<bool> SlaPoliciesViewModel::openEditTask(int row)
{
    QPointer<SlaPoliciesViewModel> self(this);
    // The id is taken before waiting, since a reload or search can change which policy sits at
    // this row.
    const QString id = m_rows.idAt(row);
    if (id.isEmpty()) co_return false;
    const ApiResponse res = co_await SlaPolicyApi(m_api).get(m_nickname, id);
    if (!self) co_return false;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "Edit error:" << res.message(u"Failed to load"_s);
        co_return false;
    }
    const QJsonValue data = res.data();
    // Accepts the policy under the envelope's data or as the whole body.
    const QJsonObject p = data.isObject() ? data.toObject() : res.json().toObject();
    m_editId = id;
    m_name = p.value("name"_L1).toString();
    const auto priority = intField(p, "priority"_L1);
    // A missing or unreadable priority shows as empty, not as "0", so saveTask() asks for a
    // choice.
    m_priority = priority ? QString::number(*priority) : QString();
    m_businessHoursOnly = p.value("only_in_business_hours"_L1).toBool(false);
    const int warn = intField(p, "warn_before_minutes"_L1).value_or(0);
    // A missing, unreadable or zero lead time shows as 60.
    m_warnBefore = QString::number(warn == 0 ? 60 : warn);
    const SlaRules::DialogTime response
        = SlaRules::dialogTime(intField(p, "response_time"_L1).value_or(0));
    const SlaRules::DialogTime resolution
        = SlaRules::dialogTime(intField(p, "resolution_time"_L1).value_or(0));
    m_responseValue = response.value;
    m_responseUnit = response.unit;
    m_resolutionValue = resolution.value;
    m_resolutionUnit = resolution.unit;
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
    co_return true;
}

// Leaves m_editId and the form as they are; openCreate() or the next successful openEditTask()
// overwrites them.
void SlaPoliciesViewModel::closeDialog()
{
    if (!m_dialogOpen) return;
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
}

// Checks the form, then creates or updates. The checks run in order and stop at the first failure
// with one toast, before m_saving is set, so those early exits have nothing to undo.
QCoro::Task<bool> SlaPoliciesViewModel::saveTask()
{
    QPointer<SlaPoliciesViewModel> self(this);
    if (m_saving) co_return false;
    bool chosen = false;
    // The flag is needed because 0 is a valid priority: "0" gives 0 with chosen true, while ""
    // gives 0 with chosen false.
    const int priority = m_priority.toInt(&chosen);
    if (!chosen) {
        toast(u"Please select a priority"_s, u"warning"_s);
        co_return false;
    }
    // An empty or zero time would be stored as "no time at all": ask for one.
    const std::optional<int> response = SlaRules::toMinutes(m_responseValue, m_responseUnit);
    if (!response) {
        toast(u"First Response Time must be greater than 0"_s, u"warning"_s);
        co_return false;
    }
    const std::optional<int> resolution = SlaRules::toMinutes(m_resolutionValue, m_resolutionUnit);
    if (!resolution) {
        toast(u"Resolution Time must be greater than 0"_s, u"warning"_s);
        co_return false;
    }
    const std::optional<Organisation> organisation = m_api.organisation(m_nickname);
    if (!organisation || organisation->id.isEmpty()) {
        toast(ApiClient::organisationNotFound(), u"error"_s);
        co_return false;
    }
    const QJsonObject body { { u"name"_s, m_name },
        { u"only_in_business_hours"_s, m_businessHoursOnly }, { u"priority"_s, priority },
        { u"resolution_time"_s, *resolution }, { u"response_time"_s, *response },
        { u"warn_before_minutes"_s, SlaRules::warnMinutes(m_warnBefore) },
        { u"organization_id"_s, organisation->id } };
    // Kept in the coroutine's own frame, as openCreate() may clear m_editId while update() is
    // waiting.
    const QString editId = m_editId;
    // From here until the answer, another save returns at once.
    m_saving = true;
    Q_EMIT dialogChanged();
    SlaPolicyApi api(m_api);
    ApiResponse res;
    if (editId.isEmpty())
        res = co_await api.create(m_nickname, body);
    else
        res = co_await api.update(m_nickname, editId, body);
    if (!self) co_return false;
    // Reset before the result is examined, so a failed save can be tried again from the open
    // dialog.
    m_saving = false;
    if (!res.isSuccess()) {
        Q_EMIT dialogChanged();
        qCWarning(lcTickets) << "[sla] save failed:" << res.message(u"Save failed"_s);
        toast(res.message(u"Save failed"_s), u"error"_s);
        co_return false;
    }
    m_dialogOpen = false;
    m_editId.clear();
    Q_EMIT dialogChanged();
    // Not awaited: the reload runs on its own, and the save reports success without waiting for
    // the list.
    load();
    co_return true;
}

// Asks, deletes, then reloads. The id is read before the question, because the rows may be reset
// while the dialog is open and the same row could then hold another policy.
QCoro::Task<bool> SlaPoliciesViewModel::removeTask(int row)
{
    QPointer<SlaPoliciesViewModel> self(this);
    const QString id = m_rows.idAt(row);
    if (id.isEmpty()) co_return false;
    ConfirmDialogService::Options ask;
    ask.message = u"Are you sure you want to delete this SLA policy?"_s;
    ask.confirmText = u"Delete"_s;
    ask.destructive = true;
    const bool yes = co_await m_confirm.confirm(ask);
    // The screen may be gone by the time the user answers, so self is checked here and again after
    // the request.
    if (!self || !yes) co_return false;
    const ApiResponse res = co_await SlaPolicyApi(m_api).remove(m_nickname, id);
    if (!self) co_return false;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[sla] delete failed:" << res.message(u"Delete failed"_s);
        toast(res.message(u"Delete failed"_s), u"error"_s);
        co_return false;
    }
    // Awaited, unlike in saveTask(), so the task ends after the reload. The result is true even if
    // that reload fails, since the policy has been deleted.
    co_await load();
    co_return true;
}
