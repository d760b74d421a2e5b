// SPDX-License-Identifier: GPL-3.0-or-later
#include "org/Events.h"

#include "Database.h"
#include "DevServer.h"
#include "Time.h"
#include "org/Sockets.h"
#include "org/TicketJson.h"
#include "storage/Storage.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Stores ticket messages and spreads the news of ticket changes. Most methods end in the same two
// steps: hub sends a live event to the organisation's sockets, and notify stores one notification
// row per user. Methods that post a message also send it to the ticket's own sockets, after the
// database write. The others expect the change to be stored already and take the ticket as JSON,
// from which they read names, ids and the assignee. The class holds no state beyond the reference
// to the services, which must outlive it.
Events::Events(Services &services)
    : m_s(services)
{ }

// Wraps the data as `type` plus `data`, the one shape every live event here has. The sent event is
// returned so that customerMessage and customerTicket can hand it to their callers.
QJsonObject Events::hub(const QString &orgId, const QString &type, const QJsonObject &data)
{
    const QJsonObject event { { u"type"_s, type }, { u"data"_s, data } };
    m_s.sockets->sendToOrg(orgId, event);
    return event;
}

// Gives every agent's user id, including that of whoever caused the event; callers take that one
// out with `without` where needed.
QStringList Events::orgAgents(const QString &orgId) const
{
    QStringList agents;
    for (const QVariantMap &row :
        m_s.db->all(u"SELECT user_id FROM agents WHERE org_id = ?"_s, { orgId }))
        agents.append(row.value(u"user_id"_s).toString());
    return agents;
}

// Only stores rows; it sends nothing over the sockets. All rows of one call share a timestamp.
void Events::notify(const QString &orgId, const QStringList &userIds, const QString &type,
    const QString &title, const QString &body, const QString &ticketId)
{
    const QString now = isoNow();
    QStringList seen;
    for (const QString &user : userIds) {
        // Callers may pass lists with blanks and repeats, for example an assignee who is also a
        // participant. {A, B, A, ""} stores two rows, for A and B.
        if (user.isEmpty() || seen.contains(user)) continue;
        seen.append(user);
        // An empty ticket id is stored as NULL rather than as an empty string.
        m_s.db->exec(u"INSERT INTO notifications(id, org_id, user_id, type, title, body, "
                     u"ticket_id, created_at) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"_s,
            { newId(), orgId, user, type, title, body,
                ticketId.isEmpty() ? QVariant() : QVariant(ticketId), now });
    }
}

// The assignee and the participants of type 2; other participants are not told. The list can be
// empty or name a user twice, which notify copes with. The JSON must carry `id` and
// `assigned_agent_user_id`.
QStringList Events::ticketWatchers(const QJsonObject &ticket) const
{
    QStringList users;
    const QString assignee = ticket.value(u"assigned_agent_user_id"_s).toString();
    if (!assignee.isEmpty()) users.append(assignee);
    for (const QVariantMap &row :
        m_s.db->all(u"SELECT user_id FROM participants WHERE ticket_id = ? AND type = 2"_s,
            { ticket.value(u"id"_s).toString() }))
        users.append(row.value(u"user_id"_s).toString());
    return users;
}

// Works on its own copy and removes every occurrence, so nobody is notified of their own action.
static QStringList without(QStringList list, const QString &user)
{
    list.removeAll(user);
    return list;
}

// Reaches only the sockets of this ticket: no organisation event and no notifications. The ticket
// row is left alone too, so its preview, activity time and first response stay as they were.
QJsonObject Events::postSystemLine(const QString &ticketId, const QString &content,
    const QString &senderId, const QString &senderName)
{
    const QString id = newId();
    m_s.db->exec(u"INSERT INTO messages(id, ticket_id, content, type, view_type, sender_id, "
                 u"sender_name, created_at) "
                 "VALUES(?, ?, ?, 5, 0, ?, ?, ?)"_s,
        { id, ticketId, content, senderId, senderName, isoNow() });
    const QJsonObject message = loadMessageJson(*m_s.db, *m_s.storage, id);
    m_s.sockets->sendToTicket(ticketId, message);
    return message;
}

