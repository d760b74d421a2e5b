// SPDX-License-Identifier: GPL-3.0-or-later
#include "org/TicketJson.h"

#include "Auth.h"
#include "Database.h"
#include "Http.h"
#include "Time.h"
#include "org/CustomFields.h"
#include "storage/Storage.h"

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

QString systemStatusLabel(int systemStatus)
{
    static const char *const labels[]
        = { "Open", "In Progress", "Waiting for Customer", "Resolved", "Closed" };
    return systemStatus >= 0 && systemStatus <= 4 ? QString::fromLatin1(labels[systemStatus])
                                                  : QString();
}

QString priorityLabel(int priority)
{
    static const char *const labels[] = { "Low", "Medium", "High", "Urgent" };
    return priority >= 0 && priority <= 3 ? QString::fromLatin1(labels[priority]) : u"Unknown"_s;
}

QString ticketSelect()
{
    return uR"(SELECT t.*, s.name AS status_name, s.system_status AS system_status,
  u.first_name || ' ' || u.last_name AS agent_name, a.user_id AS agent_user_id,
  c.display_name AS contact_name, c.email AS contact_email,
  cu.display_name AS customer_name, cu.code AS customer_code,
  p.name AS sla_name, p.response_time AS sla_response_minutes, p.resolution_time AS sla_resolution_minutes,
  (SELECT COUNT(*) FROM messages m WHERE m.ticket_id = t.id AND m.deleted = 0
     AND COALESCE(m.sender_id, '') <> ? AND m.created_at > COALESCE(
       (SELECT r.last_read_at FROM ticket_reads r WHERE r.ticket_id = t.id AND r.user_id = ?), '')) AS unread,
  )"_s + ticketFieldValuesColumn() + uR"(
FROM tickets t
LEFT JOIN ticket_statuses s ON s.id = t.status_id
LEFT JOIN agents a ON a.id = t.assigned_agent_id
LEFT JOIN users u ON u.id = a.user_id
LEFT JOIN contacts c ON c.id = t.contact_id
LEFT JOIN contacts cu ON cu.id = t.customer_id
LEFT JOIN sla_policies p ON p.id = t.sla_policy_id
)"_s;
}

static QJsonValue nullable(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty() ? QJsonValue(QJsonValue::Null)
                                                : QJsonValue(v.toString());
}

SlaClock slaClock(const QVariantMap &row, const QString &clock, const QDateTime &now)
{
    SlaClock c;
    if (row.value(u"sla_policy_id"_s).isNull()) return c;
    const bool response = clock == u"response"_s;
    const QDateTime created = parseIso(row.value(u"created_at"_s).toString());
    c.due
        = parseIso(row.value(response ? u"response_due_at"_s : u"resolution_due_at"_s).toString());
    c.targetMinutes
        = row.value(response ? u"sla_response_minutes"_s : u"sla_resolution_minutes"_s).toInt();
    const QString doneText
        = row.value(response ? u"first_response_at"_s : u"resolved_at"_s).toString();
    if (!c.due.isValid() || c.targetMinutes <= 0) return c;
    const QDateTime done = doneText.isEmpty() ? QDateTime() : parseIso(doneText);
    const QDateTime end = done.isValid() ? done : now;
    c.elapsedMinutes = std::max<qint64>(0, created.secsTo(end)) / 60.0;
    if (done.isValid())
        c.state = done <= c.due ? u"met"_s : u"breached"_s;
    else
        c.state = now <= c.due ? u"running"_s : u"breached"_s;
    return c;
}

