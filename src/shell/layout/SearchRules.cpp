// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/SearchRules.h"

#include "core/Records.h"

#include "service/Request.h"

using namespace Qt::Literals::StringLiterals;

namespace SearchRules {

namespace {
// Turns the JSON answers of the search requests into rows with a title, a subtitle and a link.
// itemsOf() finds the array in an answer, Accumulator::add() passes each entry to fromItem(), and
// what that accepts is appended unless its id is already listed. The accumulator keeps the order
// in which it is fed, so the caller's order of kinds decides both the grouping and which duplicate
// stays. Field values are trimmed on reading, so blank ones count as missing.
QString text(const QJsonObject &o, const char *key)
{
    return jsonText(o.value(QLatin1String(key))).trimmed();
}

// Takes the first key with a non-blank value. A ticket whose title is only spaces therefore
// becomes "Untitled".
QString firstOf(const QJsonObject &o, std::initializer_list<const char *> keys, const QString &fallback = {})
{
    for (const char *key : keys)
        if (const QString v = text(o, key); !v.isEmpty())
            return v;
    return fallback;
}

// Only the values are encoded; keys are added as they stand and must already be fit for a URL.
QString withQuery(const QString &path, const QList<std::pair<QString, QString>> &items)
{
    QStringList parts;
    for (const auto &[k, v] : items)
        parts.append(k + u'=' + QString::fromLatin1(UrlTools::encode(v)));
    return path + u'?' + parts.join(u'&');
}
} // namespace

QString typeName(Kind kind)
{
    switch (kind) {
    case Kind::Ticket: return u"ticket"_s;
    case Kind::Contact: return u"contact"_s;
    case Kind::Customer: return u"customer"_s;
    case Kind::Supplier: return u"supplier"_s;
    case Kind::Agent: return u"agent"_s;
    case Kind::TicketStatus: return u"ticket_status"_s;
    }
    return {};
}

QString heading(Kind kind)
{
    switch (kind) {
    case Kind::Ticket: return u"Tickets"_s;
    case Kind::Contact: return u"Contacts"_s;
    case Kind::Customer: return u"Customers"_s;
    case Kind::Supplier: return u"Suppliers"_s;
    case Kind::Agent: return u"Agents"_s;
    case Kind::TicketStatus: return u"Ticket Statuses"_s;
    }
    return {};
}

QList<Kind> order()
{
    return { Kind::Ticket, Kind::Contact, Kind::Customer, Kind::Supplier, Kind::Agent,
        Kind::TicketStatus };
}

QJsonArray itemsOf(const QJsonValue &body)
{
    // A body that is a list converts to an empty object here, so the lookups below find nothing
    // and the last check picks it up.
    const QJsonObject o = body.toObject();
    const QJsonValue data = o.value(u"data"_s);
    // The test is for an array, not for content: an empty data.items ends the search even if a
    // top-level items list has entries.
    if (data.toObject().value(u"items"_s).isArray())
        return data.toObject().value(u"items"_s).toArray();
    if (data.isArray())
        return data.toArray();
    if (o.value(u"items"_s).isArray())
        return o.value(u"items"_s).toArray();
    if (body.isArray())
        return body.toArray();
    return {};
}

std::optional<Result> fromItem(
    Kind kind, const QJsonObject &item, const QString &nickname, const QString &query)
{
    Result r;
    // The id is needed for dropping duplicates and for the links, so an item without one is
    // useless.
    r.id = text(item, "id");
    if (r.id.isEmpty())
        return std::nullopt;
    r.kind = kind;
    const QString base = u'/' + nickname;
    switch (kind) {
    case Kind::Ticket: {
        r.title = firstOf(item, { "title" }, u"Untitled"_s);
        r.subtitle = firstOf(item, { "contact_name", "customer_name", "assigned_agent_name" });
        r.status = text(item, "ticket_status_name");
        r.number = text(item, "ticket_number");
        // The link carries the ticket's texts along. A missing status is sent as "Open" in the
        // link only; r.status stays empty.
        r.href = withQuery(base + u"/tickets/"_s + UrlTools::segment(r.id),
            { { u"title"_s, r.title }, { u"number"_s, r.number },
                { u"status"_s, r.status.isEmpty() ? u"Open"_s : r.status },
                { u"from"_s, base + u"/tickets"_s } });
        break;
    }
    case Kind::Contact:
    case Kind::Supplier:
    case Kind::Customer:
        r.title = firstOf(item, { "display_name", "name" }, u"Unknown"_s);
        r.subtitle = firstOf(item, { "email", "phone" });
        // Customers open under organizations, while contacts and suppliers share the contacts
        // page.
        r.href = withQuery(base
                + (kind == Kind::Customer ? u"/organizations/view"_s : u"/contacts/view"_s),
            { { u"id"_s, r.id } });
        break;
    case Kind::Agent:
        r.title = firstOf(item, { "name", "display_name" }, u"Unknown Agent"_s);
        r.subtitle = firstOf(item, { "email", "role_name" });
        // Leads to the agents list; the link does not name the agent found.
        r.href = base + u"/agents"_s;
        break;
    case Kind::TicketStatus: {
        const QString name = firstOf(item, { "name", "ticket_status_name" });
        // "open" matches both "Open" and "Reopened". An empty query matches every status that has
        // a name.
        if (name.isEmpty() || !name.contains(query.trimmed(), Qt::CaseInsensitive))
            return std::nullopt;
        r.title = name;
        // Going through QVariant accepts a number as well as a numeric string: 12 and "12" both
        // give 12, and a missing count gives 0.
        const qint64 count = item.value(u"ticket_count"_s).toVariant().toLongLong();
        r.subtitle = QString::number(count) + u" tickets"_s;
        r.href = base + u"/ticket-status"_s;
        break;
    }
    }
    return r;
}

void Accumulator::add(Kind kind, const QJsonArray &items, const QString &nickname, const QString &query)
{
    for (const QJsonValue &v : items) {
        const auto r = fromItem(kind, v.toObject(), nickname, query);
        // m_ids spans all kinds: if contact 7 was added, customer 7 is dropped. An entry that is
        // not an object has no id and falls out here too.
        if (!r || m_ids.contains(r->id))
            continue;
        m_ids.insert(r->id);
        m_results.append(*r);
    }
}

QString noResultsText(const QString &query)
{
    return u"No results for \""_s + query + u'"';
}

} // namespace SearchRules
