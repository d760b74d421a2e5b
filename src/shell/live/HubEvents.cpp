// SPDX-License-Identifier: GPL-3.0-or-later
#include "HubEvents.h"

#include "core/Records.h"

#include <QStringList>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a live ticket event, given as JSON, into the texts and display choices of an alert. Small
// helpers read trimmed fields and drop empty parts, so missing data shortens a sentence instead of
// leaving stray separators. describe picks a branch by the event's type and fills in one HubAlert,
// with the path and character helpers serving the message branch. The functions keep no state and
// leave their inputs unchanged.
QString text(const QJsonObject &data, const char *key)
{
    return jsonText(data.value(QLatin1String(key))).trimmed();
}

// Null, a missing key and an empty string count as not set; 0 and false count as set, so zero
// minutes left is still shown.
bool isSet(const QJsonObject &data, const char *key)
{
    const QJsonValue v = data.value(QLatin1String(key));
    return !v.isNull() && !v.isUndefined() && !(v.isString() && v.toString().isEmpty());
}

// Joins only the non-empty parts: "Printer", "" and "from Ana" give two parts with one separator.
QString joined(const QStringList &parts, const QString &separator)
{
    QStringList present;
    for (const QString &p : parts)
        if (!p.isEmpty()) present << p;
    return present.join(separator);
}

// Keeps a prefix such as "from " from standing alone when the value is empty.
QString prefixed(const QString &prefix, const QString &value)
{
    return value.isEmpty() ? QString() : prefix + value;
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// With number "T-12", kind "response", what "exceeded" and "5" minutes left in brackets, the
// result is "T-12: response SLA exceeded (5)". Without a number the colon goes too.
QString slaBody(const QJsonObject &data, const QString &what, const QString &leftPrefix,
    const QString &leftSuffix)
{
    const QString number = text(data, "ticket_number");
    const QString kind = text(data, "breach_type");
    QString body = prefixed(QString(), number);
    if (!body.isEmpty()) body += u": "_s;
    body += joined({ kind, u"SLA "_s + what }, u" "_s);
    if (isSet(data, "minutes_left")) body += leftPrefix + text(data, "minutes_left") + leftSuffix;
    return body;
}

} // namespace

QString HubEvents::firstCharacters(const QString &value, int count)
{
    int units = 0;
    // Counts a surrogate pair as one character but two units: for a letter, an emoji outside the
    // basic plane and a letter, count 2 yields 3 units. A high surrogate at the very end counts as
    // one unit, so the index stays within the string.
    for (int chars = 0; units < value.size() && chars < count; ++chars)
        units += (value.at(units).isHighSurrogate() && units + 1 < value.size()) ? 2 : 1;
    return value.left(units);
}

// Takes the segment after the first "tickets": "/acme/tickets/42/notes" gives "42", and
// "/acme/tickets" gives an empty string.
QString HubEvents::ticketOfPath(const QString &path)
{
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    const int at = segments.indexOf(u"tickets"_s);
    return at >= 0 && at + 1 < segments.size() ? segments.at(at + 1) : QString();
}

QJsonObject HubEvents::withOwnFlag(const QJsonObject &message, const QString &ownUserId)
{
    QJsonObject out = message;
    QJsonObject data = message.value(u"data"_s).toObject();
    const QString sender = jsonText(data.value(u"sender_id"_s));
    // An unknown own id never matches, not even a message that has no sender.
    data.insert(u"is_own_message"_s, !ownUserId.isEmpty() && sender == ownUserId);
    out.insert(u"data"_s, data);
    return out;
}

