// SPDX-License-Identifier: GPL-3.0-or-later
#include "seed/DemoSeed.h"
#include "seed/AgentSeed.h"
#include "seed/KnowledgeSeed.h"

#include "Auth.h"
#include "Crypto.h"
#include "Database.h"
#include "DevServer.h"
#include "Time.h"
#include "org/SlaMonitor.h"
#include "seed/ContactSeed.h"
#include "seed/CustomFieldSeed.h"
#include "seed/Media.h"
#include "storage/Storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::seed {

namespace {

// Builds organisations and fills an empty database with repeatable demo data. seedDemo drives it:
// users come first, then organisations through createOrganization, then agents, contacts and
// tickets, each step using ids or lists from the one before. Ids are hashes of path-like names, so
// a later step can recompute the id of a role, project or ticket without a query. One random
// generator is passed by reference through the contact and ticket steps, so adding, removing or
// reordering a draw changes everything generated after it. addBulkTickets stands apart and adds
// simpler tickets with random ids to an organisation that already has statuses and agents.
const QUuid kNamespace = QUuid::fromString(u"{0b6f4a52-7a0e-4c55-9a3e-6d1f2c8b9e01}"_s);

// The name is the whole identity, so it has to carry every part that tells two rows apart, usually
// starting with the organisation's nick. The same spelling must be used wherever an id is
// recomputed.
QString stableId(const QString &name)
{
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

// Crossed with the four actions this gives 48 permissions. A resource added here goes to
// administrators and supervisors of newly created organisations by itself, because their grants
// loop over this list; the agent role is granted by name and needs its own line.
const char *const kResources[] = { "dashboard", "ticket", "ticket_status", "sla_policy", "contact",
    "agent", "role", "organization", "insights", "report", "knowledge_base", "chat" };
const char *const kActions[] = { "create", "read", "update", "delete" };

// The output of std::mt19937 is fixed by the C++ standard for a given seed, while the standard
// distributions may differ between libraries. Reducing the raw numbers by hand therefore keeps the
// demo data the same on every platform.
struct Deterministic {
    std::mt19937 rng;
    explicit Deterministic(unsigned seed)
        : rng(seed)
    { }
    // Returns 0 to n - 1. n must be above zero, as the remainder by zero is undefined; callers
    // with computed limits have to keep them at 1 or more.
    int below(int n) { return int(rng() % unsigned(n)); }
    // Uses up one draw whatever the outcome; 0 is never true and 100 always is.
    bool chance(int percent) { return below(100) < percent; }
    // Takes the array by reference so that its length comes from the type; a pointer or a vector
    // does not fit.
    template <typename T, size_t N> const T &pick(const T (&list)[N])
    {
        return list[below(int(N))];
    }
};

// The id is computed, not looked up, which lets grant() refer to a permission without reading the
// table. ensureReferenceData must build its rows through the same function.
QString permissionId(const QString &resource, const QString &action)
{
    return stableId(u"permission/"_s + resource + u'/' + action);
}

// A resource or action that is not in the two lists above still yields an id, but one without a
// row in permissions, so a misspelling here is easy to miss.
void grant(Database &db, const QString &roleId, const QString &resource, const QStringList &actions)
{
    for (const QString &action : actions)
        db.exec(u"INSERT OR IGNORE INTO role_permissions(role_id, permission_id) VALUES(?, ?)"_s,
            { roleId, permissionId(resource, action) });
}

// Must hold the same words as kActions, since both end up in the hashed permission name.
const QStringList kAll { u"create"_s, u"read"_s, u"update"_s, u"delete"_s };

} // namespace

// Can be run again on a filled database: existing pairs are ignored and pairs new to the lists are
// added. Pairs taken off the lists stay in the table.
void ensureReferenceData(Database &db)
{
    for (const char *resource : kResources) {
        for (const char *action : kActions) {
            const QString r = QString::fromLatin1(resource), a = QString::fromLatin1(action);
            db.exec(u"INSERT OR IGNORE INTO permissions(id, resource, action) VALUES(?, ?, ?)"_s,
                { permissionId(r, a), r, a });
        }
    }
}

// Creates an organisation that is ready for use: three roles with their grants, the owner as an
// administrator agent, default attributes, ticket statuses, one SLA policy per priority and the
// ticket settings. An empty fixedId gives random ids throughout; a given one switches the roles,
// the owner's agent row, statuses and policies to ids derived from the nick, which seedDemo relies
// on. Returns the organisation's id.
QString createOrganization(Services &s, const UserRow &owner, const QString &nick,
    const QString &name, const QString &email, const QString &phone, const QJsonObject &address,
    const QString &fixedId)
{
    Database &db = *s.db;
    const QString id = fixedId.isEmpty() ? newId() : fixedId;
    const QString now = isoNow();
    // With nick acme and a fixed id, role/admin becomes the hash of acme/role/admin. With random
    // ids each call gives a new one, so a result that is needed twice has to be kept, as with the
    // role ids below.
    auto idFor = [&](const QString &what) {
        return fixedId.isEmpty() ? newId() : stableId(nick + u'/' + what);
    };
    // seedDemo calls this function while its own transaction is open, so two Transaction objects
    // are then alive on the same database.
    Transaction tx(db);
    db.exec(u"INSERT INTO organizations(id, nick_name, name, email, phone_number, address, "
            u"owner_user_id, app_id, created_at) "
            "VALUES(?,?,?,?,?,?,?,?,?)"_s,
        { id, nick, name, email, phone,
            QString::fromUtf8(QJsonDocument(address).toJson(QJsonDocument::Compact)), owner.id,
            s.options.appId, now });

    const QString admin = idFor(u"role/admin"_s), supervisor = idFor(u"role/supervisor"_s),
                  agent = idFor(u"role/agent"_s);
    db.exec(u"INSERT INTO roles(id, org_id, name, description) VALUES(?,?,?,?)"_s,
        { admin, id, u"Administrator"_s, u"Everything, including roles and settings"_s });
    db.exec(u"INSERT INTO roles(id, org_id, name, description) VALUES(?,?,?,?)"_s,
        { supervisor, id, u"Supervisor"_s, u"Runs the desk and sees the reports"_s });
    db.exec(u"INSERT INTO roles(id, org_id, name, description) VALUES(?,?,?,?)"_s,
        { agent, id, u"Agent"_s, u"Works tickets and contacts"_s });
    for (const char *resource : kResources)
        grant(db, admin, QString::fromLatin1(resource), kAll);
    // Supervisors get everything except three resources: no access to roles, read access to
    // agents, and no creating or deleting of organisations.
    for (const char *resource : kResources) {
        const QString r = QString::fromLatin1(resource);
        if (r == u"role"_s) continue; // roles stay with the administrators
        if (r == u"agent"_s)
            grant(db, supervisor, r, { u"read"_s });
        else if (r == u"organization"_s)
            grant(db, supervisor, r, { u"read"_s, u"update"_s });
        else
            grant(db, supervisor, r, kAll);
    }
    // Agents get nothing on roles, organisations, insights and reports, and they cannot delete
    // contacts.
    grant(db, agent, u"dashboard"_s, { u"read"_s });
    grant(db, agent, u"ticket"_s, kAll);
    grant(db, agent, u"chat"_s, kAll);
    grant(db, agent, u"contact"_s, { u"create"_s, u"read"_s, u"update"_s });
    grant(db, agent, u"ticket_status"_s, { u"read"_s });
    grant(db, agent, u"sla_policy"_s, { u"read"_s });
    grant(db, agent, u"agent"_s, { u"read"_s });
    grant(db, agent, u"knowledge_base"_s, { u"read"_s });

    // The owner's agent row is written here, so code that adds agents later must look for it
    // first, as addAgents in seedDemo does.
    db.exec(
        u"INSERT INTO agents(id, org_id, user_id, role_id, is_owner, created_at) VALUES(?,?,?,?,1,?)"_s,
        { idFor(u"agent/"_s + owner.email), id, owner.id, admin, now });
    addDefaultAttributes(db, id, owner.displayName());

    // The system number groups statuses by meaning, independent of their names, and may repeat: In
    // Progress and Escalated are both 1. The ticket generator treats 3 and above as finished.
    struct Status {
        const char *name;
        int system;
    };
    // The order counts, not just the content: order_number follows it, and seedTickets chooses
    // statuses by position and takes the first one as the status a ticket starts with.
    const Status statuses[] = { { "Open", 0 }, { "In Progress", 1 }, { "Waiting for Customer", 2 },
        { "Escalated", 1 }, { "Resolved", 3 }, { "Closed", 4 } };
    int order = 1;
    for (const Status &st : statuses) {
        db.exec(
            u"INSERT INTO ticket_statuses(id, org_id, name, order_number, system_status) VALUES(?,?,?,?,?)"_s,
            { idFor(u"status/"_s + QString::fromLatin1(st.name)), id, QString::fromLatin1(st.name),
                order++, st.system });
    }
    // Times are in minutes. An urgent ticket is due a response after 15 minutes and a resolution
    // after 2 hours, with a warning 10 minutes ahead.
    struct Policy {
        const char *name;
        int priority, response, resolution, warn;
    };
    const Policy policies[]
        = { { "Low priority", 0, 480, 2880, 60 }, { "Medium priority", 1, 240, 1440, 60 },
              { "High priority", 2, 60, 480, 30 }, { "Urgent", 3, 15, 120, 10 } };
    for (const Policy &p : policies) {
        // The priority is part of the id, so with fixed ids a second policy for the same priority
        // would get the same id.
        db.exec(u"INSERT INTO sla_policies(id, org_id, name, priority, response_time, "
                u"resolution_time, warn_before_minutes, created_at) "
                "VALUES(?,?,?,?,?,?,?,?)"_s,
            { idFor(u"sla/"_s + QString::number(p.priority)), id, QString::fromLatin1(p.name),
                p.priority, p.response, p.resolution, p.warn, now });
    }
    // The participant list is stored as JSON text, so a new organisation starts with an empty
    // array instead of null.
    db.exec(
        u"INSERT INTO ticket_settings(org_id, show_open_confirmation, auto_participant_ids) VALUES(?, 1, '[]')"_s,
        { id });
    tx.commit();
    return id;
}

namespace {

// Users with canSignIn false are stored with a null password hash. They exist to own tickets,
// messages and duties.
struct DemoUser {
    const char *email, *first, *last, *username;
    bool canSignIn;
};
const DemoUser kUsers[] = {
    { "demo@ombrel.test", "Dana", "Demo", "demo", true },
    { "sam@ombrel.test", "Sam", "Carter", "sam", true },
    { "priya@ombrel.test", "Priya", "Shah", "priya", false },
    { "luis@ombrel.test", "Luis", "Romero", "luis", false },
    { "mei@ombrel.test", "Mei", "Tanaka", "mei", false },
    { "olu@ombrel.test", "Olu", "Adeyemi", "olu", false },
    { "alex@ombrel.test", "Alex", "Novak", "alex", false },
};

const char *const kCustomers[] = { "Northwind Traders", "Contoso Ltd", "Initech", "Umbrella Retail",
    "Stark Logistics", "Wayne Foods", "Tyrell Systems", "Soylent Farms" };
const char *const kFirst[]
    = { "Anna", "Ben", "Chloe", "David", "Elif", "Farah", "Georg", "Hana", "Ivan", "Julia", "Karim",
          "Lena", "Marco", "Nadia", "Omar", "Paula", "Quentin", "Rosa", "Stefan", "Tara" };
const char *const kLast[] = { "Becker", "Costa", "Dubois", "Evans", "Fischer", "Garcia", "Haddad",
    "Ito", "Jansen", "Kowalski", "Lopez", "Meyer", "Nguyen", "Okafor", "Petrov", "Rossi" };
// A %1 is filled with an order or invoice number. Both users of this list test for it before
// calling arg(), because Qt prints a warning when arg() finds no placeholder.
const char *const kSubjects[] = {
    "Cannot sign in to the customer portal",
    "Invoice %1 shows the wrong amount",
    "Delivery %1 arrived damaged",
    "Password reset e-mail never arrives",
    "Export to spreadsheet fails",
    "Request for a refund on order %1",
    "App crashes when uploading a photo",
    "How do I add a second user?",
    "Wrong VAT number on my account",
    "Order %1 is stuck in processing",
    "Please change our billing address",
    "Integration returns error 502",
    "Feature request: dark mode for reports",
    "Notifications arrive twice",
    "Cannot attach files larger than 5 MB",
    "Contract renewal question",
    "Training session for new staff",
    "Data import dropped some rows",
};
const char *const kCustomerLines[] = {
    "Hello, we have had this problem since yesterday morning. Could you please have a look?",
    "Hi team, this is blocking our accounting department. Any update would be appreciated.",
    "Good morning, I attached a screenshot that shows what happens.",
    "We tried again with another browser and got the same result.",
};
const char *const kAgentLines[] = {
    "Thanks for reaching out! I'm looking into this now and will get back to you shortly.",
    "I could reproduce the issue. Our team is preparing a fix; I'll keep you posted.",
    "Could you send us the **exact time** it happened and the e-mail address you used?",
    "That should be sorted now. Please try again and let us know if it works.",
};
// These go into tickets with view type 1, while the other generated messages have view type 0.
const char *const kNotes[] = {
    "Customer is on the premium plan, treat with priority.",
    "Looks like the same bug as last week's outage. Checking the logs.",
    "Asked finance to double-check the invoice before we answer.",
};

// Holds what seedTickets needs to know about a person, so that it need not read the contacts back
// from the database.
struct Contact {
    QString id, name, email, customerId;
};

} // namespace

// Writes customer organisations (type 1), two suppliers (type 2) and then people (type 0), and
// returns the people. Customers come first because each person is tied to a random one of them; at
// least one is needed, as the draw has no valid range otherwise.
static std::vector<Contact> seedContacts(Services &s, const QString &orgId, const QString &nick,
    int customers, int contacts, Deterministic &d)
{
    std::vector<QString> customerIds;
    const QString now = isoNow();
    for (int i = 0; i < customers; ++i) {
        const QString id = stableId(nick + u"/customer/"_s + QString::number(i));
        // Names start over after eight customers, while the id and the code keep counting.
        const QString name = QString::fromLatin1(kCustomers[i % std::size(kCustomers)]);
        s.db->exec(
            u"INSERT INTO contacts(id, org_id, type, display_name, email, code, created_at) VALUES(?,?,1,?,?,?,?)"_s,
            { id, orgId, name, u"info@"_s + name.section(u' ', 0, 0).toLower() + u".example"_s,
                u"C%1"_s.arg(101 + i), now });
        customerIds.push_back(id);
    }
    for (int i = 0; i < 2; ++i)
        s.db->exec(
            u"INSERT INTO contacts(id, org_id, type, display_name, email, code, created_at) VALUES(?,?,2,?,?,?,?)"_s,
            { stableId(nick + u"/supplier/"_s + QString::number(i)), orgId,
                i == 0 ? u"Paper & Co"_s : u"Cloud Hosting GmbH"_s,
                u"sales@supplier%1.example"_s.arg(i), u"S%1"_s.arg(i + 1), now });
    std::vector<Contact> out;
    for (int i = 0; i < contacts; ++i) {
        Contact c;
        c.id = stableId(nick + u"/contact/"_s + QString::number(i));
        const QString first = QString::fromLatin1(kFirst[i % std::size(kFirst)]);
        // The step of 7 shares no factor with the 16 last names, so all of them are used and first
        // and last names pair up differently each round. A full name repeats after 80 people. For
        // i = 3 it is index 21 % 16 = 5, which makes David Garcia.
        const QString last = QString::fromLatin1(kLast[(i * 7) % std::size(kLast)]);
        c.name = first + u' ' + last;
        c.email = (first + u'.' + last).toLower() + u"@customer.example"_s;
        c.customerId = customerIds[size_t(d.below(int(customerIds.size())))];
        s.db->exec(
            u"INSERT INTO contacts(id, org_id, type, display_name, email, phone, customer_id, created_at) VALUES(?,?,0,?,?,?,?,?)"_s,
            { c.id, orgId, c.name, c.email, u"+49 30 %1"_s.arg(5550000 + i), c.customerId, now });
        out.push_back(c);
    }
    return out;
}

// Both ids are needed: a ticket's assignment refers to the agent row, while messages and
// participants refer to the user.
struct AgentRef {
    QString agentId, userId, name, email;
};

// Writes each ticket with its conversation, attachments, participants, status history and read
// marks. The conversation is built in memory first, because the ticket row stores facts about its
// end, such as the last message and the time of the first response. Needs at least one status, one
// contact and two agents; agents[0] plays the person who assigns tickets and stands in where a
// ticket has no agent.
static void seedTickets(Services &s, const QString &orgId, const QString &nick, int count,
    const std::vector<Contact> &contacts, const std::vector<AgentRef> &agents,
    const QString &readerUserId, Deterministic &d)
{
    Database &db = *s.db;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QHash<int, QVariantMap> statusBySystem;
    // Sorted so that the positions chosen by statusIndex below match the order in which
    // createOrganization wrote the statuses.
    QList<QVariantMap> statuses = db.all(
        u"SELECT * FROM ticket_statuses WHERE org_id = ? ORDER BY order_number"_s, { orgId });
    QHash<int, QVariantMap> policyByPriority;
    for (const QVariantMap &p : db.all(u"SELECT * FROM sla_policies WHERE org_id = ?"_s, { orgId }))
        policyByPriority.insert(p.value(u"priority"_s).toInt(), p);
    const QVariantMap &openStatus = statuses.first();

    int mediaVariant = 0;
    for (int i = 0; i < count; ++i) {
        const QString id = stableId(nick + u"/ticket/"_s + QString::number(i));
        const int pr = d.below(10);
        // Ten equally likely numbers give 40% low, 30% medium, 20% high and 10% urgent.
        const int priority = pr < 4 ? 0 : pr < 7 ? 1 : pr < 9 ? 2 : 3;
        const int sr = d.below(100);
        // The thresholds give 30% Open, 20% In Progress, 10% Waiting for Customer, 5% Escalated,
        // 20% Resolved and 15% Closed.
        const int statusIndex = sr < 30 ? 0
            : sr < 50                   ? 1
            : sr < 60                   ? 2
            : sr < 65                   ? 3
            : sr < 85                   ? 4
                                        : 5;
        // Falls back to the last status if the organisation has fewer than six.
        const QVariantMap &status
            = statuses.at(std::min<qsizetype>(statusIndex, statuses.size() - 1));
        const int system = status.value(u"system_status"_s).toInt();
        const int ar = d.below(100);
        // A finished ticket is not left unassigned: a roll below 15 then falls through to
        // agents[0], who so gets 45% of the finished tickets and 30% of the others. The rest is
        // spread over the remaining agents; with six agents the draw is 0 to 4, shifted to 1 to 5.
        const AgentRef *agent = ar < 15 && system < 3 ? nullptr
            : ar < 45                                 ? &agents[0]
                      : &agents[size_t(1 + d.below(int(agents.size()) - 1))];
        const Contact &contact = contacts[size_t(d.below(int(contacts.size())))];
        // Older tickets for finished work, fresh ones for open work, so every SLA state occurs.
        const int ageMinutes = system >= 3 ? 600 + d.below(30 * 24 * 60)
            : system == 0                  ? 5
                + d.below(int(std::max<qint64>(30,
                    policyByPriority.value(priority).value(u"response_time"_s).toLongLong() * 2)))
                          : 30 + d.below(2 * 24 * 60);
        const QDateTime created = now.addSecs(-qint64(ageMinutes) * 60);
        QString title = QString::fromLatin1(d.pick(kSubjects));
        // Draws a number from 40000 to 99999, and only for subjects with a placeholder, so the
        // chosen subject also affects the draws that follow.
        if (title.contains(u"%1"_s)) title = title.arg(40000 + d.below(60000));
        // A priority without a policy gives an empty map, and the times below are then 0, which
        // puts both due dates at the moment of creation.
        const QVariantMap policy = policyByPriority.value(priority);
        const qint64 responseMin = policy.value(u"response_time"_s).toLongLong();
        const qint64 resolutionMin = policy.value(u"resolution_time"_s).toLongLong();

        // Type 1 marks what people write and type 5 the entries about assignment and status
        // changes. Messages without a file leave the last three members empty.
        struct Msg {
            QString content;
            int type, viewType;
            QString senderId, senderName;
            QDateTime at;
            QByteArray file;
            QString fileName, mime;
        };
        std::vector<Msg> msgs;
        // The running clock of the conversation. later() moves it forward on each call, so
        // messages have to be created in the order in which they should appear.
        QDateTime t = created;
        // Each step stays within a third of the time left, so a conversation never reaches now.
        auto later = [&](int maxMinutes) {
            // With 90 minutes left until now, the limit is 30, and the step is 30 seconds plus 0
            // to 29 minutes even if maxMinutes is larger. The lower bound of 1 keeps the range of
            // the draw valid when hardly any time is left.
            const qint64 left = std::max<qint64>(1, t.secsTo(now) / 60 / 3);
            t = t.addSecs(30
                + qint64(d.below(int(std::max<qint64>(1, std::min<qint64>(maxMinutes, left)))))
                    * 60);
            // The half minute added above can still overshoot when less than that is left; the
            // clock then stops one second before now.
            if (t > now) t = now.addSecs(-1);
            return t;
        };
        Msg first { QString::fromLatin1(d.pick(kCustomerLines)), 1, 0, contact.id, contact.name,
            created, {}, {}, {} };
        // Tickets 4, 13, 22 and so on start with a screenshot. mediaVariant is shared with the
        // voice messages below, so each generated file gets its own variant number.
        if (i % 9 == 4) {
            first.file = makePng(mediaVariant++);
            first.fileName = u"screenshot-%1.png"_s.arg(i);
            first.mime = u"image/png"_s;
        }
        msgs.push_back(first);
        QDateTime firstResponse, resolved;
        // Without an agent there is no assignment entry, reply or note; firstResponse stays
        // invalid and is stored as null.
        if (agent) {
            msgs.push_back({ u"Ticket assigned to %1"_s.arg(agent->name), 5, 0, agents[0].userId,
                agents[0].name, later(20), {}, {}, {} });
            // Every assigned ticket that has moved past Open was answered, and half of the open
            // ones. The chance is drawn for open tickets alone.
            const bool answered = system > 0 || d.chance(50);
            if (answered) {
                // Three in four replies come within half the response time; the others may take up
                // to twice as long, though they can still be in time. For an urgent ticket the
                // limits are 7 and 30 minutes.
                const int wait = d.chance(75) ? int(std::max<qint64>(1, responseMin / 2))
                                              : int(responseMin * 2);
                Msg reply { QString::fromLatin1(d.pick(kAgentLines)), 1, 0, agent->userId,
                    agent->name, later(wait), {}, {}, {} };
                // The text is replaced as well, so that the ticket's preview shows a voice message
                // instead of the line drawn above.
                if (i % 13 == 6) {
                    reply.file = makeWav(mediaVariant++);
                    reply.fileName = u"voice-message-%1.wav"_s.arg(i);
                    reply.mime = u"audio/wav"_s;
                    reply.content = u"Voice Message"_s;
                }
                msgs.push_back(reply);
                firstResponse = reply.at;
            }
            if (d.chance(30))
                msgs.push_back({ QString::fromLatin1(d.pick(kNotes)), 1, 1, agent->userId,
                    agent->name, later(60), {}, {}, {} });
        }
        if (system > 0) {
            msgs.push_back(
                { u"Status changed from %1 to %2"_s.arg(
                      openStatus.value(u"name"_s).toString(), status.value(u"name"_s).toString()),
                    5, 0, agent ? agent->userId : agents[0].userId,
                    agent ? agent->name : agents[0].name, later(120), {}, {}, {} });
            // later() has just moved t to the time of the status change, so this is the moment of
            // resolution. Nothing is added after it, because the customer's follow-up below is for
            // systems 1 and 2.
            if (system >= 3) resolved = t;
        }
        // A ticket waiting for the customer gets one more customer message each time, one with
        // system 1 in 40% of cases.
        if (system == 2 || (system == 1 && d.chance(40)))
            msgs.push_back({ QString::fromLatin1(d.pick(kCustomerLines)), 1, 0, contact.id,
                contact.name, later(240), {}, {}, {} });

        // msgs holds at least the customer's first message, so back() is valid. The reference
        // stays good because nothing is added to the vector from here on.
        const Msg &last = msgs.back();
        // Three columns share the time of the last message: updated_at, last_message_at and
        // activity_at. Due dates count from creation in minutes, hence the factor 60. The
        // creator's user id is null because the ticket comes from a contact, who is named in
        // created_by_name.
        db.exec(u"INSERT INTO tickets(id, org_id, ticket_number, title, description, priority, "
                u"status_id, assigned_agent_id, "
                "contact_id, customer_id, created_by_user_id, created_by_name, created_at, "
                "updated_at, last_message_at, "
                "last_message_preview, activity_at, sla_policy_id, response_due_at, "
                "resolution_due_at, first_response_at, resolved_at) "
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            { id, orgId, 1001 + i, title,
                u"Reported by %1 (%2)."_s.arg(contact.name, contact.email), priority,
                status.value(u"id"_s), agent ? QVariant(agent->agentId) : QVariant(), contact.id,
                contact.customerId, QVariant(), contact.name, isoTime(created), isoTime(last.at),
                isoTime(last.at), last.content.left(140), isoTime(last.at), policy.value(u"id"_s),
                isoTime(created.addSecs(responseMin * 60)),
                isoTime(created.addSecs(resolutionMin * 60)),
                firstResponse.isValid() ? QVariant(isoTime(firstResponse)) : QVariant(),
                resolved.isValid() ? QVariant(isoTime(resolved)) : QVariant() });
        int n = 0;
        for (const Msg &m : msgs) {
            // The position in the conversation is part of the id, so messages with the same text
            // still get different ids.
            const QString messageId = stableId(id + u"/message/"_s + QString::number(n++));
            db.exec(
                u"INSERT INTO messages(id, ticket_id, content, type, view_type, sender_id, sender_name, created_at) VALUES(?,?,?,?,?,?,?,?)"_s,
                { messageId, id, m.content, m.type, m.viewType, m.senderId, m.senderName,
                    isoTime(m.at) });
            // The bytes go to the storage and the database keeps the key, type and size, so both
            // places are needed to serve an attachment.
            if (!m.file.isEmpty()) {
                const QString key = s.storage->newKey(orgId, id);
                s.storage->write(key, m.file);
                db.exec(
                    u"INSERT INTO attachments(id, message_id, storage_key, file_name, file_type, mime_type, size_bytes) VALUES(?,?,?,?,?,?,?)"_s,
                    { stableId(messageId + u"/attachment"_s), messageId, key, m.fileName,
                        Storage::fileTypeFor(m.mime), m.mime, m.file.size() });
            }
        }
        // The requester is a participant of type 0 whose user_id holds a contact id; agents are
        // added with type 2.
        db.exec(
            u"INSERT INTO participants(id, ticket_id, user_id, user_name, user_email, type, created_at) VALUES(?,?,?,?,?,0,?)"_s,
            { stableId(id + u"/requester"_s), id, contact.id, contact.name, contact.email,
                isoTime(created) });
        if (agent)
            db.exec(
                u"INSERT INTO participants(id, ticket_id, user_id, user_name, user_email, type, created_at) VALUES(?,?,?,?,?,2,?)"_s,
                { stableId(id + u"/assignee"_s), id, agent->userId, agent->name, agent->email,
                    isoTime(created) });
        // The draw covers all agents and can hit the assignee, who is already a participant; hence
        // OR IGNORE.
        if (d.chance(20)) {
            const AgentRef &extra = agents[size_t(d.below(int(agents.size())))];
            db.exec(
                u"INSERT OR IGNORE INTO participants(id, ticket_id, user_id, user_name, user_email, type, created_at) VALUES(?,?,?,?,?,2,?)"_s,
                { stableId(id + u"/extra"_s), id, extra.userId, extra.name, extra.email,
                    isoTime(created) });
        }
        // Every ticket begins its history in the first status at its creation time, entered in the
        // contact's name. Tickets with a system status above 0 get a second entry below.
        db.exec(
            u"INSERT INTO status_history(id, ticket_id, ticket_status_id, status_name, changed_at, changed_by_name) VALUES(?,?,?,?,?,?)"_s,
            { stableId(id + u"/history/0"_s), id, openStatus.value(u"id"_s),
                openStatus.value(u"name"_s), isoTime(created), contact.name });
        if (system > 0)
            db.exec(
                u"INSERT INTO status_history(id, ticket_id, ticket_status_id, status_name, changed_at, changed_by_name) VALUES(?,?,?,?,?,?)"_s,
                { stableId(id + u"/history/1"_s), id, status.value(u"id"_s),
                    status.value(u"name"_s), isoTime(t), agent ? agent->name : agents[0].name });
        // The reader has caught up on most tickets; the rest show as unread.
        if (d.chance(80))
            db.exec(u"INSERT INTO ticket_reads(ticket_id, user_id, last_read_at) VALUES(?,?,?)"_s,
                { id, readerUserId, isoTime(last.at) });
        // Contacts have read marks too, stored under their contact id, so an agent can see that
        // the customer has read the ticket in 60% of cases.
        if (d.chance(60))
            db.exec(
                u"INSERT OR IGNORE INTO ticket_reads(ticket_id, user_id, last_read_at) VALUES(?,?,?)"_s,
                { id, contact.id, isoTime(last.at) });
    }
}

// Returns false without touching anything if there are any users, so real or earlier demo data is
// left alone. Otherwise it writes all demo data in one transaction, then lets the SLA monitor
// catch up, and returns true.
bool seedDemo(Services &s)
{
    Database &db = *s.db;
    if (db.scalar(u"SELECT COUNT(*) FROM users"_s).toInt() > 0) return false;
    // A fixed seed makes every fresh database get the same names, subjects and assignments. Times
    // still move, as they count back from now.
    Deterministic d(20240611);
    Transaction tx(db);
    // One hash for both accounts would reveal that they share a password; each gets its own salt.
    QHash<QString, UserRow> users;
    for (const DemoUser &u : kUsers) {
        UserRow row;
        row.email = QString::fromLatin1(u.email);
        row.id = stableId(u"user/"_s + row.email);
        row.firstName = QString::fromLatin1(u.first);
        row.lastName = QString::fromLatin1(u.last);
        row.username = QString::fromLatin1(u.username);
        db.exec(
            u"INSERT INTO users(id, email, username, first_name, last_name, password_hash, created_at) VALUES(?,?,?,?,?,?,?)"_s,
            { row.id, row.email, row.username, row.firstName, row.lastName,
                u.canSignIn ? QVariant(crypto::hashPassword(s.options.demoPassword)) : QVariant(),
                isoNow() });
        users.insert(row.username, row);
    }
    const QJsonObject address { { u"line1"_s, u"1 Demo Street"_s }, { u"city"_s, u"Berlin"_s },
        { u"country_id"_s, u"1"_s }, { u"attribute_id"_s, u"b1"_s } };
    // The fixed id is what makes createOrganization derive role and status ids from the nick;
    // addAgents and the Sam entry further down recompute those role ids.
    const QString acme = createOrganization(s, users[u"demo"_s], u"acme"_s, u"Acme Corporation"_s,
        u"support@acme.example"_s, u"+49 30 1234567"_s, address, stableId(u"org/acme"_s));
    const QString globex
        = createOrganization(s, users[u"sam"_s], u"globex"_s, u"Globex Industries"_s,
            u"help@globex.example"_s, u"+1 555 0100"_s, address, stableId(u"org/globex"_s));

    // Turns usernames into agents and returns them in the given order. The first name has to be
    // the organisation's owner, since seedTickets gives agents[0] a special part.
    auto addAgents = [&](const QString &orgId, const QString &nick, const QStringList &names) {
        std::vector<AgentRef> refs;
        for (const QString &name : names) {
            // operator[] of QHash adds an empty row for an unknown key instead of failing, so the
            // names must be usernames from kUsers.
            const UserRow &u = users[name];
            // The owner already has an agent row from createOrganization; reusing it avoids a
            // second one for the same user.
            auto existing = db.one(
                u"SELECT id FROM agents WHERE org_id = ? AND user_id = ?"_s, { orgId, u.id });
            QString agentId;
            if (existing) {
                agentId = existing->value(u"id"_s).toString();
            } else {
                agentId = stableId(nick + u"/agent/"_s + u.email);
                // Priya is the supervisor in both organisations; everybody else who is added here
                // gets the agent role.
                const QString role = name == u"priya"_s ? u"role/supervisor"_s : u"role/agent"_s;
                db.exec(
                    u"INSERT INTO agents(id, org_id, user_id, role_id, is_owner, created_at) VALUES(?,?,?,?,0,?)"_s,
                    { agentId, orgId, u.id, stableId(nick + u'/' + role), isoNow() });
            }
            refs.push_back({ agentId, u.id, u.displayName(), u.email });
        }
        return refs;
    };
    const auto acmeAgents = addAgents(
        acme, u"acme"_s, { u"demo"_s, u"priya"_s, u"luis"_s, u"mei"_s, u"olu"_s, u"alex"_s });
    const auto globexAgents = addAgents(
        globex, u"globex"_s, { u"sam"_s, u"demo"_s, u"priya"_s, u"luis"_s, u"mei"_s, u"olu"_s });

    // The four calls share d, so their order matters: more contacts for Acme would also change
    // Globex's contacts and the tickets of both.
    const auto acmeContacts = seedContacts(s, acme, u"acme"_s, 8, 40, d);
    const auto globexContacts = seedContacts(s, globex, u"globex"_s, 4, 15, d);
    seedTickets(s, acme, u"acme"_s, 250, acmeContacts, acmeAgents, users[u"demo"_s].id, d);
    seedTickets(s, globex, u"globex"_s, 40, globexContacts, globexAgents, users[u"sam"_s].id, d);
    // Runs after the tickets, because it puts values on them, and before more people are added, so
    // the preferred languages go to contacts from seedContacts.
    addDemoCustomFields(db, acme, u"acme"_s);
    addDemoCustomFields(db, globex, u"globex"_s);
    // Acme's extra customer organisations come before the details and logos, so that those steps
    // find them.
    addDemoCustomerOrganisations(s, acme, u"acme"_s,
        { u"Acme Analytics"_s, u"Borealis Energy"_s, u"Cobalt Medical"_s, u"Delta Freight"_s,
            u"Evergreen Schools"_s, u"Fjord Fisheries"_s, u"Granite Bank"_s, u"Harbor Hotels"_s });
    addDemoContactDetails(s, acme, u"acme"_s, 22);
    addDemoLogos(s, acme);
    addDemoContactDetails(s, globex, u"globex"_s, 4);
    addDemoLogos(s, globex);

    for (const auto &[orgId, nick] :
        { std::pair { acme, u"acme"_s }, std::pair { globex, u"globex"_s } }) {
        // next_issue lies above the highest issue number used in the links below, WEB-109, so a
        // newly created issue does not repeat one.
        db.exec(u"INSERT INTO projects(id, org_id, key, name, next_issue) VALUES(?,?,?,?,?)"_s,
            { stableId(nick + u"/project/web"_s), orgId, u"WEB"_s, u"Web Platform"_s, 120 });
        db.exec(u"INSERT INTO projects(id, org_id, key, name, next_issue) VALUES(?,?,?,?,?)"_s,
            { stableId(nick + u"/project/mob"_s), orgId, u"MOB"_s, u"Mobile App"_s, 45 });
    }
    const char *const linkStates[]
        = { "in_progress", "ready_for_qa", "in_review", "done", "closed" };
    for (int i = 0; i < 10; ++i) {
        // Recomputes the ids that seedTickets gave to tickets 3, 28 and so on up to 228. Acme must
        // keep at least 229 tickets, or the last links would point to no ticket.
        const QString ticketId = stableId(u"acme/ticket/"_s + QString::number(i * 25 + 3));
        db.exec(u"INSERT INTO ticket_links(id, ticket_id, remote_app, remote_type, remote_ref, "
                u"remote_status, remote_updated_at, "
                "title, description, project_id) VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
            { stableId(ticketId + u"/link"_s), ticketId, u"ombrel-projects"_s, u"issue"_s,
                u"WEB-%1"_s.arg(100 + i), QString::fromLatin1(linkStates[i % 5]), isoNow(),
                u"Follow-up from support"_s, u"Created from a support ticket."_s,
                stableId(u"acme/project/web"_s) });
    }
    seedKnowledgeBase(db, acme, u"acme"_s);
    seedKnowledgeBase(db, globex, u"globex"_s);
    seedAgentTeamsAndDuty(db, acme, u"acme"_s);
    seedAgentTeamsAndDuty(db, globex, u"globex"_s);
    // A few notifications so the bell has something to show.
    int k = 0;
    // Takes Acme's six most recently active tickets, with k = 0 for the latest.
    for (const QVariantMap &t :
        db.all(
            u"SELECT id, ticket_number, title FROM tickets WHERE org_id = ? ORDER BY activity_at DESC LIMIT 6"_s,
            { acme })) {
        // Entries 0 and 3 announce a new ticket, the others a new message. They lie ten minutes
        // apart, going back from now, and the three newest stay unread.
        db.exec(
            u"INSERT INTO notifications(id, org_id, user_id, type, title, body, ticket_id, created_at, read_at) VALUES(?,?,?,?,?,?,?,?,?)"_s,
            { stableId(u"acme/notification/"_s + QString::number(k)), acme, users[u"demo"_s].id,
                k % 3 == 0 ? u"NEW_TICKET"_s : u"NEW_MESSAGE"_s,
                (k % 3 == 0 ? u"New ticket "_s : u"New message on "_s)
                    + t.value(u"ticket_number"_s).toString(),
                t.value(u"title"_s).toString(), t.value(u"id"_s),
                isoTime(QDateTime::currentDateTimeUtc().addSecs(-600 * k)),
                k >= 3 ? QVariant(isoNow()) : QVariant() });
        ++k;
    }
    // The maker's own organisation, whose customer organisations come from its ERP products
    // (the organisation list's ERP menu); it starts without any. Priya owns it and Sam works
    // there as an administrator.
    const QString ombrel = createOrganization(s, users[u"priya"_s], u"ombrel"_s, u"Ombrel"_s,
        u"support@ombrel.example"_s, u"+49 30 7654321"_s, address, stableId(u"org/ombrel"_s));
    // Sam gets the administrator role without being the owner. The role id is rebuilt from the
    // name that createOrganization used for this nick.
    db.exec(u"INSERT INTO agents(id, org_id, user_id, role_id, is_owner, created_at) VALUES(?,?,?,?,0,?)"_s,
        { stableId(u"ombrel/agent/sam"_s), ombrel, users[u"sam"_s].id, stableId(u"ombrel/role/admin"_s),
            isoNow() });
    // Committed before the SLA scan, so the scan works on the finished data and not inside this
    // transaction.
    tx.commit();
    // Clocks that already ran out before the server started are not news.
    s.sla->scan(QDateTime::currentDateTimeUtc(), true);
    return true;
}

/// A generated subject; "%1" in it (an order or invoice number) is filled in.
static QString subjectLine(const char *subject, qint64 number)
{
    const QString text = QString::fromLatin1(subject);
    // Needs no random draw, so a ticket number leads to the same order number each time: ticket
    // 1001 gives 7007 + 10000 = 17007. The result has five digits, from 10000 to 99999.
    return text.contains(u"%1"_s) ? text.arg(number * 7 % 90000 + 10000) : text;
}

// Adds many plain tickets with one message each, for trying out long lists. The organisation needs
// at least one status and one agent, while contacts may be missing. Ids are random, so each run
// adds another count tickets, even with the same seed. SLA policies, participants, history and
// read marks are not written.
void addBulkTickets(Services &s, const QString &orgId, int count, unsigned seedValue)
{
    Database &db = *s.db;
    Deterministic d(seedValue);
    const QList<QVariantMap> statuses
        = db.all(u"SELECT id FROM ticket_statuses WHERE org_id = ?"_s, { orgId });
    const QList<QVariantMap> agents
        = db.all(u"SELECT id FROM agents WHERE org_id = ?"_s, { orgId });
    const QList<QVariantMap> contacts = db.all(
        u"SELECT id, display_name, customer_id FROM contacts WHERE org_id = ? AND type = 0"_s,
        { orgId });
    // Numbering goes on after the highest ticket number. The counter is raised before use, so an
    // organisation without tickets starts at 1001, as in seedTickets.
    qint64 number
        = db.scalar(u"SELECT COALESCE(MAX(ticket_number), 1000) FROM tickets WHERE org_id = ?"_s,
                { orgId })
              .toLongLong();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Transaction tx(db);
    // Both statements are prepared once and run for each ticket, and the single transaction around
    // the loop spares a commit per row; this is what keeps large counts quick.
    Statement insertTicket = db.prepare(
        u"INSERT INTO tickets(id, org_id, ticket_number, title, priority, status_id, "
        "assigned_agent_id, contact_id, customer_id, created_by_name, created_at, updated_at, "
        "last_message_at, last_message_preview, activity_at) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    Statement insertMessage = db.prepare(
        u"INSERT INTO messages(id, ticket_id, content, type, view_type, sender_id, sender_name, "
        "created_at) VALUES(?,?,?,1,0,?,?,?)"_s);
    for (int i = 0; i < count; ++i) {
        const QString id = newId();
        ++number;
        // A random second within the last 60 days. The ticket and its message share it, as does
        // the last activity.
        const QString at = isoTime(now.addSecs(-qint64(d.below(60 * 24 * 3600))));
        // Without contacts the map is empty, and the contact columns receive invalid variants
        // instead of an id and a name.
        const QVariantMap contact
            = contacts.isEmpty() ? QVariantMap() : contacts.at(d.below(int(contacts.size())));
        // The elements of a braced list are evaluated from left to right, so the draws happen in
        // the order written; moving one changes the generated tickets. Priorities 0 to 3 match the
        // SLA policies, and one ticket in five is unassigned.
        insertTicket.exec(
            { id, orgId, number, subjectLine(d.pick(kSubjects), number), d.below(4),
                statuses.at(d.below(int(statuses.size()))).value(u"id"_s),
                d.chance(20) ? QVariant() : agents.at(d.below(int(agents.size()))).value(u"id"_s),
                contact.value(u"id"_s), contact.value(u"customer_id"_s),
                contact.value(u"display_name"_s), at, at, at,
                QString::fromLatin1(d.pick(kCustomerLines)).left(140), at });
        insertMessage.exec({ newId(), id, QString::fromLatin1(d.pick(kCustomerLines)), contact.value(u"id"_s),
                contact.value(u"display_name"_s), at });
    }
    tx.commit();
}

} // namespace ombrel::devserver::seed
