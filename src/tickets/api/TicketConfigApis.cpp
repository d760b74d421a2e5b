// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/api/TicketConfigApis.h"

#include "service/ApiClient.h"
#include "tickets/api/Endpoint.h"

using namespace Qt::Literals::StringLiterals;
using TicketEndpoint::Scope;

// --- participants -----------------------------------------------------------

QCoro::Task<ApiResponse> ParticipantApi::listAgents(
    QString nickname, QString search, AbortToken abort)
{
    // The function is not a coroutine itself: it builds the arguments and hands on the task that
    // send returns. Its parameters end when it returns, so whatever the request needs after its
    // first suspension must live in send's own frame. The search text goes out as given, without
    // the trimming that listAssignableAgents does.
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/participants/agents",
        {}, Scope::NoOrganisationQuery, { { u"search"_s, search } },
        RequestOptions::get(std::move(abort)));
}

// The path has no `{org}` part and the scope is NoOrganisationQuery, so this function uses the
// nickname for nothing but the argument to send. Keep passing it, although the path does not show
// it.
QCoro::Task<ApiResponse> ParticipantApi::listRequesters(
    QString nickname, QString search, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/participants/requesters", {},
        Scope::NoOrganisationQuery, { { u"search"_s, search } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ParticipantApi::listTicketParticipants(
    QString nickname, QString ticketId, int page, int limit, AbortToken abort)
{
    // `{org}` is a named part with no value in the list, while each bare `{}` has one: here
    // ticketId is the single value for the single `{}`.
    return TicketEndpoint::send(m_api, nickname,
        u"/api/organizations/{org}/tickets/{}/participants", { ticketId }, Scope::OrganisationQuery,
        { { u"page"_s, page }, { u"limit"_s, limit } }, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ParticipantApi::addTicketParticipant(
    QString nickname, QString ticketId, int type, QString userId)
{
    // The keys are the service's own spelling. Type is an int and so becomes a JSON number: type 2
    // with user id "u1" gives {"type": 2, "user_id": "u1"}.
    const QJsonObject body { { u"type"_s, type }, { u"user_id"_s, userId } };
    return TicketEndpoint::send(m_api, nickname,
        u"/api/organizations/{org}/tickets/{}/participants", { ticketId }, Scope::OrganisationQuery,
        {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> ParticipantApi::deleteTicketParticipant(
    QString nickname, QString ticketId, QString participantId)
{
    // The path has two `{}` parts, and the values are listed in the same order: ticket first,
    // participant second. Both are plain strings, so swapping them would still compile and address
    // the wrong record.
    return TicketEndpoint::send(m_api, nickname,
        u"/api/organizations/{org}/tickets/{}/participants/{}", { ticketId, participantId },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

QCoro::Task<ApiResponse> AssignableAgentApi::listAssignableAgents(
    QString nickname, int page, int limit, QString q, AbortToken abort)
{
    // Trimming turns a blank q such as "  " into an empty string, so spaces alone do not become a
    // search term; " ann " is sent as "ann".
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent/assignable", {},
        Scope::OrganisationQuery,
        { { u"page"_s, page }, { u"limit"_s, limit }, { u"q"_s, q.trimmed() } },
        RequestOptions::get(std::move(abort)));
}

// Asks for a single page, so an organisation with more agents than limit needs further calls with
// a higher page. The answer is not checked here for being complete.
QCoro::Task<ApiResponse> AssignableAgentApi::listAgents(
    QString nickname, int page, int limit, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent", {},
        Scope::OrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

// --- statuses ---------------------------------------------------------------

QCoro::Task<ApiResponse> TicketStatusApi::list(
    QString nickname, int page, int limit, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-status", {},
        Scope::OrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

// Differs from list in the path alone; paging and scope are the same. The fixed word `filter`
// stands where get, update and remove put a status id.
QCoro::Task<ApiResponse> TicketStatusApi::filter(
    QString nickname, int page, int limit, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-status/filter", {},
        Scope::OrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

// Takes no abort token, so a caller cannot cancel this request through this class; the same holds
// for create, update and remove.
QCoro::Task<ApiResponse> TicketStatusApi::get(QString nickname, QString id)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-status/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::get());
}

// Creating has its own `/create` path here, whereas SlaPolicyApi::create posts to the collection
// path itself. Do not carry one pattern over to the other.
QCoro::Task<ApiResponse> TicketStatusApi::create(QString nickname, QJsonObject body)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-status/create", {},
        Scope::OrganisationQuery, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> TicketStatusApi::update(QString nickname, QString id, QJsonObject body)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-status/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", body));
}

// Shares its path with get and update; the HTTP method alone tells the three apart. No body is
// passed.
QCoro::Task<ApiResponse> TicketStatusApi::remove(QString nickname, QString id)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-status/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

// --- SLA policies -----------------------------------------------------------

QCoro::Task<ApiResponse> SlaPolicyApi::list(QString nickname, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/sla-policies", {}, Scope::OrganisationQuery,
        {}, RequestOptions::get(std::move(abort)));
}

// Posts to the same path that list reads, so the method and the body are what make it a creation.
// The body is passed on without any check of its fields.
QCoro::Task<ApiResponse> SlaPolicyApi::create(QString nickname, QJsonObject body)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/sla-policies", {}, Scope::OrganisationQuery,
        {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> SlaPolicyApi::get(QString nickname, QString id)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/sla-policies/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::get());
}

QCoro::Task<ApiResponse> SlaPolicyApi::update(QString nickname, QString id, QJsonObject body)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/sla-policies/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> SlaPolicyApi::remove(QString nickname, QString id)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/sla-policies/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

// --- linked work, hand-off --------------------------------------------------

QCoro::Task<ApiResponse> TicketLinkApi::list(QString nickname, QString ticketId, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/tickets/{}/links",
        { ticketId }, Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

// The values follow the order of the path, ticket and then link, since the link is addressed
// beneath its ticket.
QCoro::Task<ApiResponse> TicketLinkApi::remote(
    QString nickname, QString ticketId, QString linkId, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname,
        u"/api/organizations/{org}/tickets/{}/links/{}/remote", { ticketId, linkId },
        Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ProjectHandoffApi::projects(QString nickname, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/projects", {},
        Scope::OrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

// The path names the ticket but has no `{org}` part, unlike projects above, so the organisation
// comes in through the nickname and the scope argument.
QCoro::Task<ApiResponse> ProjectHandoffApi::pass(
    QString nickname, QString ticketId, QJsonObject body)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/tickets/{}/pass-to-project", { ticketId },
        Scope::OrganisationQuery, {}, RequestOptions::json("POST", body));
}

// --- settings ---------------------------------------------------------------

QCoro::Task<ApiResponse> TicketSettingsApi::get(QString nickname)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-settings", {},
        Scope::OrganisationQuery, {}, RequestOptions::get());
}

// The object goes out exactly as given: nothing here reads the current settings or fills in absent
// fields, so leaving a field out relies on the service accepting a partial PUT.
QCoro::Task<ApiResponse> TicketSettingsApi::update(QString nickname, QJsonObject partial)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/ticket-settings", {},
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", partial));
}
