// SPDX-License-Identifier: GPL-3.0-or-later
#include "seed/CustomFieldSeed.h"

#include "Database.h"
#include "Time.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::seed {

namespace {

// Writes labelled attributes and custom field definitions for an organisation, then puts values on
// some of its tickets and contacts. Ids are hashes of names under the namespace below, so a second
// run meets the same rows: definitions are skipped and values are overwritten. The ids that
// addField returns feed straight into setValue, without a lookup. Tickets and contacts must be in
// the database before addDemoCustomFields runs, since it reads them back to attach values; with
// none there it still writes the definitions.
const QUuid kNamespace = QUuid::fromString(u"{5d2c0b9e-3f41-4a7e-9c6b-1e8f0a2d7c43}"_s);

// Changing the namespace or the wording of a name changes the id, and rows written earlier are
// then no longer recognised as the same ones.
QString stableId(const QString &name)
{
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

struct AttributeSeed {
    const char *name;
    const char *description;
    int type; // 0 Email, 1 Phone Number, 2 Address, 3 Tag, 4 Unit, 5 Payment Terms
};

// Names must differ within a table even across types, because the id is made from the name without
// the type. Types 3 and 4 get no defaults; they appear in kDemo.
const AttributeSeed kDefaults[] = {
    { "Work", "Work e-mail address", 0 },
    { "Personal", "Private e-mail address", 0 },
    { "Mobile", "Mobile number", 1 },
    { "Office", "Office line", 1 },
    { "Home", "Home number", 1 },
    { "Head Office", "Main postal address", 2 },
    { "Billing", "Where invoices go", 2 },
    { "Shipping", "Where deliveries go", 2 },
    { "Net 30", "Payment due 30 days after the invoice", 5 },
    { "Due on receipt", "Payment due when the invoice arrives", 5 },
};

const AttributeSeed kDemo[] = {
    { "Invoices", "Address for invoices only", 0 },
    { "Fax", "", 1 },
    { "Warehouse", "Goods receiving", 2 },
    { "VIP", "Customers with a priority contract", 3 },
    { "Reseller", "Sells our products on", 3 },
    { "Newsletter", "", 3 },
    { "Hour", "Billed time", 4 },
    { "Piece", "", 4 },
    { "Licence", "One seat per month", 4 },
    { "Net 60", "Payment due 60 days after the invoice", 5 },
};

// The key keeps the two tables apart, so the same name may occur in both. The organisation id is
// part of the hashed name, which gives each organisation its own set of rows.
void addAttribute(Database &db, const QString &orgId, const QString &key, const AttributeSeed &a,
    int entryType, const QString &createdBy)
{
    db.exec(u"INSERT OR IGNORE INTO attributes(id, org_id, name, description, attribute_type, "
            u"entry_type, entry_status, created_by, created_at) VALUES(?,?,?,?,?,?,0,?,?)"_s,
        { stableId(orgId + u"/attribute/"_s + key + u'/' + QString::fromUtf8(a.name)), orgId,
            QString::fromUtf8(a.name), QString::fromUtf8(a.description), a.type, entryType,
            createdBy, isoNow() });
}

// The stored value is derived from the label: "Mobile App" becomes mobile_app. Field values and
// defaults refer to this form, so renaming a label cuts the link to values written with the old
// one.
QJsonObject option(const QString &label, const QString &color = u"#6b7280"_s)
{
    QString value = label.toLower();
    value.replace(u' ', u'_');
    return { { u"label"_s, label }, { u"value"_s, value }, { u"color"_s, color },
        { u"is_active"_s, true } };
}

// Members from required onwards have initialisers, so a plain text field can end its list at
// defaultValue and is then optional, with an empty option list.
struct FieldSeed {
    QString entity, name, label, type, placeholder, tooltip, defaultValue;
    bool required = false;
    QJsonArray options {};
};

// Returns the id even if the row was already there, so callers can attach values on a rerun too.
// The order counts within one entity type and starts again at 1 for the next.
QString addField(Database &db, const QString &orgId, const QString &nick, const FieldSeed &f,
    int order)
{
    // Hashes a name such as acme/field/ticket/product_area. The nick stands for the organisation
    // here, so two organisations sharing a nick would collide.
    const QString id = stableId(nick + u"/field/"_s + f.entity + u'/' + f.name);
    // The bound values follow the column list, where default_value comes before tooltip; FieldSeed
    // holds these two the other way round.
    db.exec(u"INSERT OR IGNORE INTO custom_fields(id, org_id, entity_type, name, label, field_type, "
            u"placeholder, default_value, tooltip, is_required, options, sort_order, entry_status, "
            u"created_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,1,?)"_s,
        { id, orgId, f.entity, f.name, f.label, f.type, f.placeholder, f.defaultValue, f.tooltip,
            f.required ? 1 : 0,
            QString::fromUtf8(QJsonDocument(f.options).toJson(QJsonDocument::Compact)), order,
            isoNow() });
    return id;
}

// Values are text whatever the field type: numbers in decimal, checkboxes as true or false, dates
// in ISO form and multi-select choices joined by commas.
void setValue(Database &db, const QString &entity, const QString &entityId,
    const QString &fieldId, const QString &value)
{
    db.exec(u"INSERT OR REPLACE INTO custom_field_values(entity_type, entity_id, "
            u"field_definition_id, value) VALUES(?,?,?,?)"_s,
        { entity, entityId, fieldId, value });
}

} // namespace

void addDefaultAttributes(Database &db, const QString &orgId, const QString &createdBy)
{
    for (const AttributeSeed &a : kDefaults) addAttribute(db, orgId, u"default"_s, a, 0, createdBy);
}

void addDemoCustomFields(Database &db, const QString &orgId, const QString &nick)
{
    for (const AttributeSeed &a : kDemo) addAttribute(db, orgId, u"demo"_s, a, 1, u"Demo Seed"_s);

    const QString product = addField(db, orgId, nick,
        { u"ticket"_s, u"product_area"_s, u"Product Area"_s, u"select"_s, u"Pick an area"_s,
            u"Which part of the product the request is about"_s, QString(), false,
            { option(u"Billing"_s, u"#2563eb"_s), option(u"Mobile App"_s, u"#16a34a"_s),
                option(u"Web Portal"_s, u"#9333ea"_s), option(u"Integrations"_s, u"#ea580c"_s) } },
        1);
    const QString platforms = addField(db, orgId, nick,
        { u"ticket"_s, u"platforms"_s, u"Affected Platforms"_s, u"multi_select"_s, QString(),
            QString(), QString(), false,
            { option(u"Windows"_s, u"#0ea5e9"_s), option(u"macOS"_s, u"#64748b"_s),
                option(u"Linux"_s, u"#eab308"_s), option(u"Android"_s, u"#22c55e"_s),
                option(u"iOS"_s, u"#f43f5e"_s), option(u"Web"_s, u"#a855f7"_s),
                option(u"Other"_s, QString()) } },
        2);
    const QString orderNo = addField(db, orgId, nick,
        { u"ticket"_s, u"order_number"_s, u"Order Number"_s, u"text"_s, u"e.g. A-10023"_s,
            QString(), QString() },
        3);
    const QString seats = addField(db, orgId, nick,
        { u"ticket"_s, u"affected_seats"_s, u"Affected Seats"_s, u"number"_s, u"0"_s, QString(),
            QString() },
        4);
    const QString reproducible = addField(db, orgId, nick,
        { u"ticket"_s, u"reproducible"_s, u"Reproducible"_s, u"checkbox"_s, QString(),
            u"Tick when the problem can be repeated on demand"_s, u"false"_s },
        5);
    const QString dueDate = addField(db, orgId, nick,
        { u"ticket"_s, u"customer_deadline"_s, u"Customer Deadline"_s, u"date"_s, QString(),
            QString(), QString() },
        6);

    const QString language = addField(db, orgId, nick,
        { u"contact"_s, u"preferred_language"_s, u"Preferred Language"_s, u"radio"_s, QString(),
            QString(), u"english"_s, false,
            { option(u"English"_s), option(u"German"_s), option(u"Spanish"_s) } },
        1);
    addField(db, orgId, nick,
        { u"contact"_s, u"job_title"_s, u"Job Title"_s, u"text"_s, u"e.g. IT Manager"_s,
            QString(), QString() },
        2);
    addField(db, orgId, nick,
        { u"contact"_s, u"birthday"_s, u"Birthday"_s, u"date"_s, QString(), QString(), QString() },
        3);
    addField(db, orgId, nick,
        { u"contact"_s, u"marketing_opt_in"_s, u"Marketing Opt-in"_s, u"checkbox"_s, QString(),
            u"Only with the contact's written consent"_s, u"false"_s },
        4);

    addField(db, orgId, nick,
        { u"organization"_s, u"account_tier"_s, u"Account Tier"_s, u"select"_s, QString(),
            QString(), u"standard"_s, true,
            { option(u"Standard"_s), option(u"Gold"_s, u"#ca8a04"_s),
                option(u"Platinum"_s, u"#475569"_s) } },
        1);
    addField(db, orgId, nick,
        { u"organization"_s, u"vat_number"_s, u"VAT Number"_s, u"text"_s, u"DE123456789"_s,
            QString(), QString() },
        2);

    // These strings must equal what option() makes of the labels above, or a value matches no
    // option.
    const char *const products[] = { "billing", "mobile_app", "web_portal", "integrations" };
    const char *const platformSets[] = { "windows", "macos,linux", "android,ios", "web", "windows,web" };
    int k = 0;
    // Ordering by ticket number gives a ticket the same k on a rerun, and so the same pattern of
    // values.
    for (const QVariantMap &t : db.all(
             u"SELECT id FROM tickets WHERE org_id = ? ORDER BY ticket_number LIMIT 60"_s, { orgId })) {
        const QString id = t.value(u"id"_s).toString();
        setValue(db, u"ticket"_s, id, product, QString::fromLatin1(products[k % 4]));
        // Only even k get here, yet k % 5 still reaches all five sets, in the order 0, 2, 4, 1, 3.
        if (k % 2 == 0) setValue(db, u"ticket"_s, id, platforms, QString::fromLatin1(platformSets[k % 5]));
        // For example, k = 3 gives A-10051.
        if (k % 3 == 0) setValue(db, u"ticket"_s, id, orderNo, u"A-%1"_s.arg(10000 + k * 17));
        if (k % 4 == 1) setValue(db, u"ticket"_s, id, seats, QString::number(1 + k % 9));
        // Every fifth ticket gets no row, so the unset state occurs next to true and false.
        if (k % 5 != 4) setValue(db, u"ticket"_s, id, reproducible, k % 2 ? u"true"_s : u"false"_s);
        // The deadline counts from today: k = 8 lands 11 days ahead.
        if (k % 6 == 2)
            setValue(db, u"ticket"_s, id, dueDate,
                QDate::currentDate().addDays(3 + k % 10).toString(Qt::ISODate));
        ++k;
    }
    const char *const languages[] = { "english", "german", "spanish" };
    k = 0;
    for (const QVariantMap &c : db.all(
             u"SELECT id FROM contacts WHERE org_id = ? AND type = 0 ORDER BY id LIMIT 12"_s, { orgId }))
        setValue(db, u"contact"_s, c.value(u"id"_s).toString(), language,
            QString::fromLatin1(languages[k++ % 3]));
}

} // namespace ombrel::devserver::seed