QJsonObject Events::postMessage(const OrgContext &ctx, const QString &ticketId,
    const QString &content, int viewType, const QList<NewAttachment> &attachments)
{
    // Looked up before anything is written. The same row later supplies number, title and assignee
    // for the event, so it shows the ticket as it was before this message.
    const QVariantMap ticketRow = requireTicket(*m_s.db, ctx, ticketId);
    const QString id = newId();
    // One timestamp serves the message, the ticket, the read marker and the event, so they agree
    // exactly.
    const QString now = isoNow();
    const QString senderName = ctx.user.displayName();
    {
        // Message, attachments, ticket fields and read marker are committed together. The block
        // ends before anything is sent, so a client that reloads on the event finds the stored
        // message.
        Transaction tx(*m_s.db);
        m_s.db->exec(u"INSERT INTO messages(id, ticket_id, content, type, view_type, sender_id, "
                     u"sender_name, created_at) "
                     "VALUES(?, ?, ?, 1, ?, ?, ?, ?)"_s,
            { id, ticketId, content, viewType, ctx.user.id, senderName, now });
        // Each row refers to the message by id, so the message is inserted first. Only the storage
        // key is recorded; the file's content is not handled here.
        for (const NewAttachment &a : attachments) {
            m_s.db->exec(u"INSERT INTO attachments(id, message_id, storage_key, file_name, "
                         u"file_type, mime_type, size_bytes) "
                         "VALUES(?, ?, ?, ?, ?, ?, ?)"_s,
                { newId(), id, a.storageKey, a.fileName, Storage::fileTypeFor(a.mimeType),
                    a.mimeType, a.sizeBytes });
        }
        const QString preview = content.isEmpty() && !attachments.isEmpty()
            ? u"Sent an attachment"_s
            : content.left(140);
        m_s.db->exec(
            u"UPDATE tickets SET last_message_at = ?, last_message_preview = ?, activity_at = ?, "
            "updated_at = ? WHERE id = ?"_s,
            { now, preview, now, now, ticketId });
        // Messages of view type 1 do not count as a response. For the others the IS NULL condition
        // keeps the earliest time: replies at 10:00 and 11:00 leave 10:00. This is the time the
        // dashboard uses to stop the response clock.
        if (viewType != 1)
            m_s.db->exec(
                u"UPDATE tickets SET first_response_at = ? WHERE id = ? AND first_response_at IS NULL"_s,
                { now, ticketId });
        // Posting also marks the ticket as read up to now for the author. The conflict clause
        // moves an existing marker, as there is one per ticket and user.
        m_s.db->exec(
            u"INSERT INTO ticket_reads(ticket_id, user_id, last_read_at) VALUES(?, ?, ?) "
            "ON CONFLICT(ticket_id, user_id) DO UPDATE SET last_read_at = excluded.last_read_at"_s,
            { ticketId, ctx.user.id, now });
        tx.commit();
    }
    // Read back from the database, so the sockets and the caller get the message as stored.
    const QJsonObject message = loadMessageJson(*m_s.db, *m_s.storage, id);
    m_s.sockets->sendToTicket(ticketId, message);

    const QJsonObject ticket = ticketJson(ticketRow, QDateTime::currentDateTimeUtc());
    const QString number = ticket.value(u"ticket_number"_s).toString();
    const QString title = ticket.value(u"title"_s).toString();
    // Cut once to 200 characters, then shortened further to 120 for the event and 80 for the
    // notification.
    const QString preview = content.isEmpty() ? u"Sent an attachment"_s : content.left(200);
    hub(ctx.orgId, u"NEW_MESSAGE"_s,
        { { u"ticket_id"_s, ticketId }, { u"ticket_number"_s, number },
            { u"ticket_title"_s, title }, { u"message_id"_s, id }, { u"sender_id"_s, ctx.user.id },
            { u"sender_name"_s, senderName }, { u"preview"_s, preview.left(120) },
            { u"content"_s, content }, { u"view_type"_s, viewType },
            { u"last_message_at"_s, now } });
    notify(ctx.orgId, without(ticketWatchers(ticket), ctx.user.id), u"NEW_MESSAGE"_s,
        number + u" · "_s + senderName, title + u": "_s + preview.left(80), ticketId);
    return message;
}

