// SPDX-License-Identifier: GPL-3.0-or-later
// Ticket participants, participant pickers and the agents that tickets can be assigned to
// (the agent list itself lives with the agent routes).
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "org/Events.h"
#include "org/OrgRoutes.h"
#include "org/TicketJson.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Lists the agents and contacts a client can pick from, and lists, adds and removes the
// participants of a ticket. The two agent routes share one query, kAgentSelect, whose placeholders
// agentBinds fills in order, and agentJson shapes the rows. Search text passes through this
// function first, so typed wildcards match literally. The ticket routes call requireTicket before
// they touch participants, because their participant queries name the ticket but no organisation.
// Adding a participant checks the body, looks the person up in the caller's organisation, stores
// the row, and then announces it if the person is an agent.
QString likePattern(const QString &text)
{
    // The cut to 100 characters comes before escaping, so it cannot split a backslash from the
    // character it escapes.
    QString like = text.trimmed().left(100);
    // Backslashes must be doubled first, or the ones added for % and _ would be doubled too. For
    // example, 50%_a becomes 50\%\_a, and the returned pattern is %50\%\_a%. The query has to
    // declare the backslash with ESCAPE.
    like.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + like + u'%';
}

// Takes five binds: organisation, search text, then the pattern three times. An empty search text
// turns the filter off. The parentheses around the OR group keep the organisation condition in
// force for each alternative, and the LEFT JOIN keeps agents who have no role. The text ends after
// the WHERE clause so callers can append ORDER BY and LIMIT or wrap it in a count.
const QString kAgentSelect
    = uR"(SELECT a.id, a.user_id, a.is_owner, u.email, u.username, u.avatar_url,
  TRIM(u.first_name || ' ' || u.last_name) AS name, r.name AS role_name
FROM agents a JOIN users u ON u.id = a.user_id LEFT JOIN roles r ON r.id = a.role_id
WHERE a.org_id = ? AND (? = '' OR u.first_name || ' ' || u.last_name LIKE ? ESCAPE '\' OR u.email LIKE ? ESCAPE '\'
  OR u.username LIKE ? ESCAPE '\'))"_s;

// The full name goes out under both name and user_name. An agent without a role gets an empty
// role_name.
QJsonObject agentJson(const QVariantMap &a)
{
    return { { u"id"_s, a.value(u"id"_s).toString() },
        { u"user_id"_s, a.value(u"user_id"_s).toString() },
        { u"name"_s, a.value(u"name"_s).toString() },
        { u"user_name"_s, a.value(u"name"_s).toString() },
        { u"username"_s, a.value(u"username"_s).toString() },
        { u"email"_s, a.value(u"email"_s).toString() },
        { u"avatar_url"_s, a.value(u"avatar_url"_s).toString() },
        { u"role_name"_s, a.value(u"role_name"_s).toString() },
        { u"is_owner"_s, a.value(u"is_owner"_s).toInt() != 0 } };
}

// The order must match the placeholders of kAgentSelect; a condition added there needs its bind
// here.
QVariantList agentBinds(const OrgContext &ctx, const QString &search)
{
    const QString like = likePattern(search);
    return { ctx.orgId, search.trimmed(), like, like, like };
}

Response agentPage(Services &s, Request &r, const OrgContext &ctx, const QString &search)
{
    const Paging p = paging(r, 50, 500);
    const QVariantList binds = agentBinds(ctx, search);
    // Counting over the same select with the same binds keeps the total in step with the filter of
    // the page below.
    const qint64 total
        = s.db->scalar(u"SELECT COUNT(*) FROM ("_s + kAgentSelect + u')', binds).toLongLong();
    // Limit and offset are positional too, so they follow the five filter binds.
    QVariantList pageBinds = binds;
    pageBinds << p.limit << p.offset();
    QJsonArray items;
    for (const QVariantMap &a :
        s.db->all(kAgentSelect + u" ORDER BY name LIMIT ? OFFSET ?"_s, pageBinds))
        items.append(agentJson(a));
    return listResponse(items, p.page, p.limit, total);
}

// Expects a participants row plus a last_read_at column, which is not in that table's own columns:
// the list query joins it in and the add route selects NULL for it. NULL is sent as JSON null, not
// as an empty string.
QJsonObject participantJson(const QVariantMap &p)
{
    return { { u"id"_s, p.value(u"id"_s).toString() },
        { u"ticket_id"_s, p.value(u"ticket_id"_s).toString() },
        { u"user_id"_s, p.value(u"user_id"_s).toString() },
        { u"user_name"_s, p.value(u"user_name"_s).toString() },
        { u"user_email"_s, p.value(u"user_email"_s).toString() },
        { u"type"_s, p.value(u"type"_s).toInt() },
        { u"last_read_at"_s,
            p.value(u"last_read_at"_s).isNull()
                ? QJsonValue(QJsonValue::Null)
                : QJsonValue(p.value(u"last_read_at"_s).toString()) },
        { u"created_at"_s, p.value(u"created_at"_s).toString() } };
}

} // namespace

