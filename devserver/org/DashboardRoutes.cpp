// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboard summary: counts, the caller's own work and output, a monthly series, recent
// tickets and, when SLA clocks ran out, the decision report. Everything is computed from the
// organisation's tickets at the moment of the request, so closing a ticket moves the figures.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"
#include "org/TicketJson.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Builds one JSON object per request, mostly from a single load of the organisation's tickets.
// loadRows reads them newest first into plain rows, summary counts over those rows, and
// decisionReport takes the same rows for the SLA part. One `now` is read at the start and handed
// down, so every deadline is judged at the same instant. The agent and contact counts and the
// average response time need queries of their own. Nothing is written or kept between requests.
// The names below are indexed by a ticket's priority, which loadRows clamps to 0..3.
const char *const kPriorityNames[] = { "low", "medium", "high", "urgent" };

/// One ticket as the dashboard needs it.
struct Row {
    QString id;
    QString number;
    QString title;
    QString statusName;
    // Category of the ticket's status, not its id. Below 3 the ticket is active; 0, 1 and 4 feed
    // the open, pending and closed figures.
    int system = 0;
    int priority = 0;
    // agentId names the row in `agents`, agentUserId the account behind it. Ownership is tested
    // against the caller with agentUserId, so the two must not be swapped.
    QString agentId;
    QString agentUserId;
    QString agentName;
    QDateTime created;
    // These times are invalid when the column is null or empty. The methods below read an invalid
    // deadline as "no target" and an invalid response or resolution time as "clock still running".
    QDateTime responseDue;
    QDateTime resolutionDue;
    QDateTime firstResponse;
    QDateTime resolved;
    bool unread = false;
    bool participant = false;

    // A ticket whose status row is missing loads as category 0 and so counts as active.
    bool active() const { return system < 3; }
    /// Minutes past the response deadline (0 when met or still running).
    qint64 responseOver(const QDateTime &now) const
    {
        if (!responseDue.isValid()) return 0;
        const QDateTime end = firstResponse.isValid() ? firstResponse : now;
        // Whole minutes, rounded down: 90 seconds late gives 1, while 30 seconds late gives 0
        // although responseBreached already says true. An early reply yields a negative span,
        // which max turns into 0.
        return std::max<qint64>(0, responseDue.secsTo(end) / 60);
    }
    qint64 resolutionOver(const QDateTime &now) const
    {
        if (!resolutionDue.isValid()) return 0;
        const QDateTime end = resolved.isValid() ? resolved : now;
        return std::max<qint64>(0, resolutionDue.secsTo(end) / 60);
    }
    bool responseBreached(const QDateTime &now) const
    {
        if (!responseDue.isValid()) return false;
        // A reply exactly on the deadline is in time. A late reply remains a breach for good;
        // answering stops the clock but does not clear the miss.
        return firstResponse.isValid() ? firstResponse > responseDue : now > responseDue;
    }
    bool resolutionBreached(const QDateTime &now) const
    {
        if (!resolutionDue.isValid()) return false;
        return resolved.isValid() ? resolved > resolutionDue : now > resolutionDue;
    }
    bool breached(const QDateTime &now) const
    {
        return responseBreached(now) || resolutionBreached(now);
    }
    bool nearing(const QDateTime &now, int minutes) const
    {
        const QDateTime until = now.addSecs(qint64(minutes) * 60);
        auto within = [&](const QDateTime &due, const QDateTime &done) {
            // Only a running clock can be near its deadline, and both ends of the window count. At
            // 10:00 with 60 minutes, a deadline at 10:45 or 11:00 qualifies, one at 11:01 or 9:59
            // does not.
            return !done.isValid() && due.isValid() && due >= now && due <= until;
        };
        return within(responseDue, firstResponse) || within(resolutionDue, resolved);
    }
};

QDateTime timeOf(const QVariant &v)
{
    // Null and empty text both become an invalid time, which is what the isValid checks in Row
    // rely on.
    return v.isNull() || v.toString().isEmpty() ? QDateTime() : parseIso(v.toString());
}