// Notifies all agents but the creator, not just the watchers, since a new ticket may have none
// yet.
void Events::ticketCreated(const OrgContext &ctx, const QJsonObject &t)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    hub(ctx.orgId, u"NEW_TICKET"_s,
        { { u"id"_s, t.value(u"id"_s) }, { u"ticket_number"_s, number },
            { u"title"_s, t.value(u"title"_s) }, { u"contact_name"_s, t.value(u"contact_name"_s) },
            { u"customer_name"_s, t.value(u"customer_name"_s) },
            { u"created_by_name"_s, t.value(u"created_by_name"_s) },
            { u"sender_id"_s, ctx.user.id } });
    notify(ctx.orgId, without(orgAgents(ctx.orgId), ctx.user.id), u"NEW_TICKET"_s,
        u"New ticket "_s + number, t.value(u"title"_s).toString(), t.value(u"id"_s).toString());
}

// `t` must already carry the new status, because the old one is known only through previousName.
// With "Open" before and "Pending" in `t`, watchers read that it moved from Open to Pending.
void Events::statusChanged(const OrgContext &ctx, const QJsonObject &t, const QString &previousName)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    const QString status = t.value(u"ticket_status_name"_s).toString();
    hub(ctx.orgId, u"TICKET_STATUS"_s,
        { { u"id"_s, t.value(u"id"_s) }, { u"ticket_number"_s, number },
            { u"title"_s, t.value(u"title"_s) },
            { u"ticket_status_id"_s, t.value(u"ticket_status_id"_s) },
            { u"ticket_status_name"_s, status }, { u"previous_status_name"_s, previousName },
            { u"changed_by_name"_s, ctx.user.displayName() }, { u"sender_id"_s, ctx.user.id } });
    notify(ctx.orgId, without(ticketWatchers(t), ctx.user.id), u"TICKET_STATUS"_s,
        number + u" → "_s + status,
        u"%1 moved it from %2 to %3"_s.arg(ctx.user.displayName(), previousName, status),
        t.value(u"id"_s).toString());
}

// A live event only: open clients can refresh, but no notification is stored. The id is sent as
// both `id` and `ticket_id`.
void Events::ticketUpdated(const OrgContext &ctx, const QJsonObject &t)
{
    hub(ctx.orgId, u"TICKET_UPDATED"_s,
        { { u"id"_s, t.value(u"id"_s) }, { u"ticket_id"_s, t.value(u"id"_s) },
            { u"ticket_number"_s, t.value(u"ticket_number"_s) }, { u"title"_s, t.value(u"title"_s) },
            { u"ticket_status_id"_s, t.value(u"ticket_status_id"_s) },
            { u"ticket_status_name"_s, t.value(u"ticket_status_name"_s) },
            { u"sender_id"_s, ctx.user.id } });
}

