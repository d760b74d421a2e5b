// SPDX-License-Identifier: GPL-3.0-or-later
#include "org/CustomerSimulator.h"

#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/Events.h"
#include "org/OrgRoutes.h"
#include "org/TicketJson.h"

#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Plays the part of a customer on the dev server, either on a timer or on request through a POST
// route. Both ways lead to step(), which settles the kind of action, the organisation and the
// ticket, in that order. It then posts a message through the events service or opens a ticket with
// newTicket(), and returns JSON that describes what happened. The canned texts are picked at
// random.
const char *const kMessages[] = {
    "Thanks for the quick answer. I tried it again this morning and it still fails.",
    "Here is some more detail: it only happens when I sign in from the office network.",
    "Our finance team is waiting on this. Could you give us an estimate?",
    "It works now on my laptop, but my colleague still sees the error.",
    "I restarted everything as you suggested, no change unfortunately.",
    "Is there anything else you need from us to move this forward?",
};
const char *const kEnquiries[] = {
    "Hello, is there any update on this?",
    "Hi, just checking in: any news on my request?",
    "Could you tell me where this stands, please?",
};
const char *const kSubjects[] = {
    "Cannot download last month's invoice",
    "Password reset e-mail never arrives",
    "Export to spreadsheet is missing columns",
    "Two-factor code rejected on the mobile app",
    "Order confirmation shows the wrong address",
};
const char *const kOpenings[] = {
    "Hello, since this morning we cannot get past this. Can you help?",
    "Hi support, this started after yesterday's update. Screenshots on request.",
    "Good afternoon, several people in our team are affected by this.",
};

// Taking the array by reference lets the compiler supply N, so lines can be added to a list
// without changing a count elsewhere.
template <size_t N> QString pick(const char *const (&lines)[N])
{
    return QString::fromUtf8(lines[QRandomGenerator::global()->bounded(int(N))]);
}

// Gives 0 to n - 1, so below(4) is 0, 1, 2 or 3. For n <= 0 it returns 0, which is no valid index
// into an empty list; callers check for emptiness first.
int below(qint64 n)
{
    return n <= 0 ? 0 : QRandomGenerator::global()->bounded(int(n));
}

} // namespace

CustomerSimulator::CustomerSimulator(Services &services, QObject *parent)
    : QObject(parent)
    , m_s(services)
{
    // The timer fires once and is started again after each step, so each wait gets a fresh random
    // length and steps do not overlap.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Exceptions have to stop here: Qt does not support throwing out of a slot, and
        // scheduleNext() below would be skipped. An ApiError, such as "no organization has
        // customers yet", is logged as idle and the next round tries again.
        try {
            step();
        } catch (const ApiError &e) {
            std::fprintf(
                stderr, "ombrel-devserver: simulated customer idle: %s\n", qPrintable(e.message));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "ombrel-devserver: simulated customer failed: %s\n", e.what());
        }
        scheduleNext();
    });
}

// Zero or less switches the simulation off. Calling it with a positive number while it runs
// replaces the pending wait with a new one.
void CustomerSimulator::start(int seconds)
{
    m_seconds = seconds;
    if (seconds <= 0) {
        m_timer.stop();
        return;
    }
    scheduleNext();
}

void CustomerSimulator::scheduleNext()
{
    if (m_seconds <= 0) return;
    // The factor runs from 0.5 up to just under 1.5, so with 10 seconds the wait is between 5 and
    // 15 seconds and averages the configured value.
    const double factor = 0.5 + QRandomGenerator::global()->generateDouble();
    m_timer.start(std::max(1, int(m_seconds * 1000 * factor)));
}

