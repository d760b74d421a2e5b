// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/api/AgentApis.h"

#include "team/api/TeamEndpoint.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using TeamEndpoint::Scope;

namespace {

// Builds the agent, agent team and availability requests and hands each to TeamEndpoint::send(),
// which gets the nickname, a path template, the ids for its `{}` places and the query or body. The
// two helpers turn paging, search and period input into query items and leave out what was not
// given. The methods are plain functions, not coroutines: they return send()'s task as it is, so
// no code of theirs runs after the answer arrives. Reading the answer, including a failure, is
// left to the caller.
QueryItems pageQuery(int page, int limit, const QString &search)
{
    // Page and limit go out as given, so the caller keeps them in range.
    QueryItems query { { u"page"_s, page }, { u"limit"_s, limit } };
    // Trimming first makes a search of blanks count as no search: "  bob " gives `q=bob`, while "
    // " sends no `q` at all.
    const QString term = search.trimmed();
    if (!term.isEmpty()) query.append({ u"q"_s, term });
    return query;
}

// Gives either the two dates or the named range, not both. The dates win when both are set; with
// just one set the window is incomplete and is ignored, so a default Period with `from` filled in
// still asks for `range=30d`.
QueryItems periodQuery(const AvailabilityApi::Period &period)
{
    if (!period.from.isEmpty() && !period.to.isEmpty())
        return { { u"from"_s, period.from }, { u"to"_s, period.to } };
    return { { u"range"_s, period.range } };
}

} // namespace

QCoro::Task<ApiResponse> AgentsApi::list(
    QString nickname, int page, int limit, QString search, QString teamId, AbortToken abort)
{
    QueryItems query = pageQuery(page, limit, search);
    // An empty id means agents of all teams, so the filter is left out rather than sent empty.
    if (!teamId.isEmpty()) query.append({ u"team_id"_s, teamId });
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent", {},
        Scope::NoOrganisationQuery, query, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AgentsApi::listAssignableAgents(
    QString nickname, int page, int limit, QString search, AbortToken abort)
{
    // Follows the same paging and search rules as list(), but has no team filter.
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent/assignable", {},
        Scope::NoOrganisationQuery, pageQuery(page, limit, search),
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AgentsApi::get(QString nickname, QString agentId)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent/{}", { agentId },
        Scope::NoOrganisationQuery, {}, RequestOptions::get());
}

QCoro::Task<ApiResponse> AgentsApi::create(QString nickname, QJsonObject body)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent", {},
        Scope::NoOrganisationQuery, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> AgentsApi::update(QString nickname, QString agentId, QJsonObject body)
{
    // The id goes into the path and the body is passed on untouched, so the fields to send are the
    // caller's choice.
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent/{}", { agentId },
        Scope::NoOrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> AgentsApi::remove(QString nickname, QString agentId)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent/{}", { agentId },
        Scope::NoOrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

QCoro::Task<ApiResponse> AgentTeamsApi::list(QString nickname, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent-teams", {},
        Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AgentTeamsApi::create(QString nickname, QString name)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent-teams", {},
        Scope::NoOrganisationQuery, {},
        RequestOptions::json("POST", QJsonObject { { u"name"_s, name } }));
}

QCoro::Task<ApiResponse> AgentTeamsApi::rename(QString nickname, QString teamId, QString name)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent-teams/{}",
        { teamId }, Scope::NoOrganisationQuery, {},
        RequestOptions::json("PUT", QJsonObject { { u"name"_s, name } }));
}

QCoro::Task<ApiResponse> AgentTeamsApi::setMembers(
    QString nickname, QString teamId, QStringList agentIds)
{
    // The list sent becomes the whole membership: to add c to a team of a and b, pass a, b and c.
    // An empty list is still sent, as an empty `agent_ids` array.
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent-teams/{}/members",
        { teamId }, Scope::NoOrganisationQuery, {},
        RequestOptions::json("PUT",
            QJsonObject { { u"agent_ids"_s, QJsonArray::fromStringList(agentIds) } }));
}

QCoro::Task<ApiResponse> AgentTeamsApi::remove(QString nickname, QString teamId)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent-teams/{}",
        { teamId }, Scope::NoOrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

QCoro::Task<ApiResponse> AvailabilityApi::list(QString nickname, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/agent-availability", {},
        Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AvailabilityApi::duty(QString nickname, Period period, AbortToken abort)
{
    // Totals and sessions both build their query with periodQuery(), so the same Period covers the
    // same span in both.
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/duty", {},
        Scope::NoOrganisationQuery, periodQuery(period), RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AvailabilityApi::dutySessions(
    QString nickname, QString agentId, Period period, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/organizations/{org}/duty/{}/sessions",
        { agentId }, Scope::NoOrganisationQuery, periodQuery(period),
        RequestOptions::get(std::move(abort)));
}