void Events::assigned(const OrgContext &ctx, const QJsonObject &t)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    const QString assignee = t.value(u"assigned_agent_user_id"_s).toString();
    hub(ctx.orgId, u"TICKET_ASSIGNED"_s,
        { { u"id"_s, t.value(u"id"_s) }, { u"ticket_id"_s, t.value(u"id"_s) },
            { u"ticket_number"_s, number }, { u"ticket_title"_s, t.value(u"title"_s) },
            { u"assigned_agent_id"_s, t.value(u"assigned_agent_id"_s) },
            { u"assigned_agent_user_id"_s, t.value(u"assigned_agent_user_id"_s) },
            { u"assigned_agent_name"_s, t.value(u"assigned_agent_name"_s) },
            { u"assigned_by_name"_s, ctx.user.displayName() }, { u"sender_id"_s, ctx.user.id } });
    // Taking a ticket oneself stores no notification. If the ticket has lost its agent, the
    // assignee is an empty string, which notify skips, so only the event goes out.
    if (assignee != ctx.user.id)
        notify(ctx.orgId, { assignee }, u"TICKET_ASSIGNED"_s, number + u" assigned to you"_s,
            t.value(u"title"_s).toString() + u" · by "_s + ctx.user.displayName(),
            t.value(u"id"_s).toString());
}

// Only the added user is notified; the other watchers are not.
void Events::participantAdded(const OrgContext &ctx, const QJsonObject &t, const QString &userId)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    hub(ctx.orgId, u"PARTICIPANT_ADDED"_s,
        { { u"ticket_id"_s, t.value(u"id"_s) }, { u"ticket_number"_s, number },
            { u"ticket_title"_s, t.value(u"title"_s) }, { u"participant_user_id"_s, userId },
            { u"added_by_name"_s, ctx.user.displayName() }, { u"sender_id"_s, ctx.user.id } });
    if (userId != ctx.user.id)
        notify(ctx.orgId, { userId }, u"PARTICIPANT_ADDED"_s, number + u" added you"_s,
            t.value(u"title"_s).toString() + u" · by "_s + ctx.user.displayName(),
            t.value(u"id"_s).toString());
}

// Takes an organisation instead of a context, as no user acts here and so nobody is left out of
// the notifications. `clock` becomes `breach_type` and part of the text: "response" with 15
// minutes left ends in "response SLA due soon — 15 min". On a breach the text omits the minutes,
// though the event still carries them. A ticket without watchers gets the live event alone.
void Events::sla(const QString &orgId, const QJsonObject &t, bool breached, const QString &clock,
    int minutesLeft)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    const QString type = breached ? u"SLA_BREACH"_s : u"SLA_NEARING"_s;
    hub(orgId, type,
        { { u"id"_s, t.value(u"id"_s) }, { u"ticket_id"_s, t.value(u"id"_s) },
            { u"ticket_number"_s, number }, { u"ticket_title"_s, t.value(u"title"_s) },
            { u"breach_type"_s, clock }, { u"minutes_left"_s, minutesLeft } });
    notify(orgId, ticketWatchers(t), type, breached ? u"SLA breached"_s : u"SLA due soon"_s,
        number + u": "_s + clock
            + (breached ? u" SLA exceeded"_s : u" SLA due soon — %1 min"_s.arg(minutesLeft)),
        t.value(u"id"_s).toString());
}

// Announces an enquiry without storing a message. Unlike customerMessage, it does not turn to the
// whole team when the ticket has no watchers.
void Events::customerEnquiry(const QString &orgId, const QJsonObject &t)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    hub(orgId, u"CUSTOMER_ENQUIRY"_s,
        { { u"ticket_id"_s, t.value(u"id"_s) }, { u"ticket_number"_s, number },
            { u"ticket_title"_s, t.value(u"title"_s) },
            { u"contact_name"_s, t.value(u"contact_name"_s) } });
    notify(orgId, ticketWatchers(t), u"CUSTOMER_ENQUIRY"_s, number + u" · customer enquiry"_s,
        t.value(u"contact_name"_s).toString() + u" asked for an update"_s,
        t.value(u"id"_s).toString());
}

