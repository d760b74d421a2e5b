// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/records/ContactRecords.h"

#include <QJsonDocument>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns loosely typed service JSON into contact, overview, association and reference records, and
// phones, e-mails and addresses back into JSON for writing. The small readers at the top accept a
// value as string or number and answer a missing or unfit one with an empty text, zero, false or a
// fallback, so the fromJson() methods never fail: a bad field just stays blank.
// Contact::fromJson() builds its nested rows with the entry types, and ContactListPage locates the
// items and paging that its callers read.
QString text(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
    return {};
}

/// Ids and codes may come as numbers from some services.
QString idText(const QJsonValue &v)
{
    if (v.isString()) return v.toString();
    // Going through a 64-bit integer writes a long id in full, where the 15-digit format of text()
    // would turn 1e15 into "1e+15". A fraction is cut off.
    if (v.isDouble()) return QString::number(qint64(v.toDouble()));
    return {};
}

int integer(const QJsonObject &o, QLatin1StringView key, int fallback = 0)
{
    const QJsonValue v = o.value(key);
    // A number that is not whole, such as 2.5, gives the fallback rather than a rounded value.
    if (v.isDouble()) return v.toInt(fallback);
    if (v.isString()) {
        bool ok = false;
        // The whole string must be an integer: "12" gives 12, while "12a" or an empty string gives
        // the fallback.
        const int n = v.toString().toInt(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

double number(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble()) return v.toDouble();
    // A string that does not parse as a number gives 0, the same as a missing key.
    if (v.isString()) return v.toString().toDouble();
    return 0;
}

bool flag(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    // The comparison is exact, so "True" or "yes" counts as false.
    if (v.isString()) return v.toString() == "true"_L1 || v.toString() == "1"_L1;
    return false;
}

/// `key` as text, else the `id` of the object at `objectKey`.
QString idOrNested(const QJsonObject &o, QLatin1StringView key, QLatin1StringView objectKey)
{
    const QString direct = idText(o.value(key));
    // The flat key wins. With only {"currency": {"id": 7}} present, the nested id gives "7"; with
    // neither, the result is empty.
    if (!direct.isEmpty()) return direct;
    return idText(o.value(objectKey).toObject().value("id"_L1));
}

/// Coordinates come as decimal strings, sometimes as numbers.
QString coordinate(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    // A string is kept exactly as sent, so no digits are lost; a number is written with six
    // decimals, 12.5 becoming "12.500000".
    if (v.isString()) return v.toString();
    if (v.isDouble() && std::isfinite(v.toDouble())) return QString::number(v.toDouble(), 'f', 6);
    return {};
}

QJsonArray arrayOf(const QJsonObject &o, QLatin1StringView key)
{
    // A missing key or a value of another type gives an empty array, so callers can loop without a
    // check.
    return o.value(key).toArray();
}

/// A value of a values list as text (an element that is a string or number itself).
QString scalarText(const QJsonValue &v)
{
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
    return {};
}

QString firstText(const QJsonObject &o, std::initializer_list<QLatin1StringView> keys)
{
    // The order of the keys is their priority. A numeric 0 becomes "0", which is not empty and
    // therefore ends the search.
    for (QLatin1StringView key : keys) {
        const QString t = scalarText(o.value(key));
        if (!t.isEmpty()) return t;
    }
    return {};
}

} // namespace

// --- labels -----------------------------------------------------------------

LabelChoices LabelChoices::fromData(const QJsonValue &data)
{
    LabelChoices out;
    // In the array form each element is itself a choice, and the first one with an id also becomes
    // the default attribute. Elements without an id are dropped.
    if (data.isArray()) {
        for (const QJsonValue &v : data.toArray()) {
            const QJsonObject a = v.toObject();
            const QString id = idText(a.value("id"_L1));
            if (id.isEmpty()) continue;
            QString label = text(a, "name"_L1);
            if (label.isEmpty()) label = text(a, "label"_L1);
            if (out.defaultAttributeId.isEmpty()) out.defaultAttributeId = id;
            out.choices.append({ id, label });
        }
        return out;
    }
    if (!data.isObject()) return out;
    const QJsonObject a = data.toObject();
    // In the object form the attribute's own id is the default, and the choices come from a list
    // inside it.
    out.defaultAttributeId = idText(a.value("id"_L1));
    static const QLatin1StringView lists[] = { "values"_L1, "items"_L1, "options"_L1,
        "attribute_values"_L1, "values_list"_L1, "valuesArray"_L1 };
    for (QLatin1StringView key : lists) {
        // The first key that holds an array is the only one read, even if that array is empty,
        // because the loop breaks after it.
        if (!a.value(key).isArray()) continue;
        for (const QJsonValue &v : a.value(key).toArray()) {
            LabelChoice c;
            if (v.isObject()) {
                const QJsonObject e = v.toObject();
                // "value" and "key" serve both fields, so {"value": "Work"} gives a choice whose
                // id and label are both "Work".
                c.id = firstText(e, { "id"_L1, "value"_L1, "key"_L1 });
                c.label = firstText(e, { "label"_L1, "name"_L1, "value"_L1, "key"_L1 });
            } else {
                c.id = c.label = scalarText(v);
            }
            // One of the two texts is enough to keep a choice; only an entry with neither is
            // dropped.
            if (!c.id.isEmpty() || !c.label.isEmpty()) out.choices.append(c);
        }
        break;
    }
    return out;
}

void writeLabelReference(QJsonObject &entry, const QString &label, const QList<LabelChoice> &choices)
{
    // An empty label writes neither key, so the entry carries no label reference at all.
    if (label.isEmpty()) return;
    for (const LabelChoice &c : choices) {
        // The label may hold a choice's id or its visible text. The first match is sent as an id;
        // a label that matches nothing is sent as free text below, so an entry never gets both
        // keys.
        if (label == c.id || label == c.label) {
            entry.insert("attribute_value_id"_L1, c.id);
            return;
        }
    }
    entry.insert("attribute_label"_L1, label);
}

QString readEntryLabel(const QJsonObject &entry)
{
    // The entry's own label comes first, then "attribute_label" as a string or as an object with a
    // name, then the name inside "attribute_value". If all are blank the label is empty.
    const QString own = text(entry, "label"_L1);
    if (!own.isEmpty()) return own;
    const QJsonValue attributeLabel = entry.value("attribute_label"_L1);
    if (attributeLabel.isString() && !attributeLabel.toString().isEmpty())
        return attributeLabel.toString();
    if (attributeLabel.isObject()) {
        const QString name = text(attributeLabel.toObject(), "name"_L1);
        if (!name.isEmpty()) return name;
    }
    return text(entry.value("attribute_value"_L1).toObject(), "name"_L1);
}

// --- entries ----------------------------------------------------------------

ContactPhone ContactPhone::fromJson(const QJsonObject &o)
{
    ContactPhone p;
    p.id = idText(o.value("id"_L1));
    p.attributeId = idText(o.value("attribute_id"_L1));
    p.countryId = idText(o.value("country_id"_L1));
    p.number = text(o, "number"_L1);
    p.isPrimary = flag(o, "is_primary"_L1);
    p.countryName = text(o, "country_name"_L1);
    p.attributeName = text(o, "attribute_name"_L1);
    p.isVerified = flag(o, "is_verified"_L1);
    p.label = readEntryLabel(o);
    return p;
}

QJsonObject ContactPhone::toWriteJson(const QList<LabelChoice> &choices) const
{
    // The attribute id and primary flag are always written, while a blank country or number leaves
    // its key out. A number of " 555 " is sent as "555".
    QJsonObject o { { u"attribute_id"_s, attributeId }, { u"is_primary"_s, isPrimary } };
    if (!countryId.isEmpty()) o.insert(u"country_id"_s, countryId);
    if (!number.trimmed().isEmpty()) o.insert(u"number"_s, number.trimmed());
    writeLabelReference(o, label, choices);
    return o;
}

ContactEmail ContactEmail::fromJson(const QJsonObject &o)
{
    ContactEmail e;
    e.id = idText(o.value("id"_L1));
    e.attributeId = idText(o.value("attribute_id"_L1));
    e.email = text(o, "email"_L1);
    e.isPrimary = flag(o, "is_primary"_L1);
    e.attributeName = text(o, "attribute_name"_L1);
    e.isVerified = flag(o, "is_verified"_L1);
    e.label = readEntryLabel(o);
    return e;
}

QJsonObject ContactEmail::toWriteJson(const QList<LabelChoice> &choices) const
{
    // Unlike a phone number, the e-mail key is written even when the trimmed text is empty, so a
    // caller that wants no blank rows must filter them first.
    QJsonObject o { { u"attribute_id"_s, attributeId }, { u"email"_s, email.trimmed() },
        { u"is_primary"_s, isPrimary } };
    writeLabelReference(o, label, choices);
    return o;
}

ContactAddress ContactAddress::fromJson(const QJsonObject &o)
{
    ContactAddress a;
    a.id = idText(o.value("id"_L1));
    a.attributeId = idText(o.value("attribute_id"_L1));
    a.line1 = text(o, "line1"_L1);
    a.line2 = text(o, "line2"_L1);
    a.city = text(o, "city"_L1);
    a.region = text(o, "region"_L1);
    a.postalCode = text(o, "postal_code"_L1);
    a.countryId = idText(o.value("country_id"_L1));
    // Coordinates stay text from reading to writing, which spares them a round trip through
    // floating point.
    a.latitude = coordinate(o, "latitude"_L1);
    a.longitude = coordinate(o, "longitude"_L1);
    a.isPrimary = flag(o, "is_primary"_L1);
    a.label = readEntryLabel(o);
    return a;
}

QJsonObject ContactAddress::toWriteJson(const QList<LabelChoice> &choices) const
{
    // Blank address parts are sent as empty strings; only an empty country id leaves its key out.
    QJsonObject o { { u"attribute_id"_s, attributeId }, { u"line1"_s, line1 },
        { u"line2"_s, line2 }, { u"city"_s, city }, { u"region"_s, region },
        { u"postal_code"_s, postalCode }, { u"latitude"_s, latitude },
        { u"longitude"_s, longitude }, { u"is_primary"_s, isPrimary } };
    if (!countryId.isEmpty()) o.insert(u"country_id"_s, countryId);
    writeLabelReference(o, label, choices);
    return o;
}

// --- contact ----------------------------------------------------------------

Contact Contact::fromJson(const QJsonObject &o)
{
    Contact c;
    c.id = idText(o.value("id"_L1));
    // A missing or unreadable type makes the record a person.
    c.type = integer(o, "type"_L1, ContactType::Person);
    c.code = idText(o.value("code"_L1));
    c.title = text(o, "title"_L1);
    c.firstName = text(o, "first_name"_L1);
    c.lastName = text(o, "last_name"_L1);
    c.displayName = text(o, "display_name"_L1);
    c.name = text(o, "name"_L1);
    c.companyName = text(o, "company_name"_L1);
    // The status is assigned only when the service sent a number or a non-empty string; otherwise
    // the member keeps its initial value. A string that is not an integer gives 0.
    if (o.value("entry_status"_L1).isDouble()
        || (o.value("entry_status"_L1).isString() && !o.value("entry_status"_L1).toString().isEmpty()))
        c.entryStatus = integer(o, "entry_status"_L1, 0);
    c.creditLimit = number(o, "credit_limit"_L1);
    c.defaultDiscountPercentage = number(o, "default_discount_percentage"_L1);
    c.currencyId = idOrNested(o, "currency_id"_L1, "currency"_L1);
    c.paymentTermsId = idOrNested(o, "payment_terms_id"_L1, "payment_terms"_L1);
    c.taxNumber = text(o, "tax_number"_L1);
    c.placeOfSupply = text(o, "place_of_supply"_L1);
    c.logoUrl = text(o, "logo_url"_L1);
    c.organizationId = idText(o.value("organization_id"_L1));
    // Elements that are not objects are skipped in all three lists, so no blank rows appear for
    // them.
    for (const QJsonValue &v : arrayOf(o, "phone_numbers"_L1))
        if (v.isObject()) c.phoneNumbers.append(ContactPhone::fromJson(v.toObject()));
    for (const QJsonValue &v : arrayOf(o, "emails"_L1))
        if (v.isObject()) c.emails.append(ContactEmail::fromJson(v.toObject()));
    for (const QJsonValue &v : arrayOf(o, "addresses"_L1))
        if (v.isObject()) c.addresses.append(ContactAddress::fromJson(v.toObject()));
    c.createdBy = text(o, "created_by"_L1);
    c.createdAt = text(o, "created_at"_L1);
    return c;
}

QList<Contact> Contact::listFromJson(const QJsonArray &items)
{
    QList<Contact> out;
    // The reserved size is an upper limit, since elements that are not objects are left out.
    out.reserve(items.size());
    for (const QJsonValue &v : items)
        if (v.isObject()) out.append(fromJson(v.toObject()));
    return out;
}

QString Contact::shownName() const
{
    // Blank names are passed over, but the chosen one is returned with its spaces. The last resort
    // joins first and last name, and trimming removes the spare space when one is missing.
    if (!displayName.trimmed().isEmpty()) return displayName;
    if (!name.trimmed().isEmpty()) return name;
    return (firstName + u' ' + lastName).trimmed();
}

QVariantMap Contact::toVariantMap() const
{
    const QString shown = shownName();
    const QString listName = name.isEmpty() ? shown : name;
    QString primaryEmail, primaryPhone;
    // The first row is taken until a primary one replaces it: for a, b (primary), c the result is
    // b. When several are primary, the last of them wins. Phones follow the same rule.
    for (const ContactEmail &e : emails)
        if (primaryEmail.isEmpty() || e.isPrimary) primaryEmail = e.email;
    for (const ContactPhone &p : phoneNumbers)
        if (primaryPhone.isEmpty() || p.isPrimary) primaryPhone = p.number;
    return { { u"id"_s, id }, { u"type"_s, type }, { u"code"_s, code },
        { u"name"_s, listName }, { u"displayName"_s, displayName },
        { u"shownName"_s, shown }, { u"initials"_s, contactInitials(listName) },
        { u"companyName"_s, companyName }, { u"createdBy"_s, createdBy },
        { u"createdAt"_s, createdAt }, { u"logoUrl"_s, logoUrl },
        { u"email"_s, primaryEmail }, { u"phone"_s, primaryPhone } };
}

QString contactInitials(const QString &name)
{
    // Skipping empty parts guarantees that every word has a first character, so at(0) is valid
    // even with double spaces.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString out;
    for (const QString &w : words) {
        out += w.at(0).toUpper();
        // Two letters are the limit: "anna maria lee" gives "AM", and a single word gives one
        // letter.
        if (out.size() == 2) break;
    }
    return out.isEmpty() ? u"?"_s : out;
}

// --- overview ---------------------------------------------------------------

OverviewTicket OverviewTicket::fromJson(const QJsonObject &o)
{
    OverviewTicket t;
    t.id = idText(o.value("id"_L1));
    t.ticketNumber = idText(o.value("ticket_number"_L1));
    t.title = text(o, "title"_L1);
    t.description = text(o, "description"_L1);
    // JSON keys are case-sensitive, so the capitalised spelling needs its own lookup; it is read
    // only when the lower-case one is empty.
    if (t.description.isEmpty()) t.description = text(o, "Description"_L1);
    t.status = text(o, "status"_L1);
    // A ticket without a status is shown as open.
    if (t.status.isEmpty()) t.status = u"Open"_s;
    t.priority = text(o, "priority"_L1);
    t.createdAt = text(o, "created_at"_L1);
    return t;
}

ContactOverview ContactOverview::fromJson(const QJsonObject &o)
{
    ContactOverview v;
    v.displayName = text(o, "display_name"_L1);
    v.companyName = text(o, "company_name"_L1);
    v.entryStatus = integer(o, "entry_status"_L1, 0);
    v.primaryEmail = text(o, "primary_email"_L1);
    v.primaryPhone = text(o, "primary_phone"_L1);
    v.logoUrl = text(o, "logo_url"_L1);
    // Without a "stats" object this is an empty one, so the counts below become 0 and the last
    // activity becomes "-".
    const QJsonObject stats = o.value("stats"_L1).toObject();
    v.totalTickets = integer(stats, "total_tickets"_L1);
    v.openTickets = integer(stats, "open_tickets"_L1);
    v.bugsRaised = integer(stats, "bugs_raised"_L1);
    v.lastActivity = text(stats, "last_activity"_L1);
    if (v.lastActivity.isEmpty()) v.lastActivity = u"-"_s;
    for (const QJsonValue &t : arrayOf(o, "recent_tickets"_L1))
        if (t.isObject()) v.recentTickets.append(OverviewTicket::fromJson(t.toObject()));
    return v;
}

// --- associations -----------------------------------------------------------

ContactAssociation ContactAssociation::fromJson(const QJsonObject &o)
{
    ContactAssociation a;
    a.id = idText(o.value("id"_L1));
    a.contactId = idText(o.value("contact_id"_L1));
    a.associatedId = idText(o.value("associated_id"_L1));
    a.relatedName = text(o, "related_name"_L1);
    // The name, e-mail and phone come from the nested "contact" object; if it is missing they stay
    // empty while the ids above are still read.
    const QJsonObject other = o.value("contact"_L1).toObject();
    a.displayName = text(other, "display_name"_L1);
    a.companyName = text(other, "company_name"_L1);
    a.email = text(other, "email"_L1);
    a.phoneNumber = text(other, "phone_number"_L1);
    return a;
}

QList<ContactAssociation> ContactAssociation::listFromJson(const QJsonValue &data)
{
    QList<ContactAssociation> out;
    // Data that is not an array yields an empty list.
    for (const QJsonValue &v : data.toArray())
        if (v.isObject()) out.append(fromJson(v.toObject()));
    return out;
}

QString ContactAssociation::otherPartyId(const QString &recordId) const
{
    // An association can be read from either end: with contact "5" and associated "9", asking for
    // "9" gives "5" and asking for "5" gives "9". An id that matches neither end also gives the
    // associated one.
    return associatedId == recordId ? contactId : associatedId;
}

// --- reference records --------------------------------------------------------

CountryEntry CountryEntry::fromJson(const QJsonObject &o)
{
    CountryEntry c;
    c.id = idText(o.value("id"_L1));
    c.name = text(o, "name"_L1);
    c.phoneNumberCode = text(o, "phone_number_code"_L1);
    // A missing or unreadable digit count becomes 0.
    c.phoneDigitCount = integer(o, "phone_digit_count"_L1);
    // Each label tries two keys and then a fixed text, so a form never has a field without a
    // caption.
    c.regionLabel = text(o, "region_label"_L1);
    if (c.regionLabel.isEmpty()) c.regionLabel = text(o, "region_type"_L1);
    if (c.regionLabel.isEmpty()) c.regionLabel = u"Region / State"_s;
    c.postalLabel = text(o, "postal_label"_L1);
    if (c.postalLabel.isEmpty()) c.postalLabel = text(o, "postal_code_label"_L1);
    if (c.postalLabel.isEmpty()) c.postalLabel = u"Postal code"_s;
    return c;
}

QList<CountryEntry> CountryEntry::listFromJson(const QJsonValue &data)
{
    QList<CountryEntry> out;
    for (const QJsonValue &v : data.toArray())
        if (v.isObject()) out.append(fromJson(v.toObject()));
    return out;
}

CurrencyEntry CurrencyEntry::fromJson(const QJsonObject &o)
{
    // The values are positional and must follow the order id, code, name of the record's members.
    return { idText(o.value("id"_L1)), text(o, "code"_L1), text(o, "name"_L1) };
}

QList<CurrencyEntry> CurrencyEntry::listFromJson(const QJsonValue &data)
{
    QList<CurrencyEntry> out;
    for (const QJsonValue &v : data.toArray())
        if (v.isObject()) out.append(fromJson(v.toObject()));
    return out;
}

// --- list page --------------------------------------------------------------

ContactListPage ContactListPage::fromBody(const QJsonValue &body, int pageSize)
{
    ContactListPage page;
    // toObject() gives an empty object for any other type, so a malformed body ends as an empty
    // page instead of an error.
    const QJsonObject data = body.toObject().value("data"_L1).toObject();
    // Some services nest the page one level deeper.
    const QJsonObject holder = data.value("items"_L1).isArray()
        ? data
        : data.value("data"_L1).toObject();
    page.items = holder.value("items"_L1).toArray();
    // The paging block is searched from the inside out: beside the items, then in "data", then at
    // the top of the body. An empty block counts as missing.
    QJsonObject pagination = holder.value("pagination"_L1).toObject();
    if (pagination.isEmpty()) pagination = data.value("pagination"_L1).toObject();
    if (pagination.isEmpty()) pagination = body.toObject().value("pagination"_L1).toObject();
    const QJsonValue total = pagination.value("total"_L1);
    // Without a numeric total, the number of items on this page stands in for it; a negative total
    // becomes 0.
    page.total = total.isDouble() ? std::max(0, total.toInt()) : int(page.items.size());
    // A page count from the service wins, under either spelling. Otherwise it is rounded up from
    // the total: 41 records at 10 a page give (41 + 9) / 10 = 5. A page size of 0 skips the
    // division.
    int pages = 0;
    if (pagination.value("totalPages"_L1).isDouble())
        pages = pagination.value("totalPages"_L1).toInt();
    else if (pagination.value("total_pages"_L1).isDouble())
        pages = pagination.value("total_pages"_L1).toInt();
    else if (pageSize > 0)
        pages = (page.total + pageSize - 1) / pageSize;
    // Even an empty list has one page, so page 1 is always within range.
    page.totalPages = std::max(1, pages);
    return page;
}

// --- phone check --------------------------------------------------------------

PhoneCheck PhoneCheck::fromAnswer(int status, const QByteArray &body)
{
    PhoneCheck check;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // A body that is not a JSON object, such as a plain text error, becomes the message as it is;
    // the other fields keep their initial values.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        check.message = QString::fromUtf8(body);
        return check;
    }
    const QJsonObject o = doc.object();
    // Both signs must agree: a true flag with status 500 is no success, nor is status 200 without
    // the flag. Only a JSON boolean counts here, not the string "true".
    check.success = o.value("success"_L1).toBool(false) && status >= 200 && status <= 299;
    check.message = text(o, "message"_L1);
    const QJsonObject data = o.value("data"_L1).toObject();
    // Validity is read apart from success, so a caller has to look at both.
    check.isValid = flag(data, "is_valid"_L1);
    if (check.success) {
        // The formatted number is filled only on success, from the first of the three keys that is
        // not empty.
        check.formattedNumber = firstText(data, { "formatted_number"_L1, "phone"_L1, "formatted"_L1 });
    }
    return check;
}
