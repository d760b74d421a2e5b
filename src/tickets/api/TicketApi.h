// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "service/Request.h"

#include <QJsonObject>
#include <QString>
#include <qcorotask.h>

#include <optional>

class ApiClient;

/// Filters of the ticket report; text filters are sent trimmed and only when
/// they are not blank.
class TicketReportOptions {
public:
    TicketReportOptions() = default;

    int page = 1;
    int limit = 100;
    QString filterType;
    QString assignedAgentId;
    std::optional<int> priority;
    QString createdAfter;
    QString createdBefore;
};

/// The ticket operations of an organisation's service. Every screen that
/// shows or changes tickets goes through here, so that each request is built
/// in one place; answers come back raw for the caller to read. Every
/// operation takes the organisation's nickname first and fails with
/// "Organization not found", sending nothing, when it has no stored record.
/// "Extra" parameters are appended in order; null and empty values are left out.
/// The object holds no state and may be destroyed while requests run.
class TicketApi {
public:
    explicit TicketApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> list(QString nickname, QString filterType, int page, int limit,
        QueryItems extra = {}, AbortToken abort = {});
    QCoro::Task<ApiResponse> counts(QString nickname, AbortToken abort = {});
    /// \a q is sent percent-encoded as given.
    QCoro::Task<ApiResponse> search(QString nickname, QString q, QString filterType, int page,
        int limit, QueryItems extra = {}, AbortToken abort = {});
    QCoro::Task<ApiResponse> unread(
        QString nickname, int page = 1, int limit = 10, AbortToken abort = {});
    QCoro::Task<ApiResponse> markAsRead(QString nickname, QString id);
    QCoro::Task<ApiResponse> get(QString nickname, QString id, AbortToken abort = {});
    /// `ticket_number` is sent as an empty string when \a body has none: the
    /// service assigns it.
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> createFromContact(
        QString nickname, QString contactId, QJsonObject body);
    QCoro::Task<ApiResponse> contactTickets(
        QString nickname, QString contactId, int page, int limit, AbortToken abort = {});
    QCoro::Task<ApiResponse> organizationTickets(
        QString nickname, QString customerId, int page, int limit, AbortToken abort = {});
    /// \a body holds only the fields being changed.
    QCoro::Task<ApiResponse> update(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> open(QString nickname, QString id);
    /// Sent with only the user's access token: no organisation token, no
    /// refresh, no resend.
    QCoro::Task<ApiResponse> assignSelf(QString nickname, QString id);
    /// \a agentId is an AssignableAgent's `id`.
    QCoro::Task<ApiResponse> assign(QString nickname, QString id, QString agentId);
    QCoro::Task<ApiResponse> updateStatus(QString nickname, QString id, QString statusId);
    QCoro::Task<ApiResponse> statusHistory(QString nickname, QString id, AbortToken abort = {});
    /// Read it with nextTicketNumber(response.data()).
    QCoro::Task<ApiResponse> getNextTicket(QString nickname);
    QCoro::Task<ApiResponse> report(
        QString nickname, TicketReportOptions options, AbortToken abort = {});

private:
    ApiClient &m_api;
};