Events::CustomerMessage Events::customerMessage(const QString &orgId, const QString &ticketId,
    const QString &contactId, const QString &contactName, const QString &content, bool enquiry)
{
    const QString id = newId();
    const QString now = isoNow();
    {
        Transaction tx(*m_s.db);
        // The sender is the contact, not a user account. The dashboard's unread test compares
        // senders with the caller's user id, so the message shows up as unread for agents.
        m_s.db->exec(u"INSERT INTO messages(id, ticket_id, content, type, view_type, sender_id, "
                     u"sender_name, created_at) VALUES(?, ?, ?, 1, 0, ?, ?, ?)"_s,
            { id, ticketId, content, contactId, contactName, now });
        // A customer's message is activity on the ticket but not a reply to it: the response
        // clock keeps running and nobody's read marker moves.
        m_s.db->exec(
            u"UPDATE tickets SET last_message_at = ?, last_message_preview = ?, activity_at = ?, "
            "updated_at = ? WHERE id = ? AND org_id = ?"_s,
            { now, content.left(140), now, now, ticketId, orgId });
        tx.commit();
    }
    CustomerMessage out;
    out.message = loadMessageJson(*m_s.db, *m_s.storage, id);
    m_s.sockets->sendToTicket(ticketId, out.message);

    // No user stands behind a customer's message, so the ticket is loaded with a context that has
    // only the organisation set. This happens after the commit, so the ticket already reflects the
    // message.
    OrgContext nobody;
    nobody.orgId = orgId;
    const QJsonObject ticket = loadTicketJson(*m_s.db, nobody, ticketId);
    const QString number = ticket.value(u"ticket_number"_s).toString();
    const QString title = ticket.value(u"title"_s).toString();
    QStringList watchers = ticketWatchers(ticket);
    if (watchers.isEmpty()) watchers = orgAgents(orgId); // nobody works it yet: tell the team
    // An enquiry is announced instead of a new message, not in addition, so watchers get one
    // notification either way. The stored message is the same in both cases.
    if (enquiry) {
        out.event = hub(orgId, u"CUSTOMER_ENQUIRY"_s,
            { { u"ticket_id"_s, ticketId }, { u"ticket_number"_s, number },
                { u"ticket_title"_s, title }, { u"contact_name"_s, contactName },
                { u"message_id"_s, id }, { u"sender_id"_s, contactId }, { u"content"_s, content },
                { u"last_message_at"_s, now } });
        notify(orgId, watchers, u"CUSTOMER_ENQUIRY"_s, number + u" · customer enquiry"_s,
            title + u" · "_s + contactName + u" asked for an update"_s, ticketId);
        return out;
    }
    out.event = hub(orgId, u"NEW_MESSAGE"_s,
        { { u"ticket_id"_s, ticketId }, { u"ticket_number"_s, number },
            { u"ticket_title"_s, title }, { u"message_id"_s, id }, { u"sender_id"_s, contactId },
            { u"sender_name"_s, contactName }, { u"preview"_s, content.left(120) },
            { u"content"_s, content }, { u"view_type"_s, 0 }, { u"last_message_at"_s, now } });
    notify(orgId, watchers, u"NEW_MESSAGE"_s, number + u" · "_s + contactName,
        title + u": "_s + content.left(80), ticketId);
    return out;
}

// The counterpart of ticketCreated for a customer: the sender is a contact, so all agents are
// notified and none is taken out. The ticket must be stored beforehand; the event is returned to
// the caller.
QJsonObject Events::customerTicket(
    const QString &orgId, const QJsonObject &t, const QString &contactId)
{
    const QString number = t.value(u"ticket_number"_s).toString();
    const QJsonObject event = hub(orgId, u"NEW_TICKET"_s,
        { { u"id"_s, t.value(u"id"_s) }, { u"ticket_number"_s, number },
            { u"title"_s, t.value(u"title"_s) }, { u"contact_name"_s, t.value(u"contact_name"_s) },
            { u"customer_name"_s, t.value(u"customer_name"_s) },
            { u"created_by_name"_s, t.value(u"created_by_name"_s) },
            { u"sender_id"_s, contactId } });
    notify(orgId, orgAgents(orgId), u"NEW_TICKET"_s, u"New ticket "_s + number,
        t.value(u"title"_s).toString(), t.value(u"id"_s).toString());
    return event;
}

} // namespace ombrel::devserver
