// SPDX-License-Identifier: GPL-3.0-or-later
// Tickets: lists, counters, search, reading, creation, changes, status and assignment.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/Events.h"
#include "org/OrgRoutes.h"
#include "org/CustomFields.h"
#include "org/TicketJson.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

const QString kFrom = uR"( FROM tickets t
LEFT JOIN ticket_statuses s ON s.id = t.status_id
LEFT JOIN agents a ON a.id = t.assigned_agent_id
LEFT JOIN contacts c ON c.id = t.contact_id )"_s;

const QString kUnreadExpr
    = uR"((SELECT COUNT(*) FROM messages m WHERE m.ticket_id = t.id AND m.deleted = 0
  AND COALESCE(m.sender_id, '') <> ? AND m.created_at > COALESCE(
  (SELECT r.last_read_at FROM ticket_reads r WHERE r.ticket_id = t.id AND r.user_id = ?), '')))"_s;

const QString kParticipantExpr
    = u"EXISTS (SELECT 1 FROM participants pp WHERE pp.ticket_id = t.id AND pp.user_id = ?)"_s;

const QString kBreachedExpr = uR"(((t.first_response_at IS NULL AND t.response_due_at < ?)
  OR t.first_response_at > t.response_due_at
  OR (t.resolved_at IS NULL AND t.resolution_due_at < ?)
  OR t.resolved_at > t.resolution_due_at))"_s;

/// The ticket holds a message (not deleted) from someone other than the bound user.
const QString kFromOthers
    = u"(t.message_senders > 1 OR (t.message_senders = 1 AND t.first_sender <> ?))"_s;

struct TicketQuery {
    QStringList where;
    QVariantList binds;
    void add(const QString &clause, const QVariantList &b = {})
    {
        where.append(clause);
        binds.append(b);
    }
    QString clause() const
    {
        return where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s);
    }
};

TicketQuery baseQuery(const OrgContext &ctx)
{
    TicketQuery q;
    q.add(u"t.org_id = ?"_s, { ctx.orgId });
    return q;
}

/// Filters name the ticket's own columns only (categories and agents through sub-selects), so
/// counting a filtered list needs no joins.
QString inCategory(const QString &condition)
{
    return u"t.status_id IN (SELECT id FROM ticket_statuses WHERE system_status "_s + condition
        + u')';
}

const QString kAssignedToUser
    = u"t.assigned_agent_id IN (SELECT id FROM agents WHERE user_id = ?)"_s;

void applyFilterType(TicketQuery &q, const QString &filter, const OrgContext &ctx)
{
    const QString me = ctx.user.id;
    if (filter.isEmpty() || filter == u"all"_s || filter == u"recently"_s) return;
    if (filter == u"my_tickets"_s)
        q.add(kAssignedToUser, { me });
    else if (filter == u"participant_tickets"_s)
        q.add(kParticipantExpr, { me });
    else if (filter == u"new"_s)
        q.add(u"t.assigned_agent_id IS NULL AND "_s + inCategory(u"< 3"_s));
    else if (filter == u"open_status"_s)
        q.add(inCategory(u"= 0"_s));
    else if (filter == u"unread"_s)
        q.add(kUnreadExpr + u" > 0"_s, { me, me });
    else if (filter == u"pending"_s)
        q.add(inCategory(u"= 1"_s));
    else if (filter == u"waiting_customer"_s)
        q.add(inCategory(u"= 2"_s));
    else if (filter == u"resolved"_s)
        q.add(inCategory(u"= 3"_s));
    else if (filter == u"closed"_s)
        q.add(inCategory(u"= 4"_s));
    else if (filter == u"high"_s)
        q.add(u"t.priority = 2 AND "_s + inCategory(u"< 3"_s));
    else if (filter == u"urgent"_s)
        q.add(u"t.priority = 3 AND "_s + inCategory(u"< 3"_s));
    else if (filter == u"open"_s)
        q.add(inCategory(u"< 3"_s));
    else
        throw ApiError { 400, u"Unknown filter_type "_s + filter };
}

QString isoParam(const Request &r, const QString &name)
{
    const QDateTime t = parseIso(r.queryValue(name));
    if (!t.isValid()) throw ApiError { 400, name + u" must be an ISO 8601 time"_s };
    return isoTime(t);
}

