// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/statuses/TicketStatusViewModel.h"

#include "core/Router.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/records/TicketRecords.h"
#include "tickets/statuses/TicketStatusRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the ticket status screen: a paged list model, plus a view model that owns it and holds
// the dialog's state. Opening the dialog fills the fields, and an empty m_editId means create.
// saveTask() validates them, reads the organisation's statuses to look for an order clash, asks
// the user if there is one, then sends the request and reloads the list. The dialog properties
// share one signal, dialogChanged, so it must follow each change to them. Coroutines that touch
// members after a wait first check through a QPointer that the view model still exists.
constexpr int AllStatusesPageSize = 100;
// Bounds the loop in allStatuses() whatever page count the service reports: 50 pages of 100 make
// at most 5000 statuses.
constexpr int AllStatusesMaxPages = 50;

QString initialOf(const QString &name)
{
    return name.isEmpty() ? u"?"_s : name.left(1).toUpper();
}

} // namespace

TicketStatusListModel::TicketStatusListModel(ApiClient &api, Options options, QObject *parent)
    : PagedListModel(std::move(options), parent)
    , m_statuses(std::make_unique<TicketStatusApi>(api))
{ }

TicketStatusListModel::~TicketStatusListModel() = default;

QCoro::Task<ApiResponse> TicketStatusListModel::fetch(PageRequest r)
{
    // The search text is not sent: the service lists every status.
    const ApiResponse res = co_await m_statuses->list(nickname(), r.page, r.limit, r.abort);
    // A 404 is replaced by a successful empty page, so the list sees zero rows instead of a
    // failure and its error text.
    if (res.status() == 404)
        co_return ApiResponse::fromParts(200,
            R"({"success":true,"data":{"items":[],"pagination":{"page":1,"total":0,"totalPages":1}}})");
    co_return res;
}

QStringList TicketStatusListModel::roleKeys() const
{
    return { u"statusId"_s, u"name"_s, u"orderNumber"_s, u"statusName"_s, u"chipColor"_s,
        u"initial"_s };
}

QVariantMap TicketStatusListModel::readRow(const QJsonObject &item) const
{
    const TicketStatus s = TicketStatus::fromJson(item);
    QString label = s.statusName;
    // The service's own label wins; the local one for the category fills in when it is empty. The
    // chip colour is taken from the resulting label, so text and colour agree.
    if (label.isEmpty() && s.systemStatus) label = SystemStatusText::label(*s.systemStatus);
    return { { u"statusId"_s, s.id }, { u"name"_s, s.name }, { u"orderNumber"_s, s.orderNumber },
        { u"statusName"_s, label }, { u"chipColor"_s, TicketStatusRules::chipColor(label) },
        { u"initial"_s, initialOf(s.name) } };
}

namespace {
PagedListModel::Options statusListOptions(const TicketStatusViewModel::Deps &deps)
{
    // The router is dereferenced here, so it must be set, as must the api in the constructor.
    // Toasts and the confirm service are tested for null before use in this class.
    PagedListModel::Options o(*deps.router);
    o.scheduler = deps.scheduler;
    o.confirm = deps.confirm;
    o.toasts = deps.toasts;
    o.pageSize = 10;
    o.searchDelayMs = 400;
    o.failureText = u"Failed to fetch ticket statuses"_s;
    return o;
}
} // namespace

