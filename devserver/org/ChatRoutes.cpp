// SPDX-License-Identifier: GPL-3.0-or-later
// Conversation history and changes to single messages (sending happens on the WebSocket).
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "org/OrgRoutes.h"
#include "org/Sockets.h"
#include "org/TicketJson.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Serves the messages of a ticket in pages and lets senders edit or delete their own. Both changes
// go through requireOwnMessage before they write: it checks the ticket, then the message within
// that ticket, then the sender, and it refuses messages of type 5 even to their sender. The
// message queries do not name the organisation, so requireTicket has to run before them. Deleting
// marks the row, and the lookups here skip marked rows, so repeating a delete ends in 404.
QVariantMap requireOwnMessage(
    Services &s, const OrgContext &ctx, const QString &ticketId, const QString &messageId)
{
    requireTicket(*s.db, ctx, ticketId);
    const auto row
        = s.db->one(u"SELECT * FROM messages WHERE id = ? AND ticket_id = ? AND deleted = 0"_s,
            { messageId, ticketId });
    if (!row) throw ApiError { 404, u"Message not found"_s };
    if (row->value(u"sender_id"_s).toString() != ctx.user.id || row->value(u"type"_s).toInt() == 5)
        throw ApiError { 403, u"You can only change your own messages"_s };
    return *row;
}

} // namespace

void registerChatRoutes(Router &router, Services &s)
{
    addOrgRoute(
        router, s, "GET", u"/chat/{ticketId}/messages"_s, [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            // Called for its check alone; the queries below filter by ticket id and would not
            // notice a ticket of another organisation.
            requireTicket(*s.db, ctx, ticketId);
            const Paging p = paging(r, 50, 200);
            const qint64 total
                = s.db->scalar(
                          u"SELECT COUNT(*) FROM messages WHERE ticket_id = ? AND deleted = 0"_s,
                          { ticketId })
                      .toLongLong();
            QJsonArray items;
            // Newest first, with rowid settling equal timestamps so that such messages keep one
            // order from page to page. The filter is the same as in the count above, or total
            // would not fit the pages.
            for (const QVariantMap &m :
                s.db->all(u"SELECT * FROM messages WHERE ticket_id = ? AND deleted = 0 "
                          "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?"_s,
                    { ticketId, p.limit, p.offset() }))
                items.append(messageJson(
                    m, attachmentsJson(*s.db, *s.storage, m.value(u"id"_s).toString())));
            return listResponse(items, p.page, p.limit, total);
        });

    addOrgRoute(router, s, "PUT", u"/organizations/{org}/tickets/{ticketId}/messages/{messageId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString messageId = r.param(u"messageId"_s);
            requireOwnMessage(s, ctx, r.param(u"ticketId"_s), messageId);
            const QString content
                = body::string(r.jsonObject(), u"content"_s, 16384).value_or(QString()).trimmed();
            // Length is measured in UTF-8 bytes after trimming: 10000 times "é" makes 20000 bytes
            // and is refused, although it is fewer than 16384 characters.
            if (content.isEmpty() || content.toUtf8().size() > 16384) {
                FieldErrors errors;
                errors.add(u"content"_s, u"Content must be 1 to 16384 bytes"_s);
                errors.throwIfAny();
            }
            s.db->exec(u"UPDATE messages SET content = ?, is_edited = 1 WHERE id = ?"_s,
                { content, messageId });
            return ok(loadMessageJson(*s.db, *s.storage, messageId), u"Message updated"_s);
        });

    addOrgRoute(router, s, "DELETE",
        u"/organizations/{org}/tickets/{ticketId}/messages/{messageId}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString messageId = r.param(u"messageId"_s);
            requireOwnMessage(s, ctx, r.param(u"ticketId"_s), messageId);
            s.db->exec(u"UPDATE messages SET deleted = 1 WHERE id = ?"_s, { messageId });
            return ok(QJsonObject { { u"id"_s, messageId } }, u"Message deleted"_s);
        });
}

} // namespace ombrel::devserver