void applyExtras(TicketQuery &q, const Request &r, const OrgContext &ctx)
{
    auto value = [&](const QString &name) { return r.queryValue(name).trimmed(); };
    QString statusIds = value(u"ticket_status_ids"_s);
    if (statusIds.isEmpty()) statusIds = value(u"ticket_status_id"_s);
    if (!statusIds.isEmpty()) {
        const QStringList ids = statusIds.split(u',', Qt::SkipEmptyParts).mid(0, 50);
        QStringList marks;
        QVariantList binds;
        for (const QString &id : ids) {
            marks.append(u"?"_s);
            binds.append(id.trimmed());
        }
        q.add(u"t.status_id IN ("_s + marks.join(u',') + u')', binds);
    }
    const QString agent = value(u"assigned_agent_id"_s);
    if (agent == u"unassigned"_s || agent == u"none"_s)
        q.add(u"t.assigned_agent_id IS NULL"_s);
    else if (!agent.isEmpty())
        q.add(u"(t.assigned_agent_id = ? OR "_s + kAssignedToUser + u')', { agent, agent });
    const QString system = value(u"system_status"_s);
    if (!system.isEmpty()) {
        bool okay = false;
        int v = system.toInt(&okay);
        if (!okay) {
            for (int i = 0; i <= 4; ++i) {
                if (systemStatusLabel(i).compare(system, Qt::CaseInsensitive) == 0
                    || QString(systemStatusLabel(i))
                            .replace(u' ', u'_')
                            .compare(system, Qt::CaseInsensitive)
                        == 0) {
                    v = i;
                    okay = true;
                }
            }
        }
        if (!okay || v < 0 || v > 4) throw ApiError { 400, u"system_status must be 0 to 4"_s };
        q.add(inCategory(u"= ?"_s), { v });
    }
    if (!value(u"sla_policy_id"_s).isEmpty())
        q.add(u"t.sla_policy_id = ?"_s, { value(u"sla_policy_id"_s) });
    if (!value(u"priority"_s).isEmpty()) {
        bool okay = false;
        const int p = value(u"priority"_s).toInt(&okay);
        if (!okay || p < 0 || p > 3) throw ApiError { 400, u"priority must be 0 to 3"_s };
        q.add(u"t.priority = ?"_s, { p });
    }
    if (value(u"participant_only"_s) == u"true"_s)
        q.add(u"("_s + kParticipantExpr + u" OR "_s + kAssignedToUser + u')',
            { ctx.user.id, ctx.user.id });
    const QString now = isoNow();
    if (!value(u"sla_breached"_s).isEmpty()) q.add(kBreachedExpr, { now, now });
    const QString nearing = value(u"sla_nearing"_s);
    if (!nearing.isEmpty()) {
        int minutes = value(u"sla_nearing_minutes"_s).toInt();
        if (minutes <= 0) minutes = 60;
        const QString until
            = isoTime(QDateTime::currentDateTimeUtc().addSecs(qint64(minutes) * 60));
        const QString response
            = u"(t.first_response_at IS NULL AND t.response_due_at BETWEEN ? AND ?)"_s;
        const QString resolution
            = u"(t.resolved_at IS NULL AND t.resolution_due_at BETWEEN ? AND ?)"_s;
        if (nearing == u"response"_s)
            q.add(response, { now, until });
        else if (nearing == u"resolution"_s)
            q.add(resolution, { now, until });
        else
            q.add(u"("_s + response + u" OR "_s + resolution + u')', { now, until, now, until });
    }
    for (const auto &[clause, binds] : customFieldFilterClauses(r.queryValue(u"cf_filters"_s)))
        q.add(clause, binds);
    if (!value(u"created_after"_s).isEmpty())
        q.add(u"t.created_at >= ?"_s, { isoParam(r, u"created_after"_s) });
    if (!value(u"created_before"_s).isEmpty())
        q.add(u"t.created_at <= ?"_s, { isoParam(r, u"created_before"_s) });
}

QString orderBy(const Request &r)
{
    static const QHash<QString, QString> columns {
        { u"last_message_at"_s, u"t.activity_at"_s },
        { u"activity_at"_s, u"t.activity_at"_s },
        { u"created_at"_s, u"t.created_at"_s },
        { u"updated_at"_s, u"t.updated_at"_s },
        { u"priority"_s, u"t.priority"_s },
        { u"ticket_number"_s, u"t.ticket_number"_s },
    };
    const QString by = r.queryValue(u"sort_by"_s);
    const QString order = r.queryValue(u"sort_order"_s).toLower();
    if (!by.isEmpty() && !columns.contains(by)) throw ApiError { 400, u"Unknown sort_by "_s + by };
    if (!order.isEmpty() && order != u"asc"_s && order != u"desc"_s)
        throw ApiError { 400, u"sort_order must be asc or desc"_s };
    return u" ORDER BY "_s + columns.value(by, u"t.activity_at"_s)
        + (order == u"asc"_s ? u" ASC"_s : u" DESC"_s) + u", t.ticket_number DESC"_s;
}

