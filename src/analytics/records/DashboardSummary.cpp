// SPDX-License-Identifier: GPL-3.0-or-later
#include "analytics/records/DashboardSummary.h"

#include "core/Records.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A count: numbers and numeric texts, rounded; anything else is 0.
int count(const QJsonValue &v)
{
    // Stays 0 only for the branches that assign it; a bool, null, array, object or missing key
    // returns early, so true does not count as 1.
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        // Surrounding spaces are dropped and the text is parsed in the C locale, so " 12.6 " gives
        // 12.6 and ends as 13, while "1,234" or an empty text fails and gives 0.
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return 0;
    } else {
        return 0;
    }
    // Texts such as "inf" and "nan" parse successfully, so they are caught here; clamping would
    // let NaN through, and converting it to int is undefined.
    if (!std::isfinite(d)) return 0;
    // Halves round upwards: 2.5 becomes 3 and -2.5 becomes -2. The clamp must come before the
    // cast, because a double outside the range of int has no defined conversion; 2e9 fits in a
    // 32-bit int, so 5e12 becomes 2000000000.
    return int(std::clamp(std::floor(d + 0.5), -2e9, 2e9));
}

// Accepts the same inputs as count() but keeps the fraction and the sign, and returns nullopt
// instead of 0, so the caller decides what a missing or unreadable value means.
std::optional<double> number(const QJsonValue &v)
{
    if (v.isDouble() && std::isfinite(v.toDouble())) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

// Keeps the order of the array and drops elements that are not objects. A missing key or a value
// of another type converts to an empty array, so callers can loop without checking first.
QList<QJsonObject> objects(const QJsonValue &v)
{
    QList<QJsonObject> out;
    for (const QJsonValue &e : v.toArray())
        if (e.isObject()) out.append(e.toObject());
    return out;
}

} // namespace

RecentTicket RecentTicket::fromJson(const QJsonObject &o)
{
    RecentTicket t;
    t.id = jsonText(o.value(u"id"));
    t.ticketNumber = jsonText(o.value(u"ticket_number"));
    t.title = jsonText(o.value(u"title"));
    t.statusName = jsonText(o.value(u"status_name"));
    t.priority = jsonText(o.value(u"priority"));
    const QString created = jsonText(o.value(u"created_at"));
    if (!created.isEmpty()) t.createdAt = QDateTime::fromString(created, Qt::ISODateWithMs);
    // Second attempt, made only when there was text and the first format did not yield a valid
    // date. If this fails too, createdAt stays invalid.
    if (!t.createdAt.isValid() && !created.isEmpty())
        t.createdAt = QDateTime::fromString(created, Qt::ISODate);
    t.agentName = jsonText(o.value(u"agent_name"));
    return t;
}

