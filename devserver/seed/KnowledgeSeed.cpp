// SPDX-License-Identifier: GPL-3.0-or-later
#include "seed/KnowledgeSeed.h"

#include "Database.h"
#include "Time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::seed {

namespace {

// Fills an organisation's knowledge base from two fixed tables. The seeding loop crosses the
// topics with two product labels, giving 20 x 2 = 40 articles, and a running number n decides each
// article's id, visibility and age and whether it has a product. Because n follows table position,
// inserting or moving a topic renumbers the articles after it and changes what their ids stand
// for. The texts go through fromLatin1, so a UTF-8 accent in a table would come out as two wrong
// characters.
struct Topic {
    const char *question; // %1 is the product's label
    const char *answer;
    // Comma-separated. The text "billing" in here also selects the product, so adding or dropping
    // that tag moves both articles of the topic to another product.
    const char *tags;
    const char *link;
};

// Each question needs its %1, since the label put there is what makes the two questions of a topic
// differ.
const Topic kTopics[] = {
    { "How do I reset my password in %1?",
        "Open the sign-in page, choose \"Forgot password\" and follow the link we e-mail you. "
        "The link is valid for one hour.",
        "account, login, password", "https://help.ombrel.example/articles/reset-password" },
    { "Why can't I sign in to %1?",
        "Check that Caps Lock is off and that your organisation has not disabled your account. "
        "Ask an administrator to resend the invitation if the problem persists.",
        "login, account", "" },
    { "How do I export my tickets from %1?",
        "Open Reports, pick the ticket report, set the date range and press Export. The file "
        "is a spreadsheet with one row per ticket.",
        "export, reports", "https://help.ombrel.example/articles/export" },
    { "Where do I change the notification sound in %1?",
        "Notification sounds follow your profile's preferences. Open Profile, then "
        "Preferences, and switch the tone on or off.",
        "notifications, sound, preferences", "" },
    { "How do I add an agent to my team in %1?",
        "Administrators invite agents from Agents: enter the e-mail address and pick a role. "
        "The agent appears once the invitation is accepted.",
        "agents, team, roles", "https://help.ombrel.example/articles/invite-agents" },
    { "What do the SLA colours mean in %1?",
        "Green means the clock is running within target, amber that less than an hour is left, "
        "red that the target was missed.",
        "sla, tickets", "" },
    { "How do I merge two customers in %1?",
        "Open the customer you want to keep, choose Merge and search for the duplicate. Tickets "
        "and contacts move over; the duplicate is removed.",
        "customers, contacts", "" },
    { "Can I attach large files to a reply in %1?",
        "Files up to 25 MB each can be attached to a reply. Larger files should be shared "
        "through a link.",
        "attachments, files, tickets", "https://help.ombrel.example/articles/attachments" },
    { "How do I update my invoice address for %1?",
        "Owners change the invoice address under Organisation profile. The next invoice uses "
        "the new address.",
        "billing, invoice", "" },
    { "Which payment methods does %1 accept?",
        "We accept credit cards and SEPA direct debit. Annual plans can also be paid by bank "
        "transfer.",
        "billing, payment", "https://help.ombrel.example/articles/payment-methods" },
    { "How do I cancel my %1 subscription?",
        "Owners cancel from Organisation profile, Subscription. The plan stays active until the "
        "end of the paid period.",
        "billing, subscription", "" },
    { "How do I connect WhatsApp to %1?",
        "Open Integrations, WhatsApp, and follow the steps to link your business number. "
        "Customers' messages then arrive as tickets.",
        "whatsapp, integrations, channels", "" },
    { "Why are push notifications not arriving in %1?",
        "Allow notifications for the app in your system settings and make sure you are shown "
        "as available. Notifications pause while you are away.",
        "notifications, push, mobile", "" },
    { "How do I change the language of %1?",
        "Open Profile, Preferences and pick a language. The interface switches at once.",
        "language, preferences", "" },
    { "How do I create a ticket on behalf of a customer in %1?",
        "Press New Ticket, choose the contact and fill in the subject and description. The "
        "customer receives the first reply by e-mail.",
        "tickets, contacts", "https://help.ombrel.example/articles/new-ticket" },
    { "Can customers see internal notes in %1?",
        "No. Internal notes are visible to agents only and are never sent to the customer.",
        "tickets, notes", "" },
    { "How do I set business hours for SLA clocks in %1?",
        "Administrators edit the SLA policy and switch on \"Only in business hours\". Clocks "
        "then pause outside the hours of the organisation.",
        "sla, settings", "" },
    { "How do I find a ticket by its number in %1?",
        "Type the ticket number in the global search at the top. Matching tickets appear first.",
        "search, tickets", "" },
    { "How do I enable two-factor sign-in for %1?",
        "Two-factor sign-in is set up at the identity server: open your account security page "
        "and add an authenticator app.",
        "account, security, login", "https://help.ombrel.example/articles/two-factor" },
    { "What happens to my data if I leave %1?",
        "Your organisation keeps its tickets and contacts; your own account and profile are "
        "removed when you delete the account.",
        "account, privacy", "" },
};

struct ProductSeed {
    const char *value;
    const char *label;
    bool general;
};
// Order matters: entries 0 and 1 are picked by variant and supply the labels in the questions, and
// entry 2 is fixed for billing topics. A product added at the end gets a row in kb_products but no
// articles.
const ProductSeed kProducts[] = {
    { "desk", "Ombrel Desk", false },
    { "mobile", "Ombrel Mobile", false },
    { "account", "Account and billing", true },
};

// A version 5 UUID is a hash of namespace and name, so the same name gives the same id in each
// run. Changing the namespace would give the articles new ids that no longer match rows seeded
// earlier.
QString stableKbId(const QString &name)
{
    static const QUuid ns = QUuid::fromString(u"{5d2c9f0e-8b4a-4e7c-a1d3-9f6b2e4c7a10}"_s);
    return QUuid::createUuidV5(ns, name).toString(QUuid::WithoutBraces);
}

} // namespace