Response ticketPage(
    Services &s, const OrgContext &ctx, const TicketQuery &q, const Paging &p, const QString &order)
{
    const qint64 total
        = s.db->scalar(u"SELECT COUNT(*) FROM tickets t"_s + q.clause(), q.binds).toLongLong();
    QVariantList binds { ctx.user.id, ctx.user.id };
    binds.append(q.binds);
    binds.append(p.limit);
    binds.append(p.offset());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray items;
    for (const QVariantMap &row :
        s.db->all(ticketSelect() + q.clause() + order + u" LIMIT ? OFFSET ?"_s, binds))
        items.append(ticketJson(row, now));
    return listResponse(items, p.page, p.limit, total);
}

QString defaultStatus(Services &s, const QString &orgId)
{
    return s.db
        ->scalar(
            u"SELECT id FROM ticket_statuses WHERE org_id = ? ORDER BY system_status, order_number LIMIT 1"_s,
            { orgId })
        .toString();
}

void requireContact(Services &s, const OrgContext &ctx, const QString &id, int type,
    FieldErrors &errors, const QString &field)
{
    if (!s.db->one(u"SELECT 1 FROM contacts WHERE id = ? AND org_id = ? AND type = ?"_s,
            { id, ctx.orgId, type }))
        errors.add(field, type == 0 ? u"Unknown contact"_s : u"Unknown customer organization"_s);
}

Response createTicket(
    Services &s, const OrgContext &ctx, const QJsonObject &b, const QString &contactFromPath)
{
    FieldErrors errors;
    const QString title = body::string(b, u"title"_s, 255, &errors).value_or(QString()).trimmed();
    if (title.isEmpty()) errors.add(u"title"_s, u"Title is required"_s);
    const QString description
        = body::string(b, u"description"_s, 20000, &errors).value_or(QString());
    const int priority = body::integer(b, u"priority"_s, 0, 3, &errors).value_or(1);
    QString statusId = body::string(b, u"ticket_status_id"_s, 64, &errors).value_or(QString());
    if (statusId.isEmpty())
        statusId = defaultStatus(s, ctx.orgId);
    else if (!s.db->one(u"SELECT 1 FROM ticket_statuses WHERE id = ? AND org_id = ?"_s,
                 { statusId, ctx.orgId }))
        errors.add(u"ticket_status_id"_s, u"Unknown ticket status"_s);
    QString contactId = contactFromPath.isEmpty()
        ? body::string(b, u"contact_id"_s, 64).value_or(QString())
        : contactFromPath;
    QString customerId = body::string(b, u"customer_id"_s, 64).value_or(QString());
    if (!contactId.isEmpty()) requireContact(s, ctx, contactId, 0, errors, u"contact_id"_s);
    if (!customerId.isEmpty()) requireContact(s, ctx, customerId, 1, errors, u"customer_id"_s);
    if (!contactFromPath.isEmpty() && customerId.isEmpty())
        customerId = s.db->scalar(u"SELECT customer_id FROM contacts WHERE id = ?"_s, { contactId })
                         .toString();
    errors.throwIfAny();
    if (statusId.isEmpty()) throw ApiError { 409, u"The organization has no ticket statuses"_s };

    TicketDraft draft;
    draft.title = title;
    draft.description = description;
    draft.priority = priority;
    draft.statusId = statusId;
    draft.contactId = contactId;
    draft.customerId = customerId;
    draft.createdByUserId = ctx.user.id;
    draft.createdByName = ctx.user.displayName();
    const QString id = insertTicket(s, ctx.orgId, draft);
    const QJsonObject ticket = loadTicketJson(*s.db, ctx, id);
    s.events->ticketCreated(ctx, ticket);
    return created(ticket, u"Ticket created"_s);
}

} // namespace

QString defaultTicketStatus(Services &s, const QString &orgId)
{
    return defaultStatus(s, orgId);
}