// Opens a ticket for a random contact, then stores its first message, then announces it. The order
// matters: the message needs the ticket's id, and the event carries the ticket as loaded after its
// last-message fields are set.
QJsonObject CustomerSimulator::newTicket(const QVariantMap &org)
{
    const QString orgId = org.value(u"id"_s).toString();
    const QList<QVariantMap> contacts = m_s.db->all(
        u"SELECT id, display_name, customer_id FROM contacts WHERE org_id = ? AND type = 0 "
        "ORDER BY id"_s,
        { orgId });
    if (contacts.isEmpty()) throw ApiError { 409, u"The organization has no contacts"_s };
    const QVariantMap contact = contacts.at(below(contacts.size()));
    TicketDraft draft;
    draft.title = pick(kSubjects);
    draft.description = pick(kOpenings);
    draft.priority = below(4);
    draft.statusId = defaultTicketStatus(m_s, orgId);
    if (draft.statusId.isEmpty())
        throw ApiError { 409, u"The organization has no ticket statuses"_s };
    draft.contactId = contact.value(u"id"_s).toString();
    draft.customerId = contact.value(u"customer_id"_s).toString();
    draft.createdByName = contact.value(u"display_name"_s).toString();
    const QString id = insertTicket(m_s, orgId, draft);

    // The customer's first words open the conversation.
    const QString messageId = newId();
    // One timestamp serves the message and the ticket, so `last_message_at` equals the
    // `created_at` of the message it describes.
    const QString now = isoNow();
    m_s.db->exec(u"INSERT INTO messages(id, ticket_id, content, type, view_type, sender_id, "
                 u"sender_name, created_at) VALUES(?, ?, ?, 1, 0, ?, ?, ?)"_s,
        { messageId, id, draft.description, draft.contactId, draft.createdByName, now });
    m_s.db->exec(u"UPDATE tickets SET last_message_at = ?, last_message_preview = ?, "
                 u"activity_at = ? WHERE id = ?"_s,
        { now, draft.description.left(140), now, id });

    // There is no signed-in member behind this action, so the context carries the organisation and
    // nothing else.
    OrgContext nobody;
    nobody.orgId = orgId;
    const QJsonObject ticket = loadTicketJson(*m_s.db, nobody, id);
    const QJsonObject event = m_s.events->customerTicket(orgId, ticket, draft.contactId);
    return { { u"kind"_s, u"ticket"_s }, { u"ticket_id"_s, id },
        { u"ticket_number"_s, ticket.value(u"ticket_number"_s) },
        { u"message"_s, loadMessageJson(*m_s.db, *m_s.storage, messageId) },
        { u"event"_s, event } };
}

