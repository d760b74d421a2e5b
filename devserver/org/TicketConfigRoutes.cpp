// SPDX-License-Identifier: GPL-3.0-or-later
// Ticket statuses, SLA policies, ticket settings, linked work and the project hand-off.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"
#include "org/TicketJson.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

/// Lists give `system_status` as the category's label ("Open", ...), which ticket views compare
/// lower-cased with "open"; a single status (the edit forms) gives the integer 0..4. Both carry
/// `system_status_value` (integer) and `status_name` (label).
QJsonObject statusJson(const QVariantMap &row, bool forList)
{
    // One integer feeds the label and the number fields, so they cannot disagree within a reply.
    const int system = row.value(u"system_status"_s).toInt();
    return { { u"id"_s, row.value(u"id"_s).toString() },
        { u"name"_s, row.value(u"name"_s).toString() },
        { u"order_number"_s, row.value(u"order_number"_s).toInt() },
        { u"system_status"_s,
            forList ? QJsonValue(systemStatusLabel(system)) : QJsonValue(system) },
        { u"system_status_value"_s, system }, { u"status_name"_s, systemStatusLabel(system) },
        { u"entry_status"_s, row.value(u"entry_status"_s).toInt() },
        { u"organization_id"_s, row.value(u"org_id"_s).toString() } };
}

// Reads the category as a label in any letter case or as a number from 0 to 4, so a client can
// send back what a list gave it. A string equal to the label of 3 gives 3; a string that matches
// no label falls through to the integer reader. An empty result means no category was given:
// creating a status then reports an error, updating one keeps the stored value.
std::optional<int> systemStatusOf(const QJsonObject &b)
{
    const QJsonValue v = b.value(u"system_status"_s);
    if (v.isString()) {
        for (int i = 0; i <= 4; ++i) {
            if (systemStatusLabel(i).compare(v.toString(), Qt::CaseInsensitive) == 0) return i;
        }
    }
    return body::integer(b, u"system_status"_s, 0, 4);
}

