// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One of the dashboard's recent tickets.
struct RecentTicket {
    RecentTicket() = default; // not an aggregate: see RequestOptions
    QString id;
    QString ticketNumber;
    QString title;
    QString statusName;
    QString priority; // "low", "medium", "high", "urgent" as sent
    QDateTime createdAt; // invalid when absent
    QString agentName;

    static RecentTicket fromJson(const QJsonObject &o);
};

struct MonthlyCount {
    MonthlyCount() = default;
    QString month;
    int count = 0;
};

struct DecisionReason {
    DecisionReason() = default;
    QString key;
    int count = 0;
    QString label;
    QString hint;
    QString filter; // an inbox filter key
};

struct DecisionAgent {
    DecisionAgent() = default;
    QString agentId;
    QString agentName;
    int breached = 0;
    int active = 0;
};

struct DecisionTicket {
    DecisionTicket() = default;
    QString id;
    QString ticketNumber;
    QString title;
    QString agentName;
    double overByMinutes = 0;
};

struct OldestOpen {
    OldestOpen() = default;
    QString id;
    QString ticketNumber;
    double ageHours = 0;
};

/// Why SLAs slipped: present only when the service sends it.
struct DecisionReport {
    DecisionReport() = default;
    QString scope;
    int active = 0;
    int open = 0;
    int unassigned = 0;
    int slaBreached = 0;
    int responseBreached = 0;
    int resolutionBreached = 0;
    int slaNearing = 0;
    std::optional<OldestOpen> oldestOpen;
    QList<DecisionReason> reasons;
    QList<DecisionAgent> byAgent;
    QStringList highlights;
    QList<DecisionTicket> worst;

    bool isOrganisationScope() const { return scope == QStringLiteral("organization"); }
    static DecisionReport fromJson(const QJsonObject &o);
};

/// The `data` of the dashboard answer. Every absent number reads as 0.
struct DashboardSummary {
    DashboardSummary() = default;

    struct Stats {
        int total = 0, open = 0, pending = 0, closed = 0, agents = 0, contacts = 0, customers = 0;
    } stats;
    int assignedToMe = 0;
    int myUnread = 0;
    int myTickets = 0;
    int todayCreated = 0;
    int unreadTickets = 0;
    int highPriority = 0;
    int slaNearingBreach = 0;
    int resolvedToday = 0;
    std::optional<double> avgResponseMinutes;
    double completionRate = 0;
    QList<MonthlyCount> monthly;
    QList<RecentTicket> recent;
    std::optional<DecisionReport> decision;

    static DashboardSummary fromJson(const QJsonObject &data);
};