void seedKnowledgeBase(Database &db, const QString &orgId, const QString &nick)
{
    int order = 0;
    // OR IGNORE makes SQLite skip a row that breaks a uniqueness constraint instead of failing, so
    // a row already there keeps its values. The counter advances past a skipped row too, which
    // keeps order_number at 0, 1, 2 in table order.
    for (const ProductSeed &p : kProducts)
        db.exec(u"INSERT OR IGNORE INTO kb_products(org_id, value, label, general, order_number) "
                "VALUES(?,?,?,?,?)"_s,
            { orgId, QString::fromLatin1(p.value), QString::fromLatin1(p.label), p.general,
                order++ });
    // Read once so that the articles are spaced exactly. Unlike the ids, the times depend on the
    // moment of seeding.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Equals 2 * topic index + variant, so an odd n is always the mobile wording.
    int n = 0;
    for (const Topic &topic : kTopics) {
        // Each topic once for the desk and once for the mobile app (billing topics for the
        // general product); every seventh article has no product yet.
        for (int variant = 0; variant < 2; ++variant, ++n) {
            const bool billing = QByteArray(topic.tags).contains("billing");
            // Both variants of a billing topic land on "account", while the question still names
            // the variant's label: n = 16 asks about Ombrel Desk but is filed under Account and
            // billing.
            const ProductSeed &product = billing ? kProducts[2] : kProducts[variant];
            // Holds for n = 3, 10, 17, 24, 31 and 38. The odd ones get the value of the product
            // they would have had as an extra tag: n = 17 is a billing topic and gains "account".
            const bool withoutProduct = n % 7 == 3;
            QJsonArray tags;
            // Splitting at the commas leaves a leading blank on later tags, which trimmed()
            // removes.
            for (const QString &t : QString::fromLatin1(topic.tags).split(u','))
                tags.append(t.trimmed());
            // Half of the articles without a product carry a tag that suggests one.
            if (withoutProduct && n % 2 == 1) tags.append(QString::fromLatin1(product.value));
            const QString question = QString::fromLatin1(topic.question)
                                         .arg(QString::fromLatin1(kProducts[variant].label));
            // Each article is three hours older than the one before, from now at n = 0 to 117
            // hours back at n = 39.
            const QString at = isoTime(now.addSecs(-qint64(n) * 3 * 3600));
            // The id is hashed from nick and n, for instance "acme/kb/5", and not from orgId, so
            // organisations need different nicks to get different ids. Every third article from n
            // = 0 on is internal, 14 of the 40.
            db.exec(u"INSERT OR IGNORE INTO kb_entries(id, org_id, question, answer, link, tags, "
                    "visibility, product, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
                { stableKbId(nick + u"/kb/"_s + QString::number(n)), orgId, question,
                    QString::fromLatin1(topic.answer), QString::fromLatin1(topic.link),
                    QString::fromUtf8(QJsonDocument(tags).toJson(QJsonDocument::Compact)),
                    n % 3 == 0 ? u"internal"_s : u"public"_s,
                    withoutProduct ? QString() : QString::fromLatin1(product.value), at, at });
        }
    }
}

} // namespace ombrel::devserver::seed