HubAlert HubEvents::describe(
    const QJsonObject &message, const QString &ownUserId, const QString &currentPath)
{
    HubAlert a;
    const QString type = message.value(u"type"_s).toString();
    const QJsonObject d = message.value(u"data"_s).toObject();
    const QString number = text(d, "ticket_number");
    const QString ticketId = text(d, "ticket_id");
    a.type = u"info"_s;
    a.known = true;
    a.tag = ticketId.isEmpty() ? QString() : u"ticket-"_s + ticketId;

    // True when the event names a user other than this one. An event without the field is not
    // skipped, as nothing shows that it is for somebody else.
    const auto otherUser
        = [&](const char *key) { return isSet(d, key) && text(d, key) != ownUserId; };

    if (type == u"NEW_TICKET"_s) {
        a.title = (u"New ticket "_s + number).trimmed();
        QString from = text(d, "contact_name");
        // The first name present wins: contact, then customer, then creator.
        if (from.isEmpty()) from = text(d, "customer_name");
        if (from.isEmpty()) from = text(d, "created_by_name");
        a.body = joined({ text(d, "title"), prefixed(u"from "_s, from) }, u" · "_s);
        // This event carries the ticket's own id in "id", so the tag is usually filled in at the
        // end, from ticketId.
        a.ticketId = text(d, "id");
        a.desktop = HubAlert::Desktop::WhenHidden;
    } else if (type == u"TICKET_STATUS"_s) {
        const QString status = text(d, "ticket_status_name");
        const QString previous = text(d, "previous_status_name");
        const QString by = text(d, "changed_by_name");
        a.title = orDefault(number, u"Ticket"_s) + u" → "_s + orDefault(status, u"updated"_s);
        // The sentence uses what is known: with all three names "Ana moved it from Open to
        // Closed", without the previous status "Ana set it to Closed", with the status alone "Now
        // Closed".
        QString change;
        if (!by.isEmpty() && !previous.isEmpty() && !status.isEmpty())
            change = by + u" moved it from "_s + previous + u" to "_s + status;
        else if (!by.isEmpty() && !status.isEmpty())
            change = by + u" set it to "_s + status;
        else if (!status.isEmpty())
            change = u"Now "_s + status;
        a.body = joined({ text(d, "title"), change }, u" · "_s);
        a.ticketId = text(d, "id");
    } else if (type == u"TICKET_ASSIGNED"_s) {
        a.skip = otherUser("assigned_agent_user_id");
        a.title = orDefault(number, u"Ticket"_s) + u" assigned to you"_s;
        a.body = joined(
            { text(d, "ticket_title"), prefixed(u"by "_s, text(d, "assigned_by_name")) }, u" · "_s);
        a.ticketId = orDefault(ticketId, text(d, "id"));
    } else if (type == u"SLA_BREACH"_s) {
        a.title = u"⚠ SLA Breached"_s;
        a.body = slaBody(d, u"exceeded"_s, u" ("_s, u")"_s);
        a.type = u"error"_s;
        a.ticketId = ticketId;
        a.desktop = HubAlert::Desktop::WhenHidden;
    } else if (type == u"SLA_NEARING"_s) {
        a.title = u"⏳ SLA due soon"_s;
        a.body = slaBody(d, u"due soon"_s, u" — "_s, QString());
        a.type = u"warning"_s;
        a.ticketId = ticketId;
    } else if (type == u"NEW_MESSAGE"_s) {
        // Without a known own id the message is shown, since it cannot be told apart from others'
        // messages.
        a.skip = !ownUserId.isEmpty() && text(d, "sender_id") == ownUserId;
        const QString sender = orDefault(text(d, "sender_name"), u"New message"_s);
        a.title = number.isEmpty() ? u"💬 "_s + sender : number + u" · "_s + sender;
        QString said = jsonText(d.value(u"preview"_s));
        // A preview of blanks counts as missing, so the content is tried next; if that is blank
        // too, the text speaks of an attachment.
        if (said.trimmed().isEmpty()) said = jsonText(d.value(u"content"_s));
        said = firstCharacters(said.trimmed(), 80);
        if (said.isEmpty()) said = u"Sent an attachment"_s;
        const QString title = text(d, "ticket_title");
        a.body = title.isEmpty() ? said : title + u": "_s + said;
        a.ticketId = ticketId;
        // An open ticket already shows the message, so only the toast is dropped; the entry and
        // the desktop notification remain.
        a.toast = ticketId.isEmpty() || ticketOfPath(currentPath) != ticketId;
        const QString messageId = text(d, "message_id");
        // Tagged by message and not by ticket, so that a second message does not replace the
        // first. Without a message id a random one keeps the tag unique.
        a.tag = u"message-"_s
            + (messageId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                   : messageId);
    } else if (type == u"CUSTOMER_ENQUIRY"_s) {
        a.title = orDefault(number, u"Ticket"_s) + u" · customer enquiry"_s;
        a.body = joined({ text(d, "ticket_title"),
                            orDefault(text(d, "contact_name"), u"The customer"_s)
                                + u" asked for an update on WhatsApp"_s },
            u" · "_s);
        a.ticketId = ticketId;
    } else if (type == u"PARTICIPANT_ADDED"_s) {
        a.skip = otherUser("participant_user_id");
        a.title = orDefault(number, u"Ticket"_s) + u" added you"_s;
        a.body = joined(
            { text(d, "ticket_title"), prefixed(u"by "_s, text(d, "added_by_name")) }, u" · "_s);
        a.ticketId = ticketId;
    } else {
        // A fresh value, because a already has known set to true.
        return HubAlert();
    }
    // Events on one ticket share a tag such as "ticket-42", so a newer desktop notification
    // replaces the older one.
    if (a.tag.isEmpty() && !a.ticketId.isEmpty()) a.tag = u"ticket-"_s + a.ticketId;
    return a;
}