QString insertTicket(Services &s, const QString &orgId, const TicketDraft &d)
{
    const QString id = newId();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto policy = s.db->one(
        u"SELECT * FROM sla_policies WHERE org_id = ? AND priority = ? ORDER BY created_at LIMIT 1"_s,
        { orgId, d.priority });
    {
        Transaction tx(*s.db);
        const qint64 number
            = s.db->scalar(
                      u"SELECT COALESCE(MAX(ticket_number), 1000) + 1 FROM tickets WHERE org_id = ?"_s,
                      { orgId })
                  .toLongLong();
        s.db->exec(
            u"INSERT INTO tickets(id, org_id, ticket_number, title, description, priority, "
            u"status_id, "
            "contact_id, customer_id, created_by_user_id, created_by_name, created_at, updated_at, "
            "activity_at, "
            "sla_policy_id, response_due_at, resolution_due_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            { id, orgId, number, d.title, d.description, d.priority, d.statusId,
                d.contactId.isEmpty() ? QVariant() : QVariant(d.contactId),
                d.customerId.isEmpty() ? QVariant() : QVariant(d.customerId),
                d.createdByUserId.isEmpty() ? QVariant() : QVariant(d.createdByUserId),
                d.createdByName, isoTime(now), isoTime(now), isoTime(now),
                policy ? policy->value(u"id"_s) : QVariant(),
                policy ? QVariant(
                    isoTime(now.addSecs(policy->value(u"response_time"_s).toLongLong() * 60)))
                       : QVariant(),
                policy ? QVariant(
                    isoTime(now.addSecs(policy->value(u"resolution_time"_s).toLongLong() * 60)))
                       : QVariant() });
        const QString statusName
            = s.db->scalar(u"SELECT name FROM ticket_statuses WHERE id = ?"_s, { d.statusId })
                  .toString();
        s.db->exec(u"INSERT INTO status_history(id, ticket_id, ticket_status_id, status_name, "
                   u"changed_at, changed_by_name) "
                   "VALUES(?,?,?,?,?,?)"_s,
            { newId(), id, d.statusId, statusName, isoTime(now), d.createdByName });
        if (!d.contactId.isEmpty()) {
            const auto contact = s.db->one(
                u"SELECT display_name, email FROM contacts WHERE id = ?"_s, { d.contactId });
            addParticipant(s, id, d.contactId, contact->value(u"display_name"_s).toString(),
                contact->value(u"email"_s).toString(), 0);
        }
        const QJsonArray autoIds = QJsonDocument::fromJson(
            s.db->scalar(u"SELECT auto_participant_ids FROM ticket_settings WHERE org_id = ?"_s,
                    { orgId })
                .toByteArray())
                                       .array();
        for (const QJsonValue &v : autoIds) {
            const auto agent = s.db->one(
                u"SELECT u.id, u.email, u.first_name || ' ' || u.last_name AS name FROM agents a "
                "JOIN users u ON u.id = a.user_id WHERE a.org_id = ? AND a.user_id = ?"_s,
                { orgId, v.toString() });
            if (agent)
                addParticipant(s, id, agent->value(u"id"_s).toString(),
                    agent->value(u"name"_s).toString(), agent->value(u"email"_s).toString(), 2);
        }
        tx.commit();
    }
    return id;
}

bool addParticipant(Services &s, const QString &ticketId, const QString &userId,
    const QString &name, const QString &email, int type)
{
    return s.db->exec(u"INSERT OR IGNORE INTO participants(id, ticket_id, user_id, user_name, "
                      u"user_email, type, created_at) "
                      "VALUES(?,?,?,?,?,?,?)"_s,
               { newId(), ticketId, userId, name, email, type, isoNow() })
        == 1;
}

