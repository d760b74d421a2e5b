// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "service/Request.h"

#include <QJsonObject>
#include <QString>
#include <qcorotask.h>

class ApiClient;

// The smaller service objects around a ticket: participants, assignment
// candidates, statuses, SLA policies, linked work, project hand-off and the
// ticket settings. Like TicketApi they hold no state, build one request per
// operation, hand the raw answer back, and fail with "Organization not found"
// before sending when the nickname has no stored record.

/// Agents and requesters that can join a ticket's conversation.
class ParticipantApi {
public:
    explicit ParticipantApi(ApiClient &api)
        : m_api(api)
    { }

    /// Read with ParticipantChoice::fromAgentJson.
    QCoro::Task<ApiResponse> listAgents(
        QString nickname, QString search = {}, AbortToken abort = {});
    /// Read with ParticipantChoice::fromRequesterJson.
    QCoro::Task<ApiResponse> listRequesters(
        QString nickname, QString search = {}, AbortToken abort = {});
    QCoro::Task<ApiResponse> listTicketParticipants(
        QString nickname, QString ticketId, int page = 1, int limit = 10, AbortToken abort = {});
    /// \a type 2 for an agent (\a userId its `user_id`), 0 for a requester (its `id`).
    QCoro::Task<ApiResponse> addTicketParticipant(
        QString nickname, QString ticketId, int type, QString userId);
    QCoro::Task<ApiResponse> deleteTicketParticipant(
        QString nickname, QString ticketId, QString participantId);

private:
    ApiClient &m_api;
};

/// Who a ticket can be assigned to (the other agent operations live with the
/// team screens).
class AssignableAgentApi {
public:
    explicit AssignableAgentApi(ApiClient &api)
        : m_api(api)
    { }

    /// \a q is sent trimmed, and only when not blank. Read with AssignableAgent::listFromData.
    QCoro::Task<ApiResponse> listAssignableAgents(
        QString nickname, int page = 1, int limit = 50, QString q = {}, AbortToken abort = {});
    /// Every agent of the organisation (the inbox's assignee filter).
    QCoro::Task<ApiResponse> listAgents(
        QString nickname, int page = 1, int limit = 200, AbortToken abort = {});

private:
    ApiClient &m_api;
};

class TicketStatusApi {
public:
    explicit TicketStatusApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> list(QString nickname, int page, int limit, AbortToken abort = {});
    QCoro::Task<ApiResponse> filter(QString nickname, int page, int limit, AbortToken abort = {});
    QCoro::Task<ApiResponse> get(QString nickname, QString id);
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> update(QString nickname, QString id, QJsonObject body);
    /// DELETE (named so because `delete` is a keyword).
    QCoro::Task<ApiResponse> remove(QString nickname, QString id);

private:
    ApiClient &m_api;
};

class SlaPolicyApi {
public:
    explicit SlaPolicyApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> list(QString nickname, AbortToken abort = {});
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> get(QString nickname, QString id);
    QCoro::Task<ApiResponse> update(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString id);

private:
    ApiClient &m_api;
};

/// A ticket's links to records in other applications.
class TicketLinkApi {
public:
    explicit TicketLinkApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> list(QString nickname, QString ticketId, AbortToken abort = {});
    /// Live details: read with TicketLinkDetails::fromJson(data).
    QCoro::Task<ApiResponse> remote(
        QString nickname, QString ticketId, QString linkId, AbortToken abort = {});

private:
    ApiClient &m_api;
};

/// Passing a ticket on to a project as an issue.
class ProjectHandoffApi {
public:
    explicit ProjectHandoffApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> projects(QString nickname, AbortToken abort = {});
    /// \a body: `project_id`, `title`, `description`. Read with ProjectHandoffResult.
    QCoro::Task<ApiResponse> pass(QString nickname, QString ticketId, QJsonObject body);

private:
    ApiClient &m_api;
};

class TicketSettingsApi {
public:
    explicit TicketSettingsApi(ApiClient &api)
        : m_api(api)
    { }

    /// Read with TicketSettings::fromBody(response.json()).
    QCoro::Task<ApiResponse> get(QString nickname);
    /// \a partial holds only the fields being changed.
    QCoro::Task<ApiResponse> update(QString nickname, QJsonObject partial);

private:
    ApiClient &m_api;
};