// m_list is built from m_deps, not from the moved-from parameter. That relies on m_deps being
// declared before m_list in the class, since members are initialised in declaration order.
TicketStatusViewModel::TicketStatusViewModel(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_list(*m_deps.api, statusListOptions(m_deps), this)
{
    // totalText is computed from the list's total, so its notification is forwarded from the
    // list's paging signal.
    connect(&m_list, &PagedListModel::pagingChanged, this, &TicketStatusViewModel::totalChanged);
}

TicketStatusViewModel::~TicketStatusViewModel() = default;

QString TicketStatusViewModel::totalText() const
{
    return QString::number(m_list.total()) + u" total"_s;
}

QVariantList TicketStatusViewModel::categories() const
{
    return TicketStatusRules::categoryChoices();
}

QString TicketStatusViewModel::dialogTitle() const
{
    return (editing() ? u"Edit"_s : u"Create"_s) + u" Ticket Status"_s;
}

QString TicketStatusViewModel::dialogDescription() const
{
    return (editing() ? u"Update"_s : u"Add"_s) + u" ticket status details. Click save when done."_s;
}

void TicketStatusViewModel::setName(const QString &v)
{
    if (v == m_name) return;
    m_name = v;
    Q_EMIT dialogChanged();
}

void TicketStatusViewModel::setOrderNumber(const QString &v)
{
    if (v == m_orderNumber) return;
    m_orderNumber = v;
    Q_EMIT dialogChanged();
}

void TicketStatusViewModel::setSystemStatus(const QString &v)
{
    if (v == m_systemStatus) return;
    m_systemStatus = v;
    Q_EMIT dialogChanged();
}

void TicketStatusViewModel::warn(const QString &text)
{
    if (m_deps.toasts) m_deps.toasts->show(text, u"warning"_s);
}

void TicketStatusViewModel::openCreate()
{
    // Clearing the id is what switches the dialog to create mode; editing(), the title and the
    // description derive from it.
    m_editId.clear();
    m_name.clear();
    m_systemStatus.clear();
    m_orderNumber = u"1"_s;
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

QCoro::Task<bool> TicketStatusViewModel::openEditTask(int row)
{
    QPointer<TicketStatusViewModel> self(this);
    // The id is taken before the wait, because the row number may point at another status once the
    // list has reloaded.
    const QString id = m_list.get(row).value(u"statusId"_s).toString();
    if (id.isEmpty()) co_return false;
    const ApiResponse res = co_await m_list.api().get(m_list.nickname(), id);
    if (!self) co_return false;
    // The dialog state is still untouched here, so a failed load leaves whatever was shown before.
    if (!res.isSuccess()) {
        if (m_deps.toasts) m_deps.toasts->show(res.message(u"Failed to load"_s), u"error"_s);
        co_return false;
    }
    const QJsonValue data = res.data();
    const TicketStatus s
        = TicketStatus::fromJson(data.isObject() ? data.toObject() : res.json().toObject());
    // Falls back to the row's id if the reply carries none; an empty m_editId would make the next
    // save create a duplicate.
    m_editId = s.id.isEmpty() ? id : s.id;
    m_name = s.name;
    // A missing category becomes "0", which passes formProblem's range check of 0 to 4.
    m_systemStatus = QString::number(s.systemStatus ? int(*s.systemStatus) : 0);
    m_orderNumber = QString::number(s.orderNumber);
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
    co_return true;
}

void TicketStatusViewModel::closeDialog()
{
    // Closing leaves the field values in place; the next open overwrites them.
    if (!m_dialogOpen) return;
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
}

void TicketStatusViewModel::learnMore()
{
    m_deps.router->navigate(u"/docs"_s);
}

QCoro::Task<QList<TicketStatus>> TicketStatusViewModel::allStatuses()
{
    QPointer<TicketStatusViewModel> self(this);
    QList<TicketStatus> out;
    int totalPages = 1;
    // Starts by assuming one page and learns the real count from each reply. With 250 statuses the
    // first reply should report 3 pages, and the loop then reads pages 2 and 3.
    for (int page = 1; page <= totalPages && page <= AllStatusesMaxPages; ++page) {
        const ApiResponse res
            = co_await m_list.api().list(m_list.nickname(), page, AllStatusesPageSize);
        // The list returned here may be incomplete; saveTask() tests its own QPointer right after
        // and drops it.
        if (!self) co_return out;
        if (!res.isSuccess()) {
            // Better to ask about the rows in sight than about none.
            out.clear();
            for (int i = 0; i < m_list.count(); ++i)
                out.append(TicketStatus::fromJson(m_list.item(i)));
            co_return out;
        }
        for (const QJsonValue &v : res.items())
            out.append(TicketStatus::fromJson(v.toObject()));
        // Keeps the count at 1 or more when the reply gives no usable pagination.
        totalPages = std::max(1, res.pagination().totalPages);
    }
    co_return out;
}

QCoro::Task<bool> TicketStatusViewModel::saveTask()
{
    QPointer<TicketStatusViewModel> self(this);
    if (m_saving) co_return false;
    if (const auto problem = TicketStatusRules::formProblem(m_name, m_orderNumber, m_systemStatus)) {
        warn(*problem);
        co_return false;
    }
    // Dereferencing is fine because formProblem has just accepted the same text through
    // parseOrder.
    const int order = *TicketStatusRules::parseOrder(m_orderNumber);
    // Copied so that the clash check and the request concern the same status, even if m_editId
    // changes during the waits.
    const QString editId = m_editId;
    // Set before the first wait, so a second save() returns at the top. Each later exit with the
    // object still alive has to reset it, or saving would stay blocked.
    m_saving = true;
    Q_EMIT dialogChanged();

    const QList<TicketStatus> all = co_await allStatuses();
    if (!self) co_return false;
    // Without a confirm service the question is skipped and the save goes ahead with the taken
    // number.
    if (TicketStatusRules::orderTaken(all, order, editId) && m_deps.confirm) {
        ConfirmDialogService::Options ask;
        ask.title = u"Reorder statuses"_s;
        ask.message = u"Order number already exists. Insert here and shift other statuses down?"_s;
        ask.confirmText = u"Insert and shift"_s;
        const bool yes = co_await m_deps.confirm->confirm(ask);
        if (!self) co_return false;
        if (!yes) {
            // Declining ends the save but keeps the dialog open with its values, so another number
            // can be entered.
            m_saving = false;
            Q_EMIT dialogChanged();
            co_return false;
        }
    }

    // Only this status is sent; the other statuses are not renumbered from here.
    const QJsonObject body { { u"name"_s, m_name }, { u"order_number"_s, order },
        { u"system_status"_s, m_systemStatus.toInt() } };
    ApiResponse res;
    if (editId.isEmpty())
        res = co_await m_list.api().create(m_list.nickname(), body);
    else
        res = co_await m_list.api().update(m_list.nickname(), editId, body);
    if (!self) co_return false;
    m_saving = false;
    // Both an OK reply and "success": true in the body are required; a missing flag counts as
    // failure. The dialog then stays open for another try.
    if (!res.isOk() || !res.json().toObject().value(u"success"_s).toBool(false)) {
        Q_EMIT dialogChanged();
        if (m_deps.toasts) m_deps.toasts->show(res.message(u"Failed to save"_s), u"error"_s);
        co_return false;
    }
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
    // Fetches the rows again, since the new or changed status may belong elsewhere in the list.
    m_list.reload();
    co_return true;
}

QCoro::Task<bool> TicketStatusViewModel::removeTask(int row)
{
    const QString id = m_list.get(row).value(u"statusId"_s).toString();
    if (id.isEmpty()) co_return false;
    PagedListModel::Removal removal;
    removal.confirm.message = u"Are you sure you want to delete this status?"_s;
    removal.confirm.confirmText = u"Delete"_s;
    removal.confirm.destructive = true;
    removal.failureText = u"Delete failed"_s;
    // The request is sent later, from within the list's remove(), by which time the list may be
    // gone; the closure then answers with an aborted response.
    QPointer<TicketStatusListModel> list(&m_list);
    removal.send = [list, id]() -> QCoro::Task<ApiResponse> {
        if (!list) co_return ApiResponse::abortedResponse();
        co_return co_await list->api().remove(list->nickname(), id);
    };
    // No member is touched after this wait, so no QPointer to the view model is needed.
    co_return co_await m_list.remove(std::move(removal));
}