// Loads a status of the caller's organisation. A status of another organisation gives the same 404
// as one that does not exist. The routes use it as a guard before writes that name only the id,
// and again after a write to answer with the row as stored.
QVariantMap requireStatus(Services &s, const OrgContext &ctx, const QString &id)
{
    const auto row = s.db->one(
        u"SELECT * FROM ticket_statuses WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"Ticket status not found"_s };
    return *row;
}

/// Puts a status at `order`, moving the ones at or after it down by one.
void placeStatus(Services &s, const OrgContext &ctx, const QString &id, int order)
{
    // Others move only if the number is taken. With statuses at 1, 2 and 5, placing one at 2 moves
    // the old 2 to 3 and the 5 to 6; placing one at 4 moves nothing. The status itself is left out
    // of both statements because its own row may already hold this number.
    if (s.db->one(
            u"SELECT 1 FROM ticket_statuses WHERE org_id = ? AND order_number = ? AND id <> ?"_s,
            { ctx.orgId, order, id }))
        s.db->exec(
            u"UPDATE ticket_statuses SET order_number = order_number + 1 WHERE org_id = ? AND order_number >= ? AND id <> ?"_s,
            { ctx.orgId, order, id });
    // This names only the id, so the caller must have made sure that the status belongs to the
    // organisation. It must also hold a transaction, or a failure here would leave the others
    // shifted with nothing in the place made for it.
    s.db->exec(u"UPDATE ticket_statuses SET order_number = ? WHERE id = ?"_s, { order, id });
}

// Serves both list routes. The name breaks ties between equal order numbers, which keeps the order
// steadier from page to page, and the total counts all statuses of the organisation, not just
// those on the page.
Response listStatuses(Services &s, Request &r, const OrgContext &ctx)
{
    const Paging p = paging(r, 10, 500);
    const qint64 total
        = s.db->scalar(u"SELECT COUNT(*) FROM ticket_statuses WHERE org_id = ?"_s, { ctx.orgId })
              .toLongLong();
    QJsonArray items;
    for (const QVariantMap &row :
        s.db->all(
            u"SELECT * FROM ticket_statuses WHERE org_id = ? ORDER BY order_number, name LIMIT ? OFFSET ?"_s,
            { ctx.orgId, p.limit, p.offset() }))
        items.append(statusJson(row, true));
    return listResponse(items, p.page, p.limit, total);
}

// Shared by the list, the single view and the replies to writes, so a policy has the same shape in
// each. The business hours flag is stored as a number and leaves here as a boolean.
QJsonObject slaJson(const QVariantMap &row)
{
    return { { u"id"_s, row.value(u"id"_s).toString() },
        { u"name"_s, row.value(u"name"_s).toString() },
        { u"priority"_s, row.value(u"priority"_s).toInt() },
        { u"response_time"_s, row.value(u"response_time"_s).toInt() },
        { u"resolution_time"_s, row.value(u"resolution_time"_s).toInt() },
        { u"only_in_business_hours"_s, row.value(u"only_in_business_hours"_s).toInt() != 0 },
        { u"warn_before_minutes"_s, row.value(u"warn_before_minutes"_s).toInt() },
        { u"organization_id"_s, row.value(u"org_id"_s).toString() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() } };
}

// A policy's values after checking and merging, ready to be written. The numbers and the flag have
// no initial values; slaInput sets each of them before it returns.
struct SlaInput {
    QString name;
    int priority, response, resolution, warn;
    bool businessHours;
};

// Checks the body for both creating and updating. Without `current` the name, priority and both
// times are required; with it, a field that was not sent keeps the stored value. It either returns
// a complete set of values or throws.
SlaInput slaInput(const QJsonObject &b, const std::optional<QVariantMap> &current)
{
    FieldErrors errors;
    SlaInput in;
    // The stored name stands in only when none was sent. A name of blanks counts as sent, becomes
    // empty after trimming and is refused, on an update too.
    in.name = body::string(b, u"name"_s, 100)
                  .value_or(current ? current->value(u"name"_s).toString() : QString())
                  .trimmed();
    if (in.name.isEmpty()) errors.add(u"name"_s, u"Name is required"_s);
    const auto priority = body::integer(b, u"priority"_s, 0, 3);
    const auto response = body::integer(b, u"response_time"_s, 1, 525600);
    const auto resolution = body::integer(b, u"resolution_time"_s, 1, 525600);
    if (!priority && !current) errors.add(u"priority"_s, u"Priority is required"_s);
    if (!response && !current) errors.add(u"response_time"_s, u"Response time is required"_s);
    if (!resolution && !current) errors.add(u"resolution_time"_s, u"Resolution time is required"_s);
    // Thrown here so that the missing fields are reported together and the comparison of the times
    // below never runs on made-up values. On a create, the 0 in the next three lines is therefore
    // never used: a missing number has already ended the call.
    errors.throwIfAny();
    in.priority = priority.value_or(current ? current->value(u"priority"_s).toInt() : 0);
    in.response = response.value_or(current ? current->value(u"response_time"_s).toInt() : 0);
    in.resolution = resolution.value_or(current ? current->value(u"resolution_time"_s).toInt() : 0);
    in.warn = body::integer(b, u"warn_before_minutes"_s, 0, 525600)
                  .value_or(current ? current->value(u"warn_before_minutes"_s).toInt() : 60);
    // Zero counts as "not set", whether it was sent or stored. A policy saved with 0 gets 60, so
    // SlaMonitor::scan starts to report its clocks as nearing one hour before they run out.
    if (in.warn == 0) in.warn = 60;
    in.businessHours
        = body::boolean(b, u"only_in_business_hours"_s)
              .value_or(current ? current->value(u"only_in_business_hours"_s).toInt() != 0 : false);
    // Compared after merging, so an update that sends one time is held against the stored other
    // one: a resolution time of 30 is refused if the stored response time is 60. Equal times are
    // allowed.
    if (in.resolution < in.response) {
        // The one reason there is: say it, not only "Validation failed".
        const QString why = u"Resolution time cannot be shorter than the response time"_s;
        errors.add(u"resolution_time"_s, why);
        errors.throwIfAny(why);
    }
    return in;
}

// The policy counterpart of requireStatus, with the same 404 for a foreign and an unknown id. On
// an update its row also supplies the values that the body leaves out.
QVariantMap requireSla(Services &s, const OrgContext &ctx, const QString &id)
{
    const auto row
        = s.db->one(u"SELECT * FROM sla_policies WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"SLA policy not found"_s };
    return *row;
}

QJsonObject settingsJson(Services &s, const QString &orgId)
{
    const auto row = s.db->one(u"SELECT * FROM ticket_settings WHERE org_id = ?"_s, { orgId });
    // An organisation that has never saved its settings has no row, and reading does not create
    // one. The PUT route builds on these same defaults, so a first save may send just one field.
    if (!row)
        return { { u"show_open_confirmation"_s, true },
            { u"assign_status_id"_s, QJsonValue(QJsonValue::Null) },
            { u"auto_participant_ids"_s, QJsonArray() } };
    // A null column and an empty text both become JSON null, so clients have one form of "no
    // status" to handle.
    const QString assign = row->value(u"assign_status_id"_s).toString();
    // The participants are kept as JSON text in one column. Text that does not parse comes out as
    // an empty array rather than an error.
    return {
        { u"show_open_confirmation"_s, row->value(u"show_open_confirmation"_s).toInt() != 0 },
        { u"assign_status_id"_s,
            assign.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(assign) },
        { u"auto_participant_ids"_s,
            QJsonDocument::fromJson(row->value(u"auto_participant_ids"_s).toByteArray()).array() }
    };
}

// Describes the link itself. The title, description and project stored in the same row are left
// out here; the remote route gives them in a separate object.
QJsonObject linkJson(const QVariantMap &row)
{
    return { { u"id"_s, row.value(u"id"_s).toString() },
        { u"ticket_id"_s, row.value(u"ticket_id"_s).toString() },
        { u"remote_app"_s, row.value(u"remote_app"_s).toString() },
        { u"remote_type"_s, row.value(u"remote_type"_s).toString() },
        { u"remote_ref"_s, row.value(u"remote_ref"_s).toString() },
        { u"remote_status"_s, row.value(u"remote_status"_s).toString() },
        { u"remote_updated_at"_s, row.value(u"remote_updated_at"_s).toString() } };
}

} // namespace

// Adds the routes to the router, each with the caller's OrgContext as the base for its queries.
// The handlers keep a reference to the services, so these must outlive the router. Writes to
// statuses, policies and settings ask for the permission before they read the body or touch the
// database, so a caller without it learns nothing about which ids exist.
void registerTicketConfigRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/ticket-status"_s,
        [&s](Request &r, const OrgContext &ctx) { return listStatuses(s, r, ctx); });
    // Answers just like the route above: listStatuses takes nothing but the paging from the
    // request.
    addOrgRoute(router, s, "GET", u"/ticket-status/filter"_s,
        [&s](Request &r, const OrgContext &ctx) { return listStatuses(s, r, ctx); });
    addOrgRoute(
        router, s, "GET", u"/ticket-status/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            return ok(statusJson(requireStatus(s, ctx, r.param(u"id"_s)), false));
        });
    addOrgRoute(router, s, "POST", u"/ticket-status/create"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"ticket_status"_s, u"create"_s);
        const QJsonObject b = r.jsonObject();
        FieldErrors errors;
        const QString name = body::string(b, u"name"_s, 100).value_or(QString()).trimmed();
        if (name.isEmpty()) errors.add(u"name"_s, u"Name is required"_s);
        const auto system = systemStatusOf(b);
        if (!system) errors.add(u"system_status"_s, u"Status is required"_s);
        // Without a number the new status goes to the top: existing statuses at 1, 2 and 3 become
        // 2, 3 and 4.
        const int order = body::integer(b, u"order_number"_s, 1, 10000).value_or(1);
        errors.throwIfAny();
        const QString id = newId();
        // The insert and the shift belong together. The row goes in with its final number, which
        // another status may hold until placeStatus has moved that one on.
        Transaction tx(*s.db);
        s.db->exec(
            u"INSERT INTO ticket_statuses(id, org_id, name, order_number, system_status, entry_status) VALUES(?,?,?,?,?,?)"_s,
            { id, ctx.orgId, name, order, *system,
                body::integer(b, u"entry_status"_s, 0, 1000).value_or(0) });
        placeStatus(s, ctx, id, order);
        tx.commit();
        return created(statusJson(requireStatus(s, ctx, id), false), u"Ticket status created"_s);
    });
    addOrgRoute(router, s, "PUT", u"/ticket-status/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"ticket_status"_s, u"update"_s);
        const QString id = r.param(u"id"_s);
        // Gives the 404 and also the fallback for each field that the body leaves out. The update
        // below names only the id and relies on this check for the organisation.
        const QVariantMap current = requireStatus(s, ctx, id);
        const QJsonObject b = r.jsonObject();
        FieldErrors errors;
        const QString name = body::string(b, u"name"_s, 100)
                                 .value_or(current.value(u"name"_s).toString())
                                 .trimmed();
        if (name.isEmpty()) errors.add(u"name"_s, u"Name is required"_s);
        const int system = systemStatusOf(b).value_or(current.value(u"system_status"_s).toInt());
        const int order = body::integer(b, u"order_number"_s, 1, 10000)
                              .value_or(current.value(u"order_number"_s).toInt());
        const int entry = body::integer(b, u"entry_status"_s, 0, 1000)
                              .value_or(current.value(u"entry_status"_s).toInt());
        errors.throwIfAny();
        Transaction tx(*s.db);
        s.db->exec(
            u"UPDATE ticket_statuses SET name = ?, system_status = ?, entry_status = ? WHERE id = ?"_s,
            { name, system, entry, id });
        // Skipped when the number stays the same, so saving a form again does not push other
        // statuses along. Moving the last of four statuses from 4 to 2 turns the old 2 and 3 into
        // 3 and 4, which leaves the numbers without a gap. Moving the first of three from 1 to 3
        // makes the old 3 a 4 and leaves 1 free.
        if (order != current.value(u"order_number"_s).toInt()) placeStatus(s, ctx, id, order);
        tx.commit();
        return ok(statusJson(requireStatus(s, ctx, id), false), u"Ticket status updated"_s);
    });
    addOrgRoute(
        router, s, "DELETE", u"/ticket-status/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"ticket_status"_s, u"delete"_s);
            const QString id = r.param(u"id"_s);
            // Called for its 404 alone. After it the id is known to belong to this organisation,
            // so the count and the delete need no organisation of their own.
            requireStatus(s, ctx, id);
            const qint64 used
                = s.db->scalar(u"SELECT COUNT(*) FROM tickets WHERE status_id = ?"_s, { id })
                      .toLongLong();
            // A ticket takes its category from its status, so a status in use stays. The count in
            // the message tells the user how many tickets have to be moved before another try.
            if (used > 0)
                throw ApiError { 409,
                    u"This status is used by %1 tickets; move them to another status first"_s.arg(
                        used) };
            s.db->exec(u"DELETE FROM ticket_statuses WHERE id = ?"_s, { id });
            return ok(QJsonValue(), u"Ticket status deleted"_s);
        });

    addOrgRoute(router, s, "GET", u"/sla-policies"_s, [&s](Request &, const OrgContext &ctx) {
        QJsonArray out;
        for (const QVariantMap &row :
            s.db->all(u"SELECT * FROM sla_policies WHERE org_id = ? ORDER BY priority, name"_s,
                { ctx.orgId }))
            out.append(slaJson(row));
        return ok(out);
    });
    addOrgRoute(router, s, "GET", u"/sla-policies/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        return ok(slaJson(requireSla(s, ctx, r.param(u"id"_s))));
    });
    addOrgRoute(router, s, "POST", u"/sla-policies"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"sla_policy"_s, u"create"_s);
        // No current row, so slaInput insists on the required fields.
        const SlaInput in = slaInput(r.jsonObject(), std::nullopt);
        const QString id = newId();
        s.db->exec(
            u"INSERT INTO sla_policies(id, org_id, name, priority, response_time, resolution_time, "
            "only_in_business_hours, warn_before_minutes, created_at) VALUES(?,?,?,?,?,?,?,?,?)"_s,
            { id, ctx.orgId, in.name, in.priority, in.response, in.resolution,
                in.businessHours ? 1 : 0, in.warn, isoNow() });
        return created(slaJson(requireSla(s, ctx, id)), u"SLA policy created"_s);
    });
    addOrgRoute(router, s, "PUT", u"/sla-policies/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"sla_policy"_s, u"update"_s);
        const QString id = r.param(u"id"_s);
        // The stored row fills the gaps in the body, which lets the statement below write all
        // columns without losing what was not sent.
        const SlaInput in = slaInput(r.jsonObject(), requireSla(s, ctx, id));
        // Changes the policy row alone; due times already set on tickets are not recalculated
        // here. A new warning time still reaches running clocks, because SlaMonitor::scan reads it
        // from this table on each pass.
        s.db->exec(u"UPDATE sla_policies SET name = ?, priority = ?, response_time = ?, "
                   u"resolution_time = ?, "
                   "only_in_business_hours = ?, warn_before_minutes = ? WHERE id = ?"_s,
            { in.name, in.priority, in.response, in.resolution, in.businessHours ? 1 : 0, in.warn,
                id });
        return ok(slaJson(requireSla(s, ctx, id)), u"SLA policy updated"_s);
    });
    addOrgRoute(
        router, s, "DELETE", u"/sla-policies/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"sla_policy"_s, u"delete"_s);
            const QString id = r.param(u"id"_s);
            requireSla(s, ctx, id);
            // Releasing the tickets and deleting the policy take effect together, so no ticket is
            // left naming a policy that is gone. The released tickets also drop out of
            // SlaMonitor::scan, which looks only at tickets with a policy.
            Transaction tx(*s.db);
            // Tickets keep their due times; they just no longer name a policy.
            s.db->exec(u"UPDATE tickets SET sla_policy_id = NULL, response_due_at = NULL, "
                       u"resolution_due_at = NULL "
                       "WHERE sla_policy_id = ?"_s,
                { id });
            s.db->exec(u"DELETE FROM sla_policies WHERE id = ?"_s, { id });
            tx.commit();
            return ok(QJsonValue(), u"SLA policy deleted"_s);
        });

    addOrgRoute(router, s, "GET", u"/ticket-settings"_s,
        [&s](Request &, const OrgContext &ctx) { return ok(settingsJson(s, ctx.orgId)); });
    addOrgRoute(router, s, "PUT", u"/ticket-settings"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"organization"_s, u"update"_s);
        const QJsonObject b = r.jsonObject();
        // Starts from the stored settings or the defaults and lays the sent fields over them, so a
        // body with one field leaves the other two as they were.
        QJsonObject current = settingsJson(s, ctx.orgId);
        FieldErrors errors;
        if (const auto show = body::boolean(b, u"show_open_confirmation"_s))
            current.insert(u"show_open_confirmation"_s, *show);
        // Presence matters here: a missing key keeps the stored status, while an empty string
        // clears it. A given id must name a status of this organisation.
        if (b.contains(u"assign_status_id"_s)) {
            const QString id = body::string(b, u"assign_status_id"_s, 64).value_or(QString());
            if (!id.isEmpty()
                && !s.db->one(u"SELECT 1 FROM ticket_statuses WHERE id = ? AND org_id = ?"_s,
                    { id, ctx.orgId }))
                errors.add(u"assign_status_id"_s, u"Unknown ticket status"_s);
            current.insert(u"assign_status_id"_s,
                id.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(id));
        }
        // The list is replaced as a whole, not added to, so an empty array removes all
        // participants.
        if (b.contains(u"auto_participant_ids"_s)) {
            if (!b.value(u"auto_participant_ids"_s).isArray()) {
                errors.add(u"auto_participant_ids"_s, u"auto_participant_ids must be an array"_s);
            } else {
                // Built anew without repeats, in the order of first appearance: a, b, a becomes a,
                // b. An id that is no agent of this organisation adds an error, and an element
                // that is not a string fails the same lookup.
                QJsonArray ids;
                for (const QJsonValue &v : b.value(u"auto_participant_ids"_s).toArray()) {
                    if (!s.db->one(u"SELECT 1 FROM agents WHERE org_id = ? AND user_id = ?"_s,
                            { ctx.orgId, v.toString() }))
                        errors.add(u"auto_participant_ids"_s, u"Unknown agent "_s + v.toString());
                    else if (!ids.contains(v))
                        ids.append(v.toString());
                }
                current.insert(u"auto_participant_ids"_s, ids);
            }
        }
        // Up to here only the copy in memory has changed. One bad field therefore stops the whole
        // save, including the fields that were fine.
        errors.throwIfAny();
        // The first save inserts the organisation's row and later ones overwrite it. Writing all
        // three columns is right because `current` already holds the merged values. "No status" is
        // stored as NULL, which settingsJson turns back into JSON null.
        s.db->exec(
            u"INSERT INTO ticket_settings(org_id, show_open_confirmation, assign_status_id, "
            u"auto_participant_ids) "
            "VALUES(?,?,?,?) ON CONFLICT(org_id) DO UPDATE SET show_open_confirmation = "
            "excluded.show_open_confirmation, "
            "assign_status_id = excluded.assign_status_id, auto_participant_ids = excluded.auto_participant_ids"_s,
            { ctx.orgId, current.value(u"show_open_confirmation"_s).toBool() ? 1 : 0,
                current.value(u"assign_status_id"_s).isNull()
                    ? QVariant()
                    : QVariant(current.value(u"assign_status_id"_s).toString()),
                QString::fromUtf8(QJsonDocument(current.value(u"auto_participant_ids"_s).toArray())
                                      .toJson(QJsonDocument::Compact)) });
        return ok(settingsJson(s, ctx.orgId), u"Settings saved"_s);
    });

    addOrgRoute(router, s, "GET", u"/organizations/{org}/projects"_s,
        [&s](Request &, const OrgContext &ctx) {
            // Gives only what a project picker needs; the issue counter in the same row stays out
            // of the reply.
            QJsonArray out;
            for (const QVariantMap &p : s.db->all(
                     u"SELECT * FROM projects WHERE org_id = ? ORDER BY name"_s, { ctx.orgId }))
                out.append(QJsonObject { { u"id"_s, p.value(u"id"_s).toString() },
                    { u"key"_s, p.value(u"key"_s).toString() },
                    { u"name"_s, p.value(u"name"_s).toString() } });
            return ok(out);
        });

    addOrgRoute(router, s, "GET", u"/organizations/{org}/tickets/{ticketId}/links"_s,
        [&s](Request &r, const OrgContext &ctx) {
            // Called for its check alone: the query on ticket_links has no organisation in it and
            // relies on the ticket having been accepted here.
            requireTicket(*s.db, ctx, r.param(u"ticketId"_s));
            QJsonArray out;
            for (const QVariantMap &l :
                s.db->all(
                    u"SELECT * FROM ticket_links WHERE ticket_id = ? ORDER BY remote_updated_at DESC"_s,
                    { r.param(u"ticketId"_s) }))
                out.append(linkJson(l));
            return ok(out);
        });

    addOrgRoute(router, s, "GET",
        u"/organizations/{org}/tickets/{ticketId}/links/{linkId}/remote"_s,
        [&s](Request &r, const OrgContext &ctx) {
            requireTicket(*s.db, ctx, r.param(u"ticketId"_s));
            // The LEFT JOIN keeps a link that has no project; an inner join would turn it into a
            // 404 and the answer for unconnected links below could never be given. The ticket id
            // is matched as well, so a link of another ticket is not found under this one.
            const auto link = s.db->one(
                u"SELECT l.*, p.name AS project_name, p.key AS project_key FROM ticket_links l "
                "LEFT JOIN projects p ON p.id = l.project_id WHERE l.id = ? AND l.ticket_id = ?"_s,
                { r.param(u"linkId"_s), r.param(u"ticketId"_s) });
            if (!link) throw ApiError { 404, u"Link not found"_s };
            // A link without a project has nothing behind it to show. That is a normal answer with
            // `live` false and a reason, not an error, and the client still gets the stored link.
            if (link->value(u"project_id"_s).isNull())
                return ok(QJsonObject { { u"live"_s, false },
                    { u"reason"_s, u"remote_app_not_connected"_s },
                    { u"link"_s, linkJson(*link) } });
            // Nothing is fetched from another service: the values come from the link row and the
            // joined project. Fields for which neither has a value are sent as null, so the object
            // keeps its full shape.
            const QJsonObject remote { { u"title"_s, link->value(u"title"_s).toString() },
                { u"status"_s, link->value(u"remote_status"_s).toString() },
                { u"priority"_s, link->value(u"priority"_s).toString() },
                { u"issue_type"_s, u"Task"_s },
                { u"project_name"_s, link->value(u"project_name"_s).toString() },
                { u"project_key"_s, link->value(u"project_key"_s).toString() },
                { u"assignee_name"_s, QJsonValue(QJsonValue::Null) },
                { u"developer_name"_s, QJsonValue(QJsonValue::Null) },
                { u"reporter_name"_s, ctx.user.displayName() },
                { u"due_date"_s, QJsonValue(QJsonValue::Null) },
                { u"updated_at"_s, link->value(u"remote_updated_at"_s).toString() },
                { u"description"_s, link->value(u"description"_s).toString() } };
            return ok(QJsonObject {
                { u"live"_s, true }, { u"remote"_s, remote }, { u"link"_s, linkJson(*link) } });
        });

    addOrgRoute(router, s, "POST", u"/tickets/{ticketId}/pass-to-project"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            const QVariantMap ticket = requireTicket(*s.db, ctx, ticketId);
            const QJsonObject b = r.jsonObject();
            FieldErrors errors;
            const QString projectId = body::string(b, u"project_id"_s, 64).value_or(QString());
            // Bug titles count after trimming: 2 to 500 characters.
            const QString title = body::string(b, u"title"_s, 2000).value_or(QString()).trimmed();
            const QString description
                = body::string(b, u"description"_s, 20000).value_or(QString());
            // Looked up within the organisation, so a project of another one gives the same
            // "Choose a project" as an unknown or missing id.
            const auto project = s.db->one(
                u"SELECT * FROM projects WHERE id = ? AND org_id = ?"_s, { projectId, ctx.orgId });
            if (!project) errors.add(u"project_id"_s, u"Choose a project"_s);
            // The empty case comes first because it would also pass the test for fewer than 2
            // characters and get the less fitting message. A title of one letter between blanks
            // has size 1 after trimming and is refused.
            if (title.isEmpty())
                errors.add(u"title"_s, u"Title is required"_s);
            else if (title.size() < 2)
                errors.add(u"title"_s, u"Give the bug a title of at least 2 characters."_s);
            else if (title.size() > 500)
                errors.add(u"title"_s, u"Titles are limited to 500 characters."_s);
            // Has to stay ahead of the block below, which uses `project` without testing it; an
            // unknown project ends the call here.
            errors.throwIfAny();
            QString issueKey;
            {
                // The counter and the link are committed together, so a number is not used up
                // without a link. The block ends before the status change, so the link stays even
                // if that change fails.
                Transaction tx(*s.db);
                // The counter holds the number to give out next: with key AB and counter 7 the
                // issue becomes AB-7 and the row moves on to 8.
                const int n = project->value(u"next_issue"_s).toInt();
                issueKey = project->value(u"key"_s).toString() + u'-' + QString::number(n);
                s.db->exec(u"UPDATE projects SET next_issue = next_issue + 1 WHERE id = ?"_s,
                    { projectId });
                s.db->exec(
                    u"INSERT INTO ticket_links(id, ticket_id, remote_app, remote_type, remote_ref, "
                    u"remote_status, "
                    "remote_updated_at, title, description, project_id) VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
                    { newId(), ticketId, u"ombrel-projects"_s, u"issue"_s, issueKey, u"open"_s,
                        isoNow(), title, description, projectId });
                tx.commit();
            }
            // Only a ticket whose status is in category 0 moves on. One that is further along
            // keeps its status when it is passed to a project.
            if (ticket.value(u"system_status"_s).toInt() == 0) {
                // Organisations name their own statuses, so the target is found by category 1, and
                // the lowest order number wins if there are several. If there is none, the ticket
                // stays where it is and the hand-off still succeeds.
                const QString inProgress = s.db->scalar(u"SELECT id FROM ticket_statuses WHERE "
                                                        u"org_id = ? AND system_status = 1 "
                                                        "ORDER BY order_number LIMIT 1"_s,
                                                   { ctx.orgId })
                                               .toString();
                if (!inProgress.isEmpty()) changeTicketStatus(s, ctx, ticketId, inProgress);
            }
            // Loaded again because `ticket` was read before the status change. The reply then
            // shows the status the ticket has now, whether or not it moved.
            const QJsonObject after = loadTicketJson(*s.db, ctx, ticketId);
            return created(QJsonObject { { u"issue_key"_s, issueKey },
                               { u"ticket_status"_s, after.value(u"ticket_status_name"_s) },
                               { u"ticket"_s, after } },
                u"Passed to project"_s);
        });
}

} // namespace ombrel::devserver