QJsonObject ticketJson(const QVariantMap &row, const QDateTime &now)
{
    const int systemStatus = row.value(u"system_status"_s).toInt();
    const SlaClock response = slaClock(row, u"response"_s, now);
    const SlaClock resolution = slaClock(row, u"resolution"_s, now);
    const QString agentName = row.value(u"agent_name"_s).toString().trimmed();
    QJsonObject o {
        { u"id"_s, row.value(u"id"_s).toString() },
        { u"ticket_number"_s, QString::number(row.value(u"ticket_number"_s).toLongLong()) },
        { u"title"_s, row.value(u"title"_s).toString() },
        { u"description"_s, row.value(u"description"_s).toString() },
        { u"priority"_s, row.value(u"priority"_s).toInt() },
        { u"priority_name"_s, priorityLabel(row.value(u"priority"_s).toInt()) },
        { u"ticket_status_id"_s, row.value(u"status_id"_s).toString() },
        { u"ticket_status_name"_s, row.value(u"status_name"_s).toString() },
        { u"status_name"_s, row.value(u"status_name"_s).toString() },
        { u"system_status"_s, systemStatus },
        { u"system_status_name"_s, systemStatusLabel(systemStatus) },
        { u"assigned_agent_id"_s, nullable(row.value(u"assigned_agent_id"_s)) },
        { u"assigned_agent_name"_s,
            agentName.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(agentName) },
        { u"assigned_agent_user_id"_s, nullable(row.value(u"agent_user_id"_s)) },
        { u"contact_id"_s, nullable(row.value(u"contact_id"_s)) },
        { u"contact_name"_s, row.value(u"contact_name"_s).toString() },
        { u"contact_email"_s, row.value(u"contact_email"_s).toString() },
        { u"customer_id"_s, nullable(row.value(u"customer_id"_s)) },
        { u"customer_name"_s, row.value(u"customer_name"_s).toString() },
        { u"code"_s, row.value(u"customer_code"_s).toString() },
        { u"created_by_name"_s, row.value(u"created_by_name"_s).toString() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() },
        { u"updated_at"_s, row.value(u"updated_at"_s).toString() },
        { u"last_message_at"_s, nullable(row.value(u"last_message_at"_s)) },
        { u"last_message_preview"_s, nullable(row.value(u"last_message_preview"_s)) },
        { u"activity_at"_s, row.value(u"activity_at"_s).toString() },
        { u"unread_count"_s, row.value(u"unread"_s).toInt() },
        { u"sla_policy_id"_s, nullable(row.value(u"sla_policy_id"_s)) },
        { u"sla_policy_name"_s, nullable(row.value(u"sla_name"_s)) },
        { u"sla_response_status"_s, response.state },
        { u"sla_resolution_status"_s, resolution.state },
        { u"sla_response_due_at"_s, nullable(row.value(u"response_due_at"_s)) },
        { u"sla_resolution_due_at"_s, nullable(row.value(u"resolution_due_at"_s)) },
        { u"sla_resolution_reached_at"_s, nullable(row.value(u"resolved_at"_s)) },
        { u"custom_field_values"_s, ticketFieldValuesJson(row.value(u"cf_values"_s)) },
    };
    auto minutes = [](const SlaClock &c) -> QJsonValue {
        return c.state == u"na"_s ? QJsonValue(QJsonValue::Null)
                                  : QJsonValue(std::floor(c.elapsedMinutes));
    };
    auto target = [](const SlaClock &c) -> QJsonValue {
        return c.state == u"na"_s ? QJsonValue(QJsonValue::Null) : QJsonValue(c.targetMinutes);
    };
    o.insert(u"sla_response_elapsed_minutes"_s, minutes(response));
    o.insert(u"sla_response_target_minutes"_s, target(response));
    o.insert(u"sla_resolution_elapsed_minutes"_s, minutes(resolution));
    o.insert(u"sla_resolution_target_minutes"_s, target(resolution));
    return o;
}

QVariantMap requireTicket(Database &db, const OrgContext &ctx, const QString &ticketId)
{
    const auto row = db.one(ticketSelect() + u" WHERE t.id = ? AND t.org_id = ?"_s,
        { ctx.user.id, ctx.user.id, ticketId, ctx.orgId });
    if (!row) throw ApiError { 404, u"Ticket not found"_s };
    return *row;
}

QJsonObject loadTicketJson(Database &db, const OrgContext &ctx, const QString &ticketId)
{
    return ticketJson(requireTicket(db, ctx, ticketId), QDateTime::currentDateTimeUtc());
}

QJsonObject messageJson(const QVariantMap &row, const QJsonArray &attachments)
{
    QJsonObject o { { u"id"_s, row.value(u"id"_s).toString() },
        { u"ticket_id"_s, row.value(u"ticket_id"_s).toString() },
        { u"content"_s, row.value(u"content"_s).toString() },
        { u"type"_s, row.value(u"type"_s).toInt() },
        { u"sender_id"_s, row.value(u"sender_id"_s).toString() },
        { u"sender_name"_s, row.value(u"sender_name"_s).toString() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() },
        { u"is_edited"_s, row.value(u"is_edited"_s).toInt() != 0 },
        { u"attachments"_s, attachments } };
    o.insert(u"view_type"_s, row.value(u"view_type"_s).toInt());
    return o;
}

QJsonArray attachmentsJson(Database &db, const Storage &storage, const QString &messageId)
{
    QJsonArray out;
    for (const QVariantMap &a :
        db.all(u"SELECT * FROM attachments WHERE message_id = ? ORDER BY rowid"_s, { messageId })) {
        out.append(QJsonObject { { u"id"_s, a.value(u"id"_s).toString() },
            { u"file_url"_s,
                QString::fromUtf8(
                    storage.presign("GET", a.value(u"storage_key"_s).toString(), 24 * 3600)
                        .toEncoded()) },
            { u"file_name"_s, a.value(u"file_name"_s).toString() },
            { u"file_type"_s, a.value(u"file_type"_s).toInt() },
            { u"mime_type"_s, a.value(u"mime_type"_s).toString() },
            { u"size_bytes"_s, a.value(u"size_bytes"_s).toLongLong() } });
    }
    return out;
}

QJsonObject loadMessageJson(Database &db, const Storage &storage, const QString &messageId)
{
    const auto row = db.one(u"SELECT * FROM messages WHERE id = ?"_s, { messageId });
    if (!row) return {};
    return messageJson(*row, attachmentsJson(db, storage, messageId));
}

} // namespace ombrel::devserver