QJsonObject CustomerSimulator::step(
    const QString &kindIn, const QString &nick, const QString &ticketId)
{
    QString kind = kindIn;
    // Remembers whether the caller asked for a kind. Further down, a requested kind that cannot be
    // done is an error, while a rolled one may turn into a new ticket.
    const bool chosen = !kind.isEmpty();
    if (!chosen) {
        const int roll = below(100);
        // Rolls 0 to 69 give a message, 70 to 84 an enquiry and 85 to 99 a ticket, that is 70, 15
        // and 15 percent.
        kind = roll < 70 ? u"message"_s : roll < 85 ? u"enquiry"_s : u"ticket"_s;
    } else if (kind != u"message"_s && kind != u"enquiry"_s && kind != u"ticket"_s) {
        FieldErrors errors;
        errors.add(u"kind"_s, u"kind must be message, enquiry or ticket"_s);
        errors.throwIfAny();
    }

    std::optional<QVariantMap> org;
    if (!nick.isEmpty()) {
        org = m_s.db->one(
            u"SELECT id, nick_name FROM organizations WHERE nick_name = ?"_s, { nick });
        if (!org) throw ApiError { 404, u"Organization not found"_s };
    } else {
        // Only organisations with at least one contact of type 0 are candidates, the same type
        // newTicket() looks for. One named by nick skips this filter, and newTicket() may then
        // answer 409.
        const QList<QVariantMap> orgs = m_s.db->all(
            u"SELECT o.id, o.nick_name FROM organizations o WHERE EXISTS "
            "(SELECT 1 FROM contacts c WHERE c.org_id = o.id AND c.type = 0) ORDER BY o.id"_s);
        if (orgs.isEmpty()) throw ApiError { 409, u"No organization has customers yet"_s };
        org = orgs.at(below(orgs.size()));
    }
    const QString orgId = org->value(u"id"_s).toString();

    QJsonObject result;
    if (kind == u"ticket"_s) {
        if (!ticketId.isEmpty())
            throw ApiError { 422, u"A new ticket takes no ticket_id"_s,
                QJsonObject { { u"fields"_s,
                    QJsonObject { { u"ticket_id"_s, u"not allowed for kind ticket"_s } } } } };
        result = newTicket(*org);
    } else {
        // A ticket still in progress whose requester can write to it.
        const QString openTickets = u"FROM tickets t JOIN ticket_statuses st ON st.id = "
                                    "t.status_id WHERE t.org_id = ? AND st.system_status < 3 "
                                    "AND t.contact_id IS NOT NULL"_s;
        std::optional<QVariantMap> ticket;
        if (!ticketId.isEmpty()) {
            ticket = m_s.db->one(u"SELECT t.id, t.contact_id "_s + openTickets + u" AND t.id = ?"_s,
                { orgId, ticketId });
            if (!ticket) throw ApiError { 404, u"No open ticket with a contact has this id"_s };
        } else {
            const qint64 count
                = m_s.db->scalar(u"SELECT COUNT(*) "_s + openTickets, { orgId }).toLongLong();
            // Picks a random ticket by position: with 7 matches the offset is 0 to 6. ORDER BY
            // gives the offset a fixed meaning, and a count of 0 leaves `ticket` empty for the
            // fallback below.
            if (count > 0)
                ticket = m_s.db->one(u"SELECT t.id, t.contact_id "_s + openTickets
                        + u" ORDER BY t.id LIMIT 1 OFFSET ?"_s,
                    { orgId, below(count) });
        }
        if (!ticket) {
            if (chosen) throw ApiError { 409, u"The organization has no open ticket"_s };
            // The result then says kind "ticket", not the kind that was rolled, because
            // newTicket() fills in what was really done.
            result = newTicket(*org);
        } else {
            const QString contactId = ticket->value(u"contact_id"_s).toString();
            const QString contactName
                = m_s.db->scalar(u"SELECT display_name FROM contacts WHERE id = ?"_s, { contactId })
                      .toString();
            const bool enquiry = kind == u"enquiry"_s;
            const QString id = ticket->value(u"id"_s).toString();
            // The flag and the choice of text go together: an enquiry uses the short "any news"
            // lines and is passed on as such.
            const Events::CustomerMessage sent = m_s.events->customerMessage(orgId, id, contactId,
                contactName, enquiry ? pick(kEnquiries) : pick(kMessages), enquiry);
            result = { { u"kind"_s, kind }, { u"ticket_id"_s, id },
                { u"ticket_number"_s, sent.event.value(u"data"_s)[u"ticket_number"_s] },
                { u"message"_s, sent.message }, { u"event"_s, sent.event } };
        }
    }
    // Added here for both branches, so the caller learns which organisation was chosen when it
    // named none.
    result.insert(u"organization_id"_s, orgId);
    result.insert(u"nick_name"_s, org->value(u"nick_name"_s).toString());
    return result;
}

void CustomerSimulator::registerRoutes(Router &router)
{
    // The handler captures `this`, so the simulator must live as long as the router can call it.
    router.add("POST", u"/__dev/simulate-customer"_s, [this](Request &r) -> Response {
        // Callers from another machine get the 404 of an unknown path, and get it before the body
        // is read.
        if (!r.peer.isLoopback()) throw ApiError { 404, u"Not found"_s };
        const QJsonObject b = r.jsonObject();
        FieldErrors errors;
        // Fields left out become empty strings, which step() takes as "choose at random". Whether
        // `kind` is a known word is checked there, so the timer and this route share one set of
        // rules.
        const QString kind = body::string(b, u"kind"_s, 16, &errors).value_or(QString());
        const QString nick = body::string(b, u"organization"_s, 64, &errors).value_or(QString());
        const QString ticket = body::string(b, u"ticket_id"_s, 64, &errors).value_or(QString());
        errors.throwIfAny();
        return ok(step(kind, nick, ticket), u"Customer acted"_s);
    });
}

} // namespace ombrel::devserver
