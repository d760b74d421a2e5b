// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/statuses/TicketStatusFormViewModel.h"

#include "core/Router.h"
#include "service/ApiClient.h"
#include "shell/layout/ToastService.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/records/TicketRecords.h"
#include "tickets/statuses/TicketStatusRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Backs the create and edit pages of one ticket status, with the mode fixed by whether a status id
// was passed in. On the edit page start() fetches the record and fills the fields, including the
// order number and entry status, which the user cannot change here but which saveTask() sends
// back. saveTask() checks its preconditions, builds the JSON body, creates or updates, and goes to
// the list on success. Both coroutines hold a QPointer to this object and test it after each wait
// before touching members.
TicketStatusFormViewModel::TicketStatusFormViewModel(
    Deps deps, QString nickname, QString statusId, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_nickname(std::move(nickname))
    , m_statusId(std::move(statusId))
{ }

TicketStatusFormViewModel::~TicketStatusFormViewModel() = default;

QVariantList TicketStatusFormViewModel::categories() const
{
    return TicketStatusRules::categoryChoices();
}

void TicketStatusFormViewModel::setName(const QString &v)
{
    // An unchanged value emits nothing, which stops a two-way binding from echoing changes back
    // and forth.
    if (v == m_name) return;
    m_name = v;
    Q_EMIT changed();
}

void TicketStatusFormViewModel::setSystemStatus(const QString &v)
{
    if (v == m_systemStatus) return;
    m_systemStatus = v;
    Q_EMIT changed();
}

QString TicketStatusFormViewModel::saveText() const
{
    // Only the edit page changes its label while a save runs; the create page keeps "Save".
    return m_saving && editing() ? u"Saving…"_s : u"Save"_s;
}

QString TicketStatusFormViewModel::listPath() const
{
    return u'/' + m_nickname + u"/ticket-status"_s;
}

void TicketStatusFormViewModel::fail(const QString &text)
{
    if (m_deps.toasts) m_deps.toasts->show(text, u"error"_s);
}

QCoro::Task<> TicketStatusFormViewModel::start()
{
    QPointer<TicketStatusFormViewModel> self(this);
    if (!editing()) co_return;
    const ApiResponse res = co_await TicketStatusApi(*m_deps.api).get(m_nickname, m_statusId);
    // The page may have been destroyed while the request was pending, so members are off limits
    // until this test.
    if (!self) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[ticket-status] load failed:" << res.message(u"Failed to load"_s);
        fail(res.message(u"Failed to load"_s));
        co_return;
    }
    const QJsonValue data = res.data();
    // Accepts both reply shapes: the status wrapped in "data", or as the whole body.
    const TicketStatus s
        = TicketStatus::fromJson(data.isObject() ? data.toObject() : res.json().toObject());
    m_name = s.name;
    // A status without a category is shown as "0", so a later save sends system_status 0.
    m_systemStatus = QString::number(s.systemStatus ? int(*s.systemStatus) : 0);
    m_orderNumber = s.orderNumber;
    m_entryStatus = s.entryStatus;
    Q_EMIT changed();
}

void TicketStatusFormViewModel::cancel()
{
    if (editing())
        m_deps.router->back();
    else
        m_deps.router->navigate(listPath());
}

void TicketStatusFormViewModel::close()
{
    m_deps.router->navigate(listPath());
}

QCoro::Task<bool> TicketStatusFormViewModel::saveTask()
{
    QPointer<TicketStatusFormViewModel> self(this);
    // Rejects a second save while one is in flight; m_saving is set before the first wait below.
    if (m_saving) co_return false;
    if (!editing() && m_name.trimmed().isEmpty()) {
        if (m_deps.toasts) m_deps.toasts->show(u"Name is required"_s, u"warning"_s);
        co_return false;
    }
    // Without a hasAccessToken callback this check is skipped; calling an empty std::function
    // would throw.
    if (!editing() && m_deps.hasAccessToken && !m_deps.hasAccessToken()) {
        fail(u"Authentication token missing"_s);
        co_return false;
    }
    const std::optional<Organisation> organisation = m_deps.api->organisation(m_nickname);
    if (!organisation) {
        fail(ApiClient::organisationNotFound());
        co_return false;
    }
    if (organisation->id.isEmpty()) {
        fail(u"Organization ID missing"_s);
        co_return false;
    }

    QJsonObject body { { u"name"_s, m_name }, { u"organization_id"_s, organisation->id } };
    // toInt fails on the empty string, so system_status is left out of the body when no category
    // is chosen, rather than sent as 0.
    bool chosen = false;
    const int category = m_systemStatus.toInt(&chosen);
    if (chosen) body.insert(u"system_status"_s, category);
    m_saving = true;
    Q_EMIT changed();
    TicketStatusApi statuses(*m_deps.api);
    ApiResponse res;
    if (editing()) {
        body.insert(u"entry_status"_s, m_entryStatus);
        // The loaded values go back unchanged, so that renaming a status keeps its place and entry
        // flag.
        body.insert(u"order_number"_s, m_orderNumber);
        res = co_await statuses.update(m_nickname, m_statusId, body);
    } else {
        body.insert(u"order_number"_s, 1);
        res = co_await statuses.create(m_nickname, body);
    }
    if (!self) co_return false;
    m_saving = false;
    Q_EMIT changed();
    // An update needs an OK reply whose body also has "success": true; a create goes by
    // isSuccess() alone.
    const bool saved = editing() ? res.isOk() && res.json().toObject().value(u"success"_s).toBool()
                                 : res.isSuccess();
    if (!saved) {
        // Logged and shown: the user sees why nothing changed.
        qCWarning(lcTickets) << "[ticket-status] save failed:" << res.message(u"Failed to save"_s);
        fail(res.message(u"Failed to save"_s));
        co_return false;
    }
    m_deps.router->navigate(listPath());
    co_return true;
}