QList<Row> loadRows(Database &db, const OrgContext &ctx)
{
    // Unread means a message by someone else, not deleted, that is newer than the caller's read
    // marker. Without a marker the comparison falls back to '', which sorts before any timestamp
    // text, so every such message counts. The COALESCE on sender_id keeps messages without a
    // sender, since comparing NULL would drop them. The LEFT JOINs keep tickets that have no
    // agent.
    const QString sql = uR"(SELECT t.id, t.ticket_number, t.title, t.priority, t.created_at,
  t.response_due_at, t.resolution_due_at, t.first_response_at, t.resolved_at,
  s.name AS status_name, s.system_status, t.assigned_agent_id, a.user_id AS agent_user_id,
  TRIM(COALESCE(u.first_name, '') || ' ' || COALESCE(u.last_name, '')) AS agent_name,
  EXISTS (SELECT 1 FROM messages m WHERE m.ticket_id = t.id AND m.deleted = 0
    AND COALESCE(m.sender_id, '') <> ? AND m.created_at > COALESCE(
    (SELECT r.last_read_at FROM ticket_reads r WHERE r.ticket_id = t.id AND r.user_id = ?), '')) AS unread,
  EXISTS (SELECT 1 FROM participants p WHERE p.ticket_id = t.id AND p.user_id = ?) AS participant
FROM tickets t
LEFT JOIN ticket_statuses s ON s.id = t.status_id
LEFT JOIN agents a ON a.id = t.assigned_agent_id
LEFT JOIN users u ON u.id = a.user_id
WHERE t.org_id = ?
ORDER BY t.created_at DESC, t.ticket_number DESC)"_s;
    QList<Row> rows;
    // The placeholders are positional: the caller's id serves the sender, read marker and
    // participant tests in turn, and the organisation comes last.
    for (const QVariantMap &m : db.all(sql, { ctx.user.id, ctx.user.id, ctx.user.id, ctx.orgId })) {
        Row r;
        r.id = m.value(u"id"_s).toString();
        r.number = m.value(u"ticket_number"_s).toString();
        r.title = m.value(u"title"_s).toString();
        r.statusName = m.value(u"status_name"_s).toString();
        r.system = m.value(u"system_status"_s).toInt();
        // Keeps the value a valid index into kPriorityNames whatever the column holds.
        r.priority = std::clamp(m.value(u"priority"_s).toInt(), 0, 3);
        r.agentId = m.value(u"assigned_agent_id"_s).toString();
        r.agentUserId = m.value(u"agent_user_id"_s).toString();
        r.agentName = m.value(u"agent_name"_s).toString();
        r.created = timeOf(m.value(u"created_at"_s));
        r.responseDue = timeOf(m.value(u"response_due_at"_s));
        r.resolutionDue = timeOf(m.value(u"resolution_due_at"_s));
        r.firstResponse = timeOf(m.value(u"first_response_at"_s));
        r.resolved = timeOf(m.value(u"resolved_at"_s));
        r.unread = m.value(u"unread"_s).toBool();
        r.participant = m.value(u"participant"_s).toBool();
        rows.append(r);
    }
    return rows;
}