// The handlers capture the services by reference, so the services must outlive the router.
void registerParticipantRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/organizations/{org}/agent/assignable"_s,
        [&s](Request &r, const OrgContext &ctx) {
            return agentPage(s, r, ctx, r.queryValue(u"q"_s));
        });
    addOrgRoute(router, s, "GET", u"/organizations/{org}/participants/agents"_s,
        [&s](Request &r, const OrgContext &ctx) {
            // Unlike the assignable route, this one reads "search" instead of "q" and returns a
            // plain array of at most 100 agents without paging.
            QJsonArray out;
            for (const QVariantMap &a : s.db->all(kAgentSelect + u" ORDER BY name LIMIT 100"_s,
                     agentBinds(ctx, r.queryValue(u"search"_s))))
                out.append(agentJson(a));
            return ok(out);
        });
    addOrgRoute(
        router, s, "GET", u"/participants/requesters"_s, [&s](Request &r, const OrgContext &ctx) {
            const QString search = r.queryValue(u"search"_s).trimmed();
            const QString like = likePattern(search);
            QJsonArray out;
            // Requesters are contacts of type 0, the same value the add route uses for a requester
            // participant.
            for (const QVariantMap &c : s.db->all(
                     u"SELECT id, display_name, email FROM contacts WHERE org_id = ? AND type = 0 "
                     "AND (? = '' OR display_name LIKE ? ESCAPE '\\' OR email LIKE ? ESCAPE '\\') "
                     "ORDER BY display_name LIMIT 100"_s,
                     { ctx.orgId, search, like, like }))
                out.append(QJsonObject { { u"id"_s, c.value(u"id"_s).toString() },
                    { u"name"_s, c.value(u"display_name"_s).toString() },
                    { u"user_name"_s, c.value(u"display_name"_s).toString() },
                    { u"email"_s, c.value(u"email"_s).toString() } });
            return ok(out);
        });

    addOrgRoute(router, s, "GET", u"/organizations/{org}/tickets/{ticketId}/participants"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            requireTicket(*s.db, ctx, ticketId);
            const Paging p = paging(r, 10, 500);
            const qint64 total
                = s.db->scalar(
                          u"SELECT COUNT(*) FROM participants WHERE ticket_id = ?"_s, { ticketId })
                      .toLongLong();
            QJsonArray items;
            // The LEFT JOIN keeps participants who have no read record. Sorting by type descending
            // puts agents (2) before requesters (0), oldest first within each type.
            for (const QVariantMap &row : s.db->all(
                     u"SELECT p.*, r.last_read_at FROM participants p LEFT JOIN ticket_reads r "
                     "ON r.ticket_id = p.ticket_id AND r.user_id = p.user_id WHERE p.ticket_id = ? "
                     "ORDER BY p.type DESC, p.created_at LIMIT ? OFFSET ?"_s,
                     { ticketId, p.limit, p.offset() }))
                items.append(participantJson(row));
            QJsonObject resp = envelope(true, u"OK"_s, items);
            resp.insert(u"pagination"_s, pagination(p.page, p.limit, total));
            return Response::json(resp);
        });

    addOrgRoute(router, s, "POST", u"/organizations/{org}/tickets/{ticketId}/participants"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            requireTicket(*s.db, ctx, ticketId);
            const QJsonObject b = r.jsonObject();
            FieldErrors errors;
            // No error list is passed, so a value of the wrong type throws at once. A missing type
            // is read as absent and reported below, together with a missing user_id.
            const auto type = body::integer(b, u"type"_s, 0, 2);
            const QString userId = body::string(b, u"user_id"_s, 64).value_or(QString());
            // Type 1 lies inside the accepted range of 0 to 2 but cannot be added through this
            // route.
            if (!type || *type == 1)
                errors.add(u"type"_s, u"type must be 2 (agent) or 0 (requester)"_s);
            if (userId.isEmpty()) errors.add(u"user_id"_s, u"user_id is required"_s);
            errors.throwIfAny();
            // The meaning of user_id depends on the type: a user's id for an agent, a contact's id
            // for a requester. Both lookups include the organisation, so an id from elsewhere is
            // reported as unknown.
            std::optional<QVariantMap> who;
            if (*type == 2)
                who = s.db->one(
                    u"SELECT u.id, TRIM(u.first_name || ' ' || u.last_name) AS name, u.email FROM "
                    u"agents a "
                    "JOIN users u ON u.id = a.user_id WHERE a.org_id = ? AND a.user_id = ?"_s,
                    { ctx.orgId, userId });
            else
                who = s.db->one(
                    u"SELECT id, display_name AS name, email FROM contacts WHERE org_id = ? AND id = ? AND type = 0"_s,
                    { ctx.orgId, userId });
            if (!who) {
                errors.add(u"user_id"_s, *type == 2 ? u"Unknown agent"_s : u"Unknown requester"_s);
                errors.throwIfAny();
            }
            if (!addParticipant(s, ticketId, userId, who->value(u"name"_s).toString(),
                    who->value(u"email"_s).toString(), *type))
                throw ApiError { 409, u"Already a participant of this ticket"_s };
            // Reached only when a row was really added, so repeating the request ends in the 409
            // and announces nothing. Requesters are added without an event.
            if (*type == 2)
                s.events->participantAdded(ctx, loadTicketJson(*s.db, ctx, ticketId), userId);
            // addParticipant returns just a flag, so the stored row is read back for its id and
            // creation time.
            const auto row = s.db->one(
                u"SELECT p.*, NULL AS last_read_at FROM participants p WHERE ticket_id = ? AND user_id = ?"_s,
                { ticketId, userId });
            return created(participantJson(*row), u"Participant added"_s);
        });

    addOrgRoute(router, s, "DELETE",
        u"/organizations/{org}/tickets/{ticketId}/participants/{participantId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            requireTicket(*s.db, ctx, r.param(u"ticketId"_s));
            // Matching the ticket as well as the id means a participant of another ticket deletes
            // nothing and gives the 404.
            if (s.db->exec(u"DELETE FROM participants WHERE id = ? AND ticket_id = ?"_s,
                    { r.param(u"participantId"_s), r.param(u"ticketId"_s) })
                != 1)
                throw ApiError { 404, u"Participant not found"_s };
            return ok(QJsonValue(), u"Participant removed"_s);
        });
}

} // namespace ombrel::devserver
