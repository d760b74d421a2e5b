// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The records of the agents, their teams and their duty, as the agent,
// team, availability and duty lists send them. Every reader is tolerant:
// a missing field gives the default named beside it.

/// One agent of the organisation.
class Agent {
public:
    Agent() = default;
    static Agent fromJson(const QJsonObject &o);

    /// The two kinds of participant an agent can be.
    enum Type { Watcher = 1, Regular = 2 };

    QString id;
    QString email;
    QString roleId; // empty when the agent has no role
    QString roleName; // empty when absent
    QString name; // display name, may be empty
    /// 2 (agent) or 1 (watcher); anything else, or nothing, reads as 2.
    int participantType = Regular;

    /// "Watcher" or "Agent".
    static QString typeLabel(int participantType);
};

class AgentTeamMember {
public:
    AgentTeamMember() = default;
    static AgentTeamMember fromJson(const QJsonObject &o);

    QString id;
    QString name; // may be empty
    QString email;
    /// The name, or the e-mail when the name is empty.
    QString label() const { return name.isEmpty() ? email : name; }
};

class AgentTeam {
public:
    AgentTeam() = default;
    static AgentTeam fromJson(const QJsonObject &o);
    static QList<AgentTeam> listFromJson(const QJsonValue &list);

    static constexpr int MaxNameLength = 100;

    QString id;
    QString name;
    int memberCount = 0;
    QList<AgentTeamMember> members;

    /// "No members" when there are none, else the members' labels joined by ", ".
    QString memberLine() const;
};

/// Whether an agent is checked in and whether the program is open.
class AvailabilityEntry {
public:
    AvailabilityEntry() = default;
    static AvailabilityEntry fromJson(const QJsonObject &o);
    static QList<AvailabilityEntry> listFromJson(const QJsonValue &list);

    QString agentId;
    QString name;
    QString email;
    bool available = false; // checked in (on duty)
    bool online = false; // has the program open
};

/// How an agent's presence reads, from its availability entry.
class Presence {
public:
    Presence() = default;
    /// No entry: "—" without hover text.
    static Presence of(const std::optional<AvailabilityEntry> &entry);

    QString label;
    QString hoverText;
};

class DutyTotal {
public:
    DutyTotal() = default;
    static DutyTotal fromJson(const QJsonObject &o);
    static QList<DutyTotal> listFromJson(const QJsonValue &list);

    QString agentId;
    qint64 onDutySeconds = 0;
};

/// One check-in to check-out span.
class DutySession {
public:
    DutySession() = default;
    static DutySession fromJson(const QJsonObject &o);
    static QList<DutySession> listFromJson(const QJsonValue &list);

    QString id;
    QString startedAt;
    QString endedAt; // empty while still checked in
    qint64 seconds = 0;
    QString endReason; // key: manual, idle, logout, offline, deactivated

    bool isOpen() const { return endedAt.isEmpty(); }
    /// "Checked out", "Inactive 15 min", ...; an unknown key as it is.
    static QString endReasonText(const QString &key);
};

namespace DutyText {
/// Every duty figure: "—" for none or 0, "<1m" under a minute, else
/// "2h", "10m" or "1h 2m".
QString duration(std::optional<qint64> seconds);
} // namespace DutyText
