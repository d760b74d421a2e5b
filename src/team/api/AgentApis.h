// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

class ApiClient;

// The agents of an organisation, their teams, and who is on duty
// (`/api/organizations/<org id>/...`). Like every service object these take
// the nickname first, fail with "Organization not found" before sending when
// it has no stored record, and hand the raw answer back.

/// Agents: `data.items` and `data.pagination` for lists, the agent for get.
class AgentsApi {
public:
    explicit AgentsApi(ApiClient &api)
        : m_api(api)
    { }

    /// \a search is sent trimmed as `q` when not blank; \a teamId as `team_id` when given.
    QCoro::Task<ApiResponse> list(QString nickname, int page, int limit, QString search = {},
        QString teamId = {}, AbortToken abort = {});
    QCoro::Task<ApiResponse> listAssignableAgents(QString nickname, int page = 1, int limit = 50,
        QString search = {}, AbortToken abort = {});
    QCoro::Task<ApiResponse> get(QString nickname, QString agentId);
    /// \a body: `email`, `role_id`, `participant_type`.
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    /// \a body: `email`, `role_id`, `participant_type`, `status`.
    QCoro::Task<ApiResponse> update(QString nickname, QString agentId, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString agentId);

private:
    ApiClient &m_api;
};

/// Named groups of agents; the list is `data`.
class AgentTeamsApi {
public:
    explicit AgentTeamsApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> list(QString nickname, AbortToken abort = {});
    /// The new team is `data`.
    QCoro::Task<ApiResponse> create(QString nickname, QString name);
    QCoro::Task<ApiResponse> rename(QString nickname, QString teamId, QString name);
    /// Replaces the whole member list.
    QCoro::Task<ApiResponse> setMembers(QString nickname, QString teamId, QStringList agentIds);
    QCoro::Task<ApiResponse> remove(QString nickname, QString teamId);

private:
    ApiClient &m_api;
};

/// Every agent's presence and duty (the signed-in agent's own switch lives
/// with the shell).
class AvailabilityApi {
public:
    explicit AvailabilityApi(ApiClient &api)
        : m_api(api)
    { }

    /// A period: a named range ("7d", "30d", "90d") or, when both are set,
    /// a window of calendar dates (year-month-day) sent instead.
    struct Period {
        Period() = default;
        QString range = QStringLiteral("30d");
        QString from;
        QString to;
    };

    /// Availability entries in `data`.
    QCoro::Task<ApiResponse> list(QString nickname, AbortToken abort = {});
    /// Duty totals in `data`.
    QCoro::Task<ApiResponse> duty(QString nickname, Period period, AbortToken abort = {});
    /// Duty sessions of one agent in `data`.
    QCoro::Task<ApiResponse> dutySessions(
        QString nickname, QString agentId, Period period, AbortToken abort = {});

private:
    ApiClient &m_api;
};