QJsonObject decisionReport(
    const QList<Row> &all, const OrgContext &ctx, bool orgScope, const QDateTime &now)
{
    // `oldest` and `worst` point into this list, so it must not change once the loop below has
    // begun.
    QList<Row> rows;
    for (const Row &r : all) {
        if (!r.active()) continue;
        // Without organisation scope a ticket counts if the caller is its agent or one of its
        // participants.
        if (orgScope || r.agentUserId == ctx.user.id || r.participant) rows.append(r);
    }
    int open = 0, unassigned = 0, breached = 0, responseBreached = 0, resolutionBreached = 0,
        nearing = 0, breachedUnassigned = 0, breachedWaiting = 0, breachedNoResponse = 0,
        breachedOverdue = 0;
    const Row *oldest = nullptr;
    struct AgentTally {
        QString name;
        int breached = 0;
        int active = 0;
    };
    std::map<QString, AgentTally> byAgent;
    QList<std::pair<qint64, const Row *>> worst;
    for (const Row &r : rows) {
        if (r.system == 0) ++open;
        if (r.agentId.isEmpty()) ++unassigned;
        if (r.nearing(now, 60)) ++nearing;
        if (!oldest || r.created < oldest->created) oldest = &r;
        if (!r.agentId.isEmpty()) {
            AgentTally &tally = byAgent[r.agentId];
            tally.name = r.agentName;
            ++tally.active;
        }
        // Everything above counts all active tickets in scope; from here on only breached ones get
        // through.
        if (!r.breached(now)) continue;
        ++breached;
        if (r.responseBreached(now)) ++responseBreached;
        if (r.resolutionBreached(now)) ++resolutionBreached;
        // The first match wins, so each breached ticket gets one reason and the four counts add up
        // to `breached`. A ticket without an owner that also lacks a reply counts only as
        // unassigned. The response and resolution counts above differ: a ticket that missed both
        // targets is in both.
        if (r.agentId.isEmpty())
            ++breachedUnassigned;
        else if (r.system == 2)
            ++breachedWaiting;
        else if (!r.firstResponse.isValid())
            ++breachedNoResponse;
        else
            ++breachedOverdue;
        if (!r.agentId.isEmpty()) ++byAgent[r.agentId].breached;
        // A ticket late on both clocks is ranked by the worse one: 20 minutes over on response and
        // 45 on resolution gives 45.
        worst.append({ std::max(r.responseOver(now), r.resolutionOver(now)), &r });
    }
    // An empty object means there is nothing to report, and summary then leaves out the `decision`
    // key. Past this point `rows` has at least one entry.
    if (breached == 0) return {};

    QJsonArray reasons;
    auto reason = [&](const char *key, int count, const QString &label, const QString &hint,
                      const char *filter) {
        // Reasons that match no ticket are left out, so the list may be shorter than four.
        if (count <= 0) return;
        reasons.append(QJsonObject { { u"key"_s, QString::fromLatin1(key) }, { u"count"_s, count },
            { u"label"_s, label }, { u"hint"_s, hint },
            { u"filter"_s, QString::fromLatin1(filter) } });
    };
    reason("unassigned", breachedUnassigned, u"nobody picked them up"_s,
        u"Assign an owner first; the clock kept running while they waited in New."_s, "New");
    reason("no_response", breachedNoResponse, u"no first reply"_s,
        u"An agent owns them but the customer has not heard back yet."_s, "Open");
    reason("waiting_customer", breachedWaiting, u"waiting on the customer"_s,
        u"Paused on our side; consider a reminder or closing them."_s, "WaitingCustomer");
    reason("resolution", breachedOverdue, u"resolution overdue"_s,
        u"Answered, but not resolved within the policy's time."_s, "Pending");

    QJsonArray agents;
    // Agents with active tickets but no breach are listed too, with a zero. The map yields them in
    // order of agent id, not by number of breaches.
    for (const auto &[id, tally] : byAgent)
        agents.append(QJsonObject { { u"agent_id"_s, id }, { u"agent_name"_s, tally.name },
            { u"breached"_s, tally.breached }, { u"active"_s, tally.active } });

    // Stable, so tickets equally late keep the newest-first order from loadRows.
    std::stable_sort(
        worst.begin(), worst.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QJsonArray worstJson;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, worst.size()); ++i) {
        const Row &r = *worst.at(i).second;
        worstJson.append(QJsonObject { { u"id"_s, r.id }, { u"ticket_number"_s, r.number },
            { u"title"_s, r.title }, { u"agent_name"_s, r.agentName },
            { u"over_by_minutes"_s, worst.at(i).first } });
    }

    QJsonArray highlights;
    highlights.append(
        u"%1 of %2 active tickets have missed an SLA target."_s.arg(breached).arg(rows.size()));
    if (breachedUnassigned > 0)
        highlights.append(
            u"%1 breached tickets have no owner: assigning them is the quickest win."_s.arg(
                breachedUnassigned));
    if (nearing > 0) highlights.append(u"%1 more will breach within the hour."_s.arg(nearing));
    // The text uses whole hours and `oldest_open` below a fraction: an age of 5400 seconds reads
    // as 1 hour here and as 1.5 there.
    if (oldest)
        highlights.append(u"The oldest open ticket has waited %1 hours."_s.arg(
            oldest->created.secsTo(now) / 3600));

    QJsonObject out { { u"scope"_s, orgScope ? u"organization"_s : u"participant"_s },
        { u"active"_s, rows.size() }, { u"open"_s, open }, { u"unassigned"_s, unassigned },
        { u"sla_breached"_s, breached }, { u"response_breached"_s, responseBreached },
        { u"resolution_breached"_s, resolutionBreached }, { u"sla_nearing"_s, nearing },
        { u"reasons"_s, reasons }, { u"by_agent"_s, agents }, { u"highlights"_s, highlights },
        { u"worst"_s, worstJson } };
    if (oldest)
        out.insert(u"oldest_open"_s,
            QJsonObject { { u"id"_s, oldest->id }, { u"ticket_number"_s, oldest->number },
                { u"age_hours"_s, double(oldest->created.secsTo(now)) / 3600.0 } });
    return out;
}