DecisionReport DecisionReport::fromJson(const QJsonObject &o)
{
    DecisionReport d;
    d.scope = jsonText(o.value(u"scope"));
    d.active = count(o.value(u"active"));
    d.open = count(o.value(u"open"));
    d.unassigned = count(o.value(u"unassigned"));
    d.slaBreached = count(o.value(u"sla_breached"));
    d.responseBreached = count(o.value(u"response_breached"));
    d.resolutionBreached = count(o.value(u"resolution_breached"));
    d.slaNearing = count(o.value(u"sla_nearing"));
    // A null, missing or non-object value leaves oldestOpen empty, which stays distinct from a
    // ticket whose age is 0 hours.
    if (o.value(u"oldest_open").isObject()) {
        const QJsonObject old = o.value(u"oldest_open").toObject();
        OldestOpen oldest;
        oldest.id = jsonText(old.value(u"id"));
        oldest.ticketNumber = jsonText(old.value(u"ticket_number"));
        oldest.ageHours = number(old.value(u"age_hours")).value_or(0);
        d.oldestOpen = oldest;
    }
    for (const QJsonObject &r : objects(o.value(u"reasons"))) {
        DecisionReason reason;
        reason.key = jsonText(r.value(u"key"));
        reason.count = count(r.value(u"count"));
        reason.label = jsonText(r.value(u"label"));
        reason.hint = jsonText(r.value(u"hint"));
        reason.filter = jsonText(r.value(u"filter"));
        d.reasons.append(reason);
    }
    for (const QJsonObject &a : objects(o.value(u"by_agent"))) {
        DecisionAgent agent;
        agent.agentId = jsonText(a.value(u"agent_id"));
        agent.agentName = jsonText(a.value(u"agent_name"));
        agent.breached = count(a.value(u"breached"));
        agent.active = count(a.value(u"active"));
        d.byAgent.append(agent);
    }
    // Blank and non-string entries are dropped. Trimming serves only the test: a kept text is
    // stored with its own surrounding spaces.
    for (const QJsonValue &h : o.value(u"highlights").toArray())
        if (h.isString() && !h.toString().trimmed().isEmpty()) d.highlights.append(h.toString());
    for (const QJsonObject &w : objects(o.value(u"worst"))) {
        DecisionTicket t;
        t.id = jsonText(w.value(u"id"));
        t.ticketNumber = jsonText(w.value(u"ticket_number"));
        t.title = jsonText(w.value(u"title"));
        t.agentName = jsonText(w.value(u"agent_name"));
        t.overByMinutes = number(w.value(u"over_by_minutes")).value_or(0);
        d.worst.append(t);
    }
    return d;
}

// Reading cannot fail: a missing section converts to an empty object, whose lookups then give 0
// through count(), so a partial answer still yields a usable summary.
DashboardSummary DashboardSummary::fromJson(const QJsonObject &data)
{
    DashboardSummary s;
    const QJsonObject stats = data.value(u"stats").toObject();
    s.stats.total = count(stats.value(u"total"));
    s.stats.open = count(stats.value(u"open"));
    s.stats.pending = count(stats.value(u"pending"));
    s.stats.closed = count(stats.value(u"closed"));
    s.stats.agents = count(stats.value(u"agents"));
    s.stats.contacts = count(stats.value(u"contacts"));
    s.stats.customers = count(stats.value(u"customers"));
    const QJsonObject work = data.value(u"my_work").toObject();
    s.assignedToMe = count(work.value(u"assigned_to_me"));
    s.myUnread = count(work.value(u"unread"));
    const QJsonObject summary = data.value(u"summary").toObject();
    s.myTickets = count(summary.value(u"my_tickets"));
    s.todayCreated = count(summary.value(u"today_created"));
    s.unreadTickets = count(summary.value(u"unread_tickets"));
    const QJsonObject attention = data.value(u"need_attention").toObject();
    s.highPriority = count(attention.value(u"high_priority"));
    s.slaNearingBreach = count(attention.value(u"sla_nearing_breach"));
    const QJsonObject performance = data.value(u"my_performance").toObject();
    s.resolvedToday = count(performance.value(u"resolved_today"));
    // Stays optional, so an absent average can be told apart from an average of 0 minutes;
    // completionRate below merges the two cases into 0.
    s.avgResponseMinutes = number(performance.value(u"avg_response_minutes"));
    s.completionRate = number(performance.value(u"completion_rate")).value_or(0);
    for (const QJsonObject &m : objects(data.value(u"monthly_stats"))) {
        MonthlyCount month;
        month.month = jsonText(m.value(u"month"));
        // Monthly counts are floored at 0, so -3 becomes 0; the other counts keep a negative value
        // as sent.
        month.count = std::max(0, count(m.value(u"count")));
        s.monthly.append(month);
    }
    for (const QJsonObject &t : objects(data.value(u"recent_tickets")))
        s.recent.append(RecentTicket::fromJson(t));
    // An empty object still produces a report, with its counts at 0 and its lists empty; only a
    // missing or non-object value leaves decision unset.
    if (data.value(u"decision").isObject())
        s.decision = DecisionReport::fromJson(data.value(u"decision").toObject());
    return s;
}
