// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/api/TicketApi.h"

#include "core/ClientState.h"
#include "service/ApiClient.h"
#include "tickets/api/Endpoint.h"

using namespace Qt::Literals::StringLiterals;
using TicketEndpoint::Scope;

namespace {

// Builds the ticket requests: listing, searching, reading, creating, changing and assigning. Each
// method turns its arguments into a path, query items and perhaps a JSON body, and asks for the
// organisation to be part of the query. TicketEndpoint::send() then does the sending, except in
// assignSelf(), which resolves the organisation and URL itself in order to choose its own token.
// Reads that accept an AbortToken move it into the request options, while calls that change
// something cannot be aborted through this class. No state is kept between calls besides the
// client reference. withExtra() puts a caller's further filters after the fixed items.
QueryItems withExtra(QueryItems query, const QueryItems &extra)
{
    query.append(extra);
    return query;
}

} // namespace

QCoro::Task<ApiResponse> TicketApi::list(
    QString nickname, QString filterType, int page, int limit, QueryItems extra, AbortToken abort)
{
    // The order is fixed to the latest message first. Page, limit and filter are passed on as
    // given, with no range check here.
    const QueryItems query { { u"page"_s, page }, { u"limit"_s, limit },
        { u"filter_type"_s, filterType }, { u"sort_by"_s, u"last_message_at"_s },
        { u"sort_order"_s, u"desc"_s } };
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets", {}, Scope::OrganisationQuery,
        withExtra(query, extra), RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::counts(QString nickname, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/counts", {},
        Scope::OrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::search(QString nickname, QString q, QString filterType,
    int page, int limit, QueryItems extra, AbortToken abort)
{
    // Unlike list(), this sends no sort items, so the order of the hits is left to the service
    // unless `extra` asks for one. The search text is not trimmed, and an empty one is sent as
    // well.
    const QueryItems query { { u"q"_s, q }, { u"filter_type"_s, filterType }, { u"page"_s, page },
        { u"limit"_s, limit } };
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/search", {},
        Scope::OrganisationQuery, withExtra(query, extra), RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::unread(QString nickname, int page, int limit, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/unread", {},
        Scope::OrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::markAsRead(QString nickname, QString id)
{
    // The path says it all, so the PUT has no body.
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}/read", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("PUT"));
}

QCoro::Task<ApiResponse> TicketApi::get(QString nickname, QString id, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::create(QString nickname, QJsonObject body)
{
    // Adds the key only when it is missing; a value the caller has set stays, even a JSON null.
    // `body` is this method's own copy, so the caller's object does not change.
    if (!body.contains(u"ticket_number")) body.insert(u"ticket_number"_s, QString(u""_s));
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets", {}, Scope::OrganisationQuery, {},
        RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> TicketApi::createFromContact(
    QString nickname, QString contactId, QJsonObject body)
{
    // Sends the body exactly as given; unlike create(), it adds no `ticket_number`.
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/contact/{}", { contactId },
        Scope::OrganisationQuery, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> TicketApi::contactTickets(
    QString nickname, QString contactId, int page, int limit, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/contact/{}", { contactId },
        Scope::OrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::organizationTickets(
    QString nickname, QString customerId, int page, int limit, AbortToken abort)
{
    // Two organisations are involved: `nickname` selects the one the request is made for, and
    // `customerId` in the path names the one whose tickets are listed.
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/organization/{}", { customerId },
        Scope::OrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::update(QString nickname, QString id, QJsonObject body)
{
    // The body goes out unchanged, so a field the caller leaves out is not filled in here.
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> TicketApi::open(QString nickname, QString id)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}/open", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("POST"));
}

// Repeats the lookups by hand because the request bypasses send(). An unknown nickname or an id
// that gives no URL returns a failure before anything is sent.
QCoro::Task<ApiResponse> TicketApi::assignSelf(QString nickname, QString id)
{
    const std::optional<Organisation> organisation = m_api.organisation(nickname);
    if (!organisation) return TicketEndpoint::failure(ApiClient::organisationNotFound());
    const std::optional<QUrl> url = TicketEndpoint::url(
        *organisation, u"/api/tickets/{}/assign-self", { id }, Scope::OrganisationQuery, {});
    if (!url) return TicketEndpoint::failure(TicketEndpoint::invalidIdText());
    // Deliberately outside orgRequest: the service wants the user's own token here.
    RequestOptions options = RequestOptions::bare("POST");
    // The token is used as stored at this moment, and nothing here renews it or sends again after
    // a 401. If there is none, the request leaves without an Authorization header.
    const QString token = m_api.state().accessToken();
    if (!token.isEmpty())
        options.headers.append(RequestOptions::Header { "Authorization", Headers::bearer(token) });
    return m_api.plainRequest(*url, std::move(options));
}

QCoro::Task<ApiResponse> TicketApi::assign(QString nickname, QString id, QString agentId)
{
    // The values fill the `{}` in order, ticket first and agent second. Both are plain strings, so
    // the compiler would not notice a swap.
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}/assign/{}", { id, agentId },
        Scope::OrganisationQuery, {}, RequestOptions::bare("PUT"));
}

QCoro::Task<ApiResponse> TicketApi::updateStatus(QString nickname, QString id, QString statusId)
{
    // The new status is part of the path, after the ticket id, and the PUT has no body.
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}/status/{}", { id, statusId },
        Scope::OrganisationQuery, {}, RequestOptions::bare("PUT"));
}

QCoro::Task<ApiResponse> TicketApi::statusHistory(QString nickname, QString id, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}/status-history", { id },
        Scope::OrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> TicketApi::getNextTicket(QString nickname)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/next-number", {},
        Scope::OrganisationQuery, {}, RequestOptions::get());
}

QCoro::Task<ApiResponse> TicketApi::report(
    QString nickname, TicketReportOptions options, AbortToken abort)
{
    // Page and limit are part of each report request; the filters below join only when they are
    // set.
    QueryItems query { { u"page"_s, options.page }, { u"limit"_s, options.limit } };
    // Trims the value and leaves the item out when nothing remains: " open " is sent as "open",
    // while a field of spaces adds no filter at all. It writes to `query` by reference, so its
    // calls must come before the query is passed to send().
    const auto addText = [&query](const QString &name, const QString &value) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty()) query.append({ name, trimmed });
    };
    addText(u"filter_type"_s, options.filterType);
    addText(u"assigned_agent_id"_s, options.assignedAgentId);
    // Tests whether a value is present, not whether it is non-zero, so a priority of 0 is still
    // sent as a filter.
    if (options.priority) query.append({ u"priority"_s, *options.priority });
    addText(u"created_after"_s, options.createdAfter);
    addText(u"created_before"_s, options.createdBefore);
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/report", {},
        Scope::OrganisationQuery, query, RequestOptions::get(std::move(abort)));
}