/// Minutes from creation to the first move into an "in progress" category, averaged over the
/// caller's tickets.
double averageResponseMinutes(Database &db, const OrgContext &ctx)
{
    // julianday differences are in days, hence the factor 1440: half a day gives 720 minutes. MIN
    // picks the first move when a ticket entered category 1 several times, and the inner join
    // drops tickets that never did. Waits of 30 and 90 minutes average to 60.
    const QVariant v
        = db.scalar(uR"(SELECT AVG((julianday(h.first_move) - julianday(t.created_at)) * 1440.0)
FROM tickets t
JOIN (SELECT sh.ticket_id, MIN(sh.changed_at) AS first_move FROM status_history sh
      JOIN ticket_statuses st ON st.id = sh.ticket_status_id AND st.system_status = 1
      GROUP BY sh.ticket_id) h ON h.ticket_id = t.id
WHERE t.org_id = ? AND t.assigned_agent_id IN (SELECT id FROM agents WHERE user_id = ?))"_s,
            { ctx.orgId, ctx.user.id });
    // AVG over no tickets is NULL; it is reported as 0.
    return v.isNull() ? 0.0 : v.toDouble();
}

QJsonObject summary(Services &s, const OrgContext &ctx)
{
    Database &db = *s.db;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // "Today" starts at midnight UTC, not at the caller's local midnight.
    const QDateTime dayStart(now.date(), QTime(0, 0), Qt::UTC);
    const QList<Row> rows = loadRows(db, ctx);

    int open = 0, pending = 0, closed = 0, assignedToMe = 0, myUnread = 0, myTickets = 0,
        todayCreated = 0, unread = 0, high = 0, nearing = 0, resolvedToday = 0, myDone = 0;
    for (const Row &r : rows) {
        // The empty check keeps tickets without an agent from ever passing as the caller's.
        const bool mine = !r.agentUserId.isEmpty() && r.agentUserId == ctx.user.id;
        // Categories 2 and 3 have no counter here, so open, pending and closed need not add up to
        // the total.
        if (r.system == 0) ++open;
        if (r.system == 1) ++pending;
        if (r.system == 4) ++closed;
        if (r.created >= dayStart) ++todayCreated;
        if (r.unread) ++unread;
        if (r.active() && r.priority >= 2) ++high;
        if (r.active() && r.nearing(now, 60)) ++nearing;
        // The counters above cover the whole organisation, those below only tickets assigned to
        // the caller.
        if (!mine) continue;
        ++myTickets;
        if (r.active()) ++assignedToMe;
        if (r.active() && r.unread) ++myUnread;
        if (!r.active()) ++myDone;
        // Needs a resolution time as well, so an inactive ticket without one raises myDone but not
        // this figure.
        if (!r.active() && r.resolved.isValid() && r.resolved >= dayStart) ++resolvedToday;
    }

    // Each query passed in must have exactly one placeholder, for the organisation.
    auto count = [&](const QString &sql) { return db.scalar(sql, { ctx.orgId }).toInt(); };
    const QJsonObject stats { { u"total"_s, rows.size() }, { u"open"_s, open },
        { u"pending"_s, pending }, { u"closed"_s, closed },
        { u"agents"_s, count(u"SELECT COUNT(*) FROM agents WHERE org_id = ?"_s) },
        { u"contacts"_s, count(u"SELECT COUNT(*) FROM contacts WHERE org_id = ? AND type = 0"_s) },
        { u"customers"_s,
            count(u"SELECT COUNT(*) FROM contacts WHERE org_id = ? AND type = 1"_s) } };

    // Six calendar months, oldest first, labelled by the short month name.
    QJsonArray monthly;
    // Starting from the first of the month matters: addMonths shortens days a month lacks, so
    // counting back from the 31st would give uneven bounds. In March the loop runs from 1 October
    // to 1 March.
    const QDate thisMonth(now.date().year(), now.date().month(), 1);
    for (int back = 5; back >= 0; --back) {
        const QDate from = thisMonth.addMonths(-back);
        const QDate to = from.addMonths(1);
        int n = 0;
        // The upper bound is excluded, so a ticket created on the first belongs to one month only.
        for (const Row &r : rows)
            if (r.created.date() >= from && r.created.date() < to) ++n;
        monthly.append(QJsonObject {
            { u"month"_s, QLocale::c().monthName(from.month(), QLocale::ShortFormat) },
            { u"count"_s, n } });
    }

    QJsonArray recent;
    // The rows are already sorted newest first, so the first 20 are the latest.
    for (qsizetype i = 0; i < std::min<qsizetype>(20, rows.size()); ++i) {
        const Row &r = rows.at(i);
        recent.append(QJsonObject { { u"id"_s, r.id }, { u"ticket_number"_s, r.number },
            { u"title"_s, r.title }, { u"status_name"_s, r.statusName },
            { u"priority"_s, QString::fromLatin1(kPriorityNames[r.priority]) },
            { u"created_at"_s, isoTime(r.created) }, { u"agent_name"_s, r.agentName } });
    }

    const double minutes = averageResponseMinutes(db, ctx);
    QJsonObject data { { u"stats"_s, stats },
        { u"my_work"_s,
            QJsonObject { { u"assigned_to_me"_s, assignedToMe }, { u"unread"_s, myUnread } } },
        { u"summary"_s,
            QJsonObject { { u"my_tickets"_s, myTickets }, { u"today_created"_s, todayCreated },
                { u"unread_tickets"_s, unread } } },
        { u"need_attention"_s,
            QJsonObject { { u"high_priority"_s, high }, { u"sla_nearing_breach"_s, nearing } } },
        { u"my_performance"_s,
            QJsonObject { { u"resolved_today"_s, resolvedToday },
                { u"avg_response_minutes"_s, minutes },
                { u"completion_rate"_s,
                    myTickets == 0 ? 0.0 : 100.0 * double(myDone) / double(myTickets) } } },
        { u"monthly_stats"_s, monthly }, { u"recent_tickets"_s, recent } };

    // The whole organisation for those who may see reports; else the tickets the caller is on.
    const bool orgScope = ctx.isOwner || s.auth->hasPermission(ctx, u"report"_s, u"read"_s);
    // The scope affects only this report; the figures above are computed the same way for
    // everyone.
    const QJsonObject decision = decisionReport(rows, ctx, orgScope, now);
    if (!decision.isEmpty()) data.insert(u"decision"_s, decision);
    return data;
}

} // namespace

void registerDashboardRoutes(Router &router, Services &s)
{
    // The handler keeps a reference to the services, so they must outlive the router.
    addOrgRoute(router, s, "GET", u"/dashboard"_s, [&s](Request &, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"dashboard"_s, u"read"_s);
        return ok(summary(s, ctx));
    });
}

} // namespace ombrel::devserver