void changeTicketStatus(
    Services &s, const OrgContext &ctx, const QString &ticketId, const QString &statusId)
{
    const QVariantMap before = requireTicket(*s.db, ctx, ticketId);
    const auto status = s.db->one(
        u"SELECT * FROM ticket_statuses WHERE id = ? AND org_id = ?"_s, { statusId, ctx.orgId });
    if (!status) throw ApiError { 404, u"Ticket status not found"_s };
    if (before.value(u"status_id"_s).toString() == statusId) return;
    const QString now = isoNow();
    const int system = status->value(u"system_status"_s).toInt();
    const QString previous = before.value(u"status_name"_s).toString();
    const QString next = status->value(u"name"_s).toString();
    {
        Transaction tx(*s.db);
        s.db->exec(
            u"UPDATE tickets SET status_id = ?, updated_at = ?, resolved_at = CASE WHEN ? >= 3 "
            "THEN COALESCE(resolved_at, ?) ELSE NULL END WHERE id = ?"_s,
            { statusId, now, system, now, ticketId });
        s.db->exec(u"INSERT INTO status_history(id, ticket_id, ticket_status_id, status_name, "
                   u"changed_at, changed_by_name) "
                   "VALUES(?,?,?,?,?,?)"_s,
            { newId(), ticketId, statusId, next, now, ctx.user.displayName() });
        tx.commit();
    }
    s.events->postSystemLine(ticketId, u"Status changed from %1 to %2"_s.arg(previous, next),
        ctx.user.id, ctx.user.displayName());
    s.events->statusChanged(ctx, loadTicketJson(*s.db, ctx, ticketId), previous);
}

void assignTicket(
    Services &s, const OrgContext &ctx, const QString &ticketId, const QString &agentId)
{
    const QVariantMap before = requireTicket(*s.db, ctx, ticketId);
    const auto agent
        = s.db->one(u"SELECT a.id, a.user_id, u.email, u.first_name || ' ' || u.last_name AS name "
                    "FROM agents a JOIN users u ON u.id = a.user_id "
                    "WHERE a.org_id = ? AND (a.id = ? OR a.user_id = ?)"_s,
            { ctx.orgId, agentId, agentId });
    if (!agent) throw ApiError { 404, u"Agent not found"_s };
    if (before.value(u"assigned_agent_id"_s).toString() == agent->value(u"id"_s).toString()) return;
    const QString previous = before.value(u"agent_name"_s).toString().trimmed();
    const QString next = agent->value(u"name"_s).toString().trimmed();
    s.db->exec(u"UPDATE tickets SET assigned_agent_id = ?, updated_at = ? WHERE id = ?"_s,
        { agent->value(u"id"_s), isoNow(), ticketId });
    addParticipant(s, ticketId, agent->value(u"user_id"_s).toString(), next,
        agent->value(u"email"_s).toString(), 2);
    s.events->postSystemLine(ticketId,
        previous.isEmpty() ? u"Ticket assigned to %1"_s.arg(next)
                           : u"Ticket reassigned from %1 to %2"_s.arg(previous, next),
        ctx.user.id, ctx.user.displayName());
    s.events->assigned(ctx, loadTicketJson(*s.db, ctx, ticketId));
}

void registerTicketRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/tickets"_s, [&s](Request &r, const OrgContext &ctx) {
        TicketQuery q = baseQuery(ctx);
        applyFilterType(q, r.queryValue(u"filter_type"_s), ctx);
        applyExtras(q, r, ctx);
        return ticketPage(s, ctx, q, paging(r), orderBy(r));
    });

    addOrgRoute(router, s, "GET", u"/tickets/search"_s, [&s](Request &r, const OrgContext &ctx) {
        TicketQuery q = baseQuery(ctx);
        applyFilterType(q, r.queryValue(u"filter_type"_s), ctx);
        applyExtras(q, r, ctx);
        const QString text = r.queryValue(u"q"_s).trimmed().left(200);
        if (!text.isEmpty()) {
            QString like = text;
            like.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
            like = u'%' + like + u'%';
            q.add(
                u"(t.title LIKE ? ESCAPE '\\' OR t.description LIKE ? ESCAPE '\\' OR "
                u"CAST(t.ticket_number AS TEXT) LIKE ? ESCAPE '\\' "
                "OR t.contact_id IN (SELECT id FROM contacts WHERE display_name LIKE ? ESCAPE '\\'))"_s,
                { like, like, like, like });
        }
        return ticketPage(s, ctx, q, paging(r), orderBy(r));
    });

    addOrgRoute(router, s, "GET", u"/tickets/unread"_s, [&s](Request &r, const OrgContext &ctx) {
        TicketQuery q = baseQuery(ctx);
        applyFilterType(q, u"unread"_s, ctx);
        return ticketPage(s, ctx, q, paging(r), orderBy(r));
    });

    addOrgRoute(router, s, "GET", u"/tickets/report"_s, [&s](Request &r, const OrgContext &ctx) {
        TicketQuery q = baseQuery(ctx);
        applyFilterType(q, r.queryValue(u"filter_type"_s), ctx);
        applyExtras(q, r, ctx);
        return ticketPage(s, ctx, q, paging(r, 100, 500), orderBy(r));
    });

    addOrgRoute(router, s, "GET", u"/tickets/counts"_s, [&s](Request &, const OrgContext &ctx) {
        // One statement that reads no ticket row one by one: the organisation's tallies (kept by
        // triggers) summed per status; the tickets a single sender wrote to, the SLA-breached
        // tickets and the caller's participations found through their partial indexes. Unread:
        // the tickets with a message from someone else, corrected for the tickets the caller
        // has read (their few ticket_reads rows), where only the messages after the read count.
        const QString now = isoNow();
        const auto row = s.db->one(
            uR"(SELECT COALESCE(SUM(g.n), 0) AS all_tickets,
  COALESCE(SUM(g.mine), 0) AS my_tickets,
  COALESCE(SUM(CASE WHEN s.system_status < 3 THEN g.unassigned END), 0) AS new,
  COALESCE(SUM(CASE WHEN s.system_status = 0 THEN g.n END), 0) AS open,
  COALESCE(SUM(CASE WHEN s.system_status < 3 THEN g.n END), 0) AS all_active,
  COALESCE(SUM(g.with_senders), 0)
    - (SELECT COUNT(*) FROM tickets t
       WHERE t.org_id = ? AND t.message_senders = 1 AND t.first_sender = ?)
    - (SELECT COUNT(*) FROM ticket_reads r CROSS JOIN tickets t ON t.id = r.ticket_id
       WHERE r.user_id = ? AND t.org_id = ? AND )"_s + kFromOthers + uR"()
    + (SELECT COUNT(*) FROM ticket_reads r CROSS JOIN tickets t ON t.id = r.ticket_id
       WHERE r.user_id = ? AND t.org_id = ? AND EXISTS (SELECT 1 FROM messages m
         WHERE m.ticket_id = r.ticket_id AND m.created_at > r.last_read_at AND m.deleted = 0
         AND COALESCE(m.sender_id, '') <> ?)) AS unread,
  COALESCE(SUM(g.n), 0) AS recently,
  COALESCE(SUM(CASE WHEN s.system_status = 1 THEN g.n END), 0) AS pending,
  COALESCE(SUM(CASE WHEN s.system_status < 3 THEN g.high END), 0) AS high,
  COALESCE(SUM(CASE WHEN s.system_status < 3 THEN g.urgent END), 0) AS urgent,
  COALESCE(SUM(CASE WHEN s.system_status = 3 THEN g.n END), 0) AS resolved,
  COALESCE(SUM(CASE WHEN s.system_status = 4 THEN g.n END), 0) AS closed,
  COALESCE(SUM(CASE WHEN s.system_status = 2 THEN g.n END), 0) AS waiting_customer,
  (SELECT COUNT(*) FROM participants pp CROSS JOIN tickets t ON t.id = pp.ticket_id
   WHERE pp.user_id = ? AND t.org_id = ?) AS participant_tickets,
  (SELECT COUNT(*) FROM (
       SELECT id FROM tickets WHERE org_id = ? AND first_response_at IS NULL
           AND response_due_at < ?
       UNION SELECT id FROM tickets WHERE org_id = ? AND resolved_at IS NULL
           AND resolution_due_at < ?
       UNION SELECT id FROM tickets WHERE org_id = ?
           AND (first_response_at > response_due_at OR resolved_at > resolution_due_at)) b
     CROSS JOIN tickets t ON t.id = b.id JOIN ticket_statuses bs ON bs.id = t.status_id
   WHERE bs.system_status < 3) AS sla_breached
FROM (SELECT k.status_id, SUM(k.n) AS n,
    SUM(CASE WHEN k.agent_id = ? AND k.agent_id <> '' THEN k.n END) AS mine,
    SUM(CASE WHEN k.agent_id = '' THEN k.n END) AS unassigned,
    SUM(CASE WHEN k.priority = 2 THEN k.n END) AS high,
    SUM(CASE WHEN k.priority = 3 THEN k.n END) AS urgent,
    SUM(CASE WHEN k.senders > 0 THEN k.n END) AS with_senders
  FROM ticket_tallies k WHERE k.org_id = ? GROUP BY k.status_id) g
LEFT JOIN ticket_statuses s ON s.id = g.status_id)"_s,
            { ctx.orgId, ctx.user.id, ctx.user.id, ctx.orgId, ctx.user.id, ctx.user.id, ctx.orgId,
                ctx.user.id, ctx.user.id, ctx.orgId, ctx.orgId, now, ctx.orgId, now, ctx.orgId,
                ctx.agentId, ctx.orgId });
        QJsonObject counts;
        for (auto it = row->cbegin(); it != row->cend(); ++it)
            counts.insert(it.key(), it.value().toLongLong());
        return ok(counts);
    });

    addOrgRoute(router, s, "GET", u"/tickets/next-number"_s, [&s](Request &, const OrgContext &ctx) {
        const qint64 next
            = s.db->scalar(
                      u"SELECT COALESCE(MAX(ticket_number), 1000) + 1 FROM tickets WHERE org_id = ?"_s,
                      { ctx.orgId })
                  .toLongLong();
        return ok(QJsonObject { { u"code"_s, QString::number(next) } });
    });

    addOrgRoute(router, s, "POST", u"/tickets"_s, [&s](Request &r, const OrgContext &ctx) {
        return createTicket(s, ctx, r.jsonObject(), {});
    });

    addOrgRoute(router, s, "POST", u"/tickets/contact/{contactId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString contactId = r.param(u"contactId"_s);
            if (!s.db->one(u"SELECT 1 FROM contacts WHERE id = ? AND org_id = ? AND type = 0"_s,
                    { contactId, ctx.orgId }))
                throw ApiError { 404, u"Contact not found"_s };
            return createTicket(s, ctx, r.jsonObject(), contactId);
        });

    addOrgRoute(router, s, "GET", u"/tickets/contact/{contactId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            TicketQuery q = baseQuery(ctx);
            q.add(u"t.contact_id = ?"_s, { r.param(u"contactId"_s) });
            return ticketPage(s, ctx, q, paging(r), orderBy(r));
        });

    addOrgRoute(router, s, "GET", u"/tickets/organization/{customerId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            TicketQuery q = baseQuery(ctx);
            q.add(u"t.customer_id = ?"_s, { r.param(u"customerId"_s) });
            return ticketPage(s, ctx, q, paging(r), orderBy(r));
        });

    addOrgRoute(router, s, "GET", u"/tickets/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        return ok(loadTicketJson(*s.db, ctx, r.param(u"id"_s)));
    });

    addOrgRoute(router, s, "PUT", u"/tickets/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        const QString id = r.param(u"id"_s);
        requireTicket(*s.db, ctx, id);
        const QJsonObject b = r.jsonObject();
        FieldErrors errors;
        QStringList sets;
        QVariantList binds;
        if (const auto title = body::string(b, u"title"_s, 255)) {
            if (title->trimmed().isEmpty()) errors.add(u"title"_s, u"Title is required"_s);
            sets.append(u"title = ?"_s);
            binds.append(title->trimmed());
        }
        if (const auto d = body::string(b, u"description"_s, 20000)) {
            sets.append(u"description = ?"_s);
            binds.append(*d);
        }
        if (const auto p = body::integer(b, u"priority"_s, 0, 3)) {
            sets.append(u"priority = ?"_s);
            binds.append(*p);
        }
        if (b.contains(u"customer_id"_s)) {
            const QString c = body::string(b, u"customer_id"_s, 64).value_or(QString());
            if (!c.isEmpty()) requireContact(s, ctx, c, 1, errors, u"customer_id"_s);
            sets.append(u"customer_id = ?"_s);
            binds.append(c.isEmpty() ? QVariant() : QVariant(c));
        }
        if (b.contains(u"contact_id"_s)) {
            const QString c = body::string(b, u"contact_id"_s, 64).value_or(QString());
            if (!c.isEmpty()) requireContact(s, ctx, c, 0, errors, u"contact_id"_s);
            sets.append(u"contact_id = ?"_s);
            binds.append(c.isEmpty() ? QVariant() : QVariant(c));
        }
        const auto statusId = body::string(b, u"status_id"_s, 64);
        if (statusId
            && !s.db->one(u"SELECT 1 FROM ticket_statuses WHERE id = ? AND org_id = ?"_s,
                { *statusId, ctx.orgId }))
            errors.add(u"status_id"_s, u"Unknown ticket status"_s);
        const bool agentGiven = b.contains(u"assigned_agent_id"_s);
        const QString agentId = body::string(b, u"assigned_agent_id"_s, 64).value_or(QString());
        if (agentGiven && !agentId.isEmpty()
            && !s.db->one(u"SELECT 1 FROM agents WHERE org_id = ? AND (id = ? OR user_id = ?)"_s,
                { ctx.orgId, agentId, agentId }))
            errors.add(u"assigned_agent_id"_s, u"Unknown agent"_s);
        errors.throwIfAny();
        if (!sets.isEmpty()) {
            sets.append(u"updated_at = ?"_s);
            binds.append(isoNow());
            binds.append(id);
            s.db->exec(u"UPDATE tickets SET "_s + sets.join(u", "_s) + u" WHERE id = ?"_s, binds);
        }
        if (statusId) changeTicketStatus(s, ctx, id, *statusId);
        if (agentGiven) {
            if (agentId.isEmpty())
                s.db->exec(
                    u"UPDATE tickets SET assigned_agent_id = NULL, updated_at = ? WHERE id = ?"_s,
                    { isoNow(), id });
            else
                assignTicket(s, ctx, id, agentId);
        }
        const QJsonObject updated = loadTicketJson(*s.db, ctx, id);
        if (!sets.isEmpty() || agentGiven) s.events->ticketUpdated(ctx, updated);
        return ok(updated, u"Ticket updated"_s);
    });

    addOrgRoute(router, s, "PUT", u"/tickets/{id}/read"_s, [&s](Request &r, const OrgContext &ctx) {
        const QString id = r.param(u"id"_s);
        requireTicket(*s.db, ctx, id);
        s.db->exec(
            u"INSERT INTO ticket_reads(ticket_id, user_id, last_read_at) VALUES(?, ?, ?) "
            "ON CONFLICT(ticket_id, user_id) DO UPDATE SET last_read_at = excluded.last_read_at"_s,
            { id, ctx.user.id, isoNow() });
        return ok(
            QJsonObject { { u"ticket_id"_s, id }, { u"unread_count"_s, 0 } }, u"Marked as read"_s);
    });

    addOrgRoute(
        router, s, "POST", u"/tickets/{id}/open"_s, [&s](Request &r, const OrgContext &ctx) {
            const QJsonObject ticket = loadTicketJson(*s.db, ctx, r.param(u"id"_s));
            return ok(QJsonObject { { u"is_agent"_s, !ctx.agentId.isEmpty() },
                { u"is_assigned"_s, !ticket.value(u"assigned_agent_id"_s).isNull() },
                { u"ticket"_s, ticket } });
        });

    addOrgRoute(
        router, s, "POST", u"/tickets/{id}/assign-self"_s, [&s](Request &r, const OrgContext &ctx) {
            assignTicket(s, ctx, r.param(u"id"_s), ctx.agentId);
            return ok(loadTicketJson(*s.db, ctx, r.param(u"id"_s)), u"Ticket assigned to you"_s);
        });

    addOrgRoute(router, s, "PUT", u"/tickets/{id}/assign/{agentId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            assignTicket(s, ctx, r.param(u"id"_s), r.param(u"agentId"_s));
            return ok(loadTicketJson(*s.db, ctx, r.param(u"id"_s)), u"Ticket assigned"_s);
        });

    addOrgRoute(router, s, "PUT", u"/tickets/{id}/status/{statusId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            changeTicketStatus(s, ctx, r.param(u"id"_s), r.param(u"statusId"_s));
            return ok(loadTicketJson(*s.db, ctx, r.param(u"id"_s)), u"Status updated"_s);
        });

    addOrgRoute(router, s, "GET", u"/tickets/{id}/status-history"_s,
        [&s](Request &r, const OrgContext &ctx) {
            requireTicket(*s.db, ctx, r.param(u"id"_s));
            QJsonArray out;
            for (const QVariantMap &h :
                s.db->all(
                    u"SELECT * FROM status_history WHERE ticket_id = ? ORDER BY changed_at, rowid"_s,
                    { r.param(u"id"_s) }))
                out.append(QJsonObject { { u"id"_s, h.value(u"id"_s).toString() },
                    { u"status_name"_s, h.value(u"status_name"_s).toString() },
                    { u"ticket_status_id"_s, h.value(u"ticket_status_id"_s).toString() },
                    { u"changed_at"_s, h.value(u"changed_at"_s).toString() },
                    { u"changed_by_name"_s, h.value(u"changed_by_name"_s).toString() } });
            return ok(out);
        });
}

} // namespace ombrel::devserver
