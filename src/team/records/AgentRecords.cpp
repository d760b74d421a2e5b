// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/records/AgentRecords.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ids come as strings or numbers.
QString idText(const QJsonValue &v)
{
    if (v.isString()) return v.toString();
    // Going through an integer keeps long ids as plain digits: 12345678 gives "12345678", where
    // formatting the double directly would give "1.23457e+07".
    if (v.isDouble()) return QString::number(v.toInteger());
    // Null, absent and other kinds of value give an empty id.
    return {};
}

QString text(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

qint64 integer(const QJsonValue &v)
{
    if (v.isDouble()) return v.toInteger();
    // Text that is not a whole number gives 0, the same as a missing value.
    if (v.isString()) return v.toString().toLongLong();
    return 0;
}

// Shared by the list readers here; T needs a static `fromJson` taking an object. A value that is
// no array gives an empty list, and entries that are not objects are skipped, so the result can be
// shorter than the input.
template <typename T> QList<T> listOf(const QJsonValue &list)
{
    QList<T> out;
    for (const QJsonValue &v : list.toArray())
        if (v.isObject()) out.append(T::fromJson(v.toObject()));
    return out;
}

} // namespace

Agent Agent::fromJson(const QJsonObject &o)
{
    Agent a;
    a.id = idText(o.value("id"_L1));
    a.email = text(o, "email"_L1);
    a.roleId = idText(o.value("role_id"_L1));
    a.roleName = text(o, "role_name"_L1);
    a.name = text(o, "name"_L1);
    const qint64 type = integer(o.value("participant_type"_L1));
    // Since `integer` also reads text, both 1 and "1" make a watcher.
    a.participantType = type == Watcher ? Watcher : Regular;
    return a;
}

QString Agent::typeLabel(int participantType)
{
    return participantType == Watcher ? u"Watcher"_s : u"Agent"_s;
}

AgentTeamMember AgentTeamMember::fromJson(const QJsonObject &o)
{
    AgentTeamMember m;
    m.id = idText(o.value("id"_L1));
    m.name = text(o, "name"_L1);
    m.email = text(o, "email"_L1);
    return m;
}

AgentTeam AgentTeam::fromJson(const QJsonObject &o)
{
    AgentTeam t;
    t.id = idText(o.value("id"_L1));
    t.name = text(o, "name"_L1);
    t.members = listOf<AgentTeamMember>(o.value("members"_L1));
    const QJsonValue count = o.value("member_count"_L1);
    // Only an absent or null count falls back on the members read. A count that was sent wins even
    // when it differs from the list, so a sent 0 stays 0.
    t.memberCount = count.isUndefined() || count.isNull() ? int(t.members.size())
                                                          : int(integer(count));
    return t;
}

QList<AgentTeam> AgentTeam::listFromJson(const QJsonValue &list)
{
    return listOf<AgentTeam>(list);
}

QString AgentTeam::memberLine() const
{
    if (memberCount == 0) return u"No members"_s;
    QStringList labels;
    for (const AgentTeamMember &m : members)
        labels.append(m.label());
    return labels.join(u", "_s);
}

AvailabilityEntry AvailabilityEntry::fromJson(const QJsonObject &o)
{
    AvailabilityEntry e;
    e.agentId = idText(o.value("agent_id"_L1));
    e.name = text(o, "name"_L1);
    e.email = text(o, "email"_L1);
    // Only a JSON true counts here and for `online`; 1 or "true" reads as false.
    e.available = o.value("available"_L1).toBool(false);
    e.online = o.value("online"_L1).toBool(false);
    return e;
}

QList<AvailabilityEntry> AvailabilityEntry::listFromJson(const QJsonValue &list)
{
    return listOf<AvailabilityEntry>(list);
}

Presence Presence::of(const std::optional<AvailabilityEntry> &entry)
{
    Presence p;
    // Having no entry is kept apart from an entry with both flags false, which reads "Away".
    if (!entry) {
        p.label = u"—"_s;
        return p;
    }
    // Being checked in decides the wording first, and being online only refines it: available but
    // not online gives "Checked in · offline", online but not available gives "Away · online".
    if (entry->available) {
        p.label = entry->online ? u"Checked in"_s : u"Checked in · offline"_s;
        p.hoverText = entry->online ? u"Gets new WhatsApp tickets"_s
                                    : u"Checked in, but Ombrel Desk is not open"_s;
    } else {
        p.label = entry->online ? u"Away · online"_s : u"Away"_s;
        p.hoverText = u"Not checked in"_s;
    }
    return p;
}

DutyTotal DutyTotal::fromJson(const QJsonObject &o)
{
    DutyTotal d;
    d.agentId = idText(o.value("agent_id"_L1));
    // Negative totals become 0. The template argument is spelled out because the literal 0 is an
    // int and `integer` returns qint64, so the type could not be deduced.
    d.onDutySeconds = std::max<qint64>(0, integer(o.value("on_duty_seconds"_L1)));
    return d;
}

QList<DutyTotal> DutyTotal::listFromJson(const QJsonValue &list)
{
    return listOf<DutyTotal>(list);
}

DutySession DutySession::fromJson(const QJsonObject &o)
{
    DutySession s;
    s.id = idText(o.value("id"_L1));
    s.startedAt = text(o, "started_at"_L1);
    // A null or absent `ended_at` becomes empty text, which `isOpen` takes as a session still
    // running.
    s.endedAt = text(o, "ended_at"_L1);
    s.seconds = std::max<qint64>(0, integer(o.value("seconds"_L1)));
    s.endReason = text(o, "end_reason"_L1);
    return s;
}

QList<DutySession> DutySession::listFromJson(const QJsonValue &list)
{
    return listOf<DutySession>(list);
}

QString DutySession::endReasonText(const QString &key)
{
    if (key == "manual"_L1) return u"Checked out"_s;
    if (key == "idle"_L1) return u"Inactive 15 min"_s;
    if (key == "logout"_L1) return u"Logged out"_s;
    if (key == "offline"_L1) return u"Closed Ombrel Desk"_s;
    if (key == "deactivated"_L1) return u"Agent deactivated"_s;
    return key;
}

QString DutyText::duration(std::optional<qint64> seconds)
{
    // Negative figures get the dash too, so the divisions below only see positive numbers.
    if (!seconds || *seconds <= 0) return u"—"_s;
    // Must come before the split into hours and minutes: 45 seconds would otherwise give h = 0 and
    // m = 0 and read "0m".
    if (*seconds < 60) return u"<1m"_s;
    const qint64 h = *seconds / 3600;
    // Left-over seconds are cut off, not rounded: 3599 gives h = 0 and m = 59, so "59m". 3720
    // gives h = 1 and a rest of 120, so m = 2 and "1h 2m".
    const qint64 m = (*seconds % 3600) / 60;
    if (h == 0) return QString::number(m) + u'm';
    // 7230 leaves a rest of 30 seconds, so m = 0 and the text is "2h" without a minutes part.
    if (m == 0) return QString::number(h) + u'h';
    return QString::number(h) + u"h "_s + QString::number(m) + u'm';
}
