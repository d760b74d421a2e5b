// SPDX-License-Identifier: GPL-3.0-or-later
// People (type 0), customer organisations (1) and suppliers (2): one record with phone, e-mail
// and address entries, and logos. The reference lists the contact forms use are in
// ContactReferenceRoutes.cpp.
// Reading needs membership and `contact`/read; writes need `contact`/create, update or delete.
#include "Crypto.h"
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "identity/ReferenceData.h"
#include "org/OrgRoutes.h"
#include "storage/Multipart.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Stores and serves contact records with their phone, e-mail and address lists and a logo. A write
// is read in full first, by readFields and readEntries, which gather errors in one FieldErrors;
// after throwIfAny, a transaction writes the contacts row and storeEntries replaces the lists. The
// primary phone and e-mail are also kept in the contacts row, so both places must change together.
// Replies are built by contactJson from a fresh read. The prefixes here are indexed by the record
// type, 0 to 2.
const char *const kCodePrefixes[] = { "CONT", "CUST", "SUPP" };
// 2097152 bytes. The upload route is registered with 65536 more, which leaves room for the form's
// boundaries and headers around a picture of full size.
constexpr qint64 kMaxLogoBytes = 2 * 1024 * 1024;


QString likePattern(const QString &text)
{
    // The backslash has to be escaped first, or the ones added for % and _ would be doubled. The
    // input 50%_a becomes %50\%\_a%, which matches that text literally, provided the query says
    // ESCAPE '\'.
    QString like = text.trimmed().left(100);
    like.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + like + u'%';
}

QString countryName(const QString &id)
{
    const auto c = reference::country(id);
    // An unknown or empty country id gives an empty name, so a stored id that has left the
    // reference data does not break the reply.
    return c ? c->value(u"name"_s).toString() : QString();
}

// --- reading records --------------------------------------------------------

QString attributeName(Database &db, const QString &orgId, const QString &id)
{
    // An empty id skips the query. Callers read an empty result as "no such attribute in this
    // organisation", and writtenLabel reports it as an error.
    if (id.isEmpty()) return {};
    return db.scalar(u"SELECT name FROM attributes WHERE id = ? AND org_id = ?"_s, { id, orgId })
        .toString();
}

QJsonObject contactJson(Database &db, const QVariantMap &row, const QString &publicUrl)
{
    // Costs three list queries per record, plus one for every entry that has an attribute_id, and
    // listPage calls it for each row of a page. Keep that in mind before adding lookups here.
    const QString id = row.value(u"id"_s).toString();
    const QString orgId = row.value(u"org_id"_s).toString();
    QJsonArray phones, emails, addresses;
    for (const QVariantMap &p : db.all(
             u"SELECT * FROM contact_phones WHERE contact_id = ? ORDER BY position"_s, { id })) {
        // attribute_name is looked up now and follows a renamed attribute. attribute_label is the
        // text saved with the entry and stays as it was written.
        QJsonObject o { { u"id"_s, p.value(u"id"_s).toString() },
            { u"attribute_id"_s, p.value(u"attribute_id"_s).toString() },
            { u"attribute_name"_s,
                attributeName(db, orgId, p.value(u"attribute_id"_s).toString()) },
            { u"country_id"_s, p.value(u"country_id"_s).toString() },
            { u"country_name"_s, countryName(p.value(u"country_id"_s).toString()) },
            { u"number"_s, p.value(u"number"_s).toString() },
            { u"is_primary"_s, p.value(u"is_primary"_s).toInt() == 1 },
            { u"is_verified"_s, false } };
        if (!p.value(u"label"_s).toString().isEmpty())
            o.insert(u"attribute_label"_s, p.value(u"label"_s).toString());
        phones.append(o);
    }
    for (const QVariantMap &e : db.all(
             u"SELECT * FROM contact_emails WHERE contact_id = ? ORDER BY position"_s, { id })) {
        QJsonObject o { { u"id"_s, e.value(u"id"_s).toString() },
            { u"attribute_id"_s, e.value(u"attribute_id"_s).toString() },
            { u"attribute_name"_s,
                attributeName(db, orgId, e.value(u"attribute_id"_s).toString()) },
            { u"email"_s, e.value(u"email"_s).toString() },
            { u"is_primary"_s, e.value(u"is_primary"_s).toInt() == 1 },
            { u"is_verified"_s, false } };
        if (!e.value(u"label"_s).toString().isEmpty())
            o.insert(u"attribute_label"_s, e.value(u"label"_s).toString());
        emails.append(o);
    }
    for (const QVariantMap &a : db.all(
             u"SELECT * FROM contact_addresses WHERE contact_id = ? ORDER BY position"_s, { id })) {
        QJsonObject o { { u"id"_s, a.value(u"id"_s).toString() },
            { u"attribute_id"_s, a.value(u"attribute_id"_s).toString() },
            { u"attribute_name"_s,
                attributeName(db, orgId, a.value(u"attribute_id"_s).toString()) } };
        // These names serve both as columns and as JSON keys, so renaming a column would change
        // the reply.
        for (const char *key : { "line1", "line2", "city", "region", "postal_code", "country_id",
                 "latitude", "longitude" })
            o.insert(QLatin1String(key), a.value(QLatin1String(key)).toString());
        o.insert(u"country_name"_s, countryName(a.value(u"country_id"_s).toString()));
        o.insert(u"is_primary"_s, a.value(u"is_primary"_s).toInt() == 1);
        if (!a.value(u"label"_s).toString().isEmpty())
            o.insert(u"attribute_label"_s, a.value(u"label"_s).toString());
        addresses.append(o);
    }
    // The row holds just the key; the address is put together below with publicUrl, so a changed
    // public address needs no change of data. An empty key gives an empty logo_url.
    const QString logoKey = row.value(u"logo_key"_s).toString();
    const QString currencyId = row.value(u"currency_id"_s).toString();
    const QString termsId = row.value(u"payment_terms_id"_s).toString();
    QJsonObject out { { u"id"_s, id }, { u"type"_s, row.value(u"type"_s).toInt() },
        { u"code"_s, row.value(u"code"_s).toString() },
        { u"title"_s, row.value(u"title"_s).toString() },
        { u"first_name"_s, row.value(u"first_name"_s).toString() },
        { u"last_name"_s, row.value(u"last_name"_s).toString() },
        { u"display_name"_s, row.value(u"display_name"_s).toString() },
        { u"name"_s, row.value(u"display_name"_s).toString() },
        { u"company_name"_s, row.value(u"company_name"_s).toString() },
        { u"entry_status"_s, row.value(u"entry_status"_s).toInt() },
        { u"credit_limit"_s, row.value(u"credit_limit"_s).toDouble() },
        { u"default_discount_percentage"_s,
            row.value(u"default_discount_percentage"_s).toDouble() },
        { u"currency_id"_s, currencyId }, { u"payment_terms_id"_s, termsId },
        { u"tax_number"_s, row.value(u"tax_number"_s).toString() },
        { u"place_of_supply"_s, row.value(u"place_of_supply"_s).toString() },
        { u"logo_url"_s,
            logoKey.isEmpty() ? QString() : publicUrl + u"/media/contact-logo/"_s + logoKey },
        { u"organization_id"_s, orgId }, { u"email"_s, row.value(u"email"_s).toString() },
        { u"phone"_s, row.value(u"phone"_s).toString() }, { u"phone_numbers"_s, phones },
        { u"emails"_s, emails }, { u"addresses"_s, addresses },
        { u"created_by"_s, row.value(u"created_by"_s).toString() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() } };
    // Sent only when terms are set. The name is looked up now, and is empty if the attribute has
    // been deleted since.
    if (!termsId.isEmpty())
        out.insert(u"payment_terms"_s,
            QJsonObject { { u"id"_s, termsId }, { u"name"_s, attributeName(db, orgId, termsId) } });
    return out;
}


/// `types` may repeat; none means every type. 422 for anything but 0, 1, 2.
QList<int> typesOf(const Request &r)
{
    QList<int> types;
    for (const QString &value : r.query.allQueryItemValues(u"types"_s, QUrl::FullyDecoded)) {
        bool okay = false;
        const int t = value.toInt(&okay);
        if (!okay || t < 0 || t > 2)
            throw ApiError { 422, u"Invalid types"_s,
                QJsonObject { { u"fields"_s,
                    QJsonObject { { u"types"_s, u"types must be 0, 1 or 2"_s } } } } };
        // A repeated type is kept once, so types=1&types=1 gives the list 1 and the SQL stays
        // short however often the parameter occurs.
        if (!types.contains(t)) types.append(t);
    }
    if (types.isEmpty()) types = { 0, 1, 2 };
    return types;
}

QString typeList(const QList<int> &types)
{
    // The result goes into the SQL text itself, not into a bind. That works because the values are
    // integers; strings must not take this path.
    QStringList parts;
    for (int t : types)
        parts.append(QString::number(t)); // numbers only, checked above
    return parts.join(u',');
}

// None ignores q entirely. Filter tests four columns; Search adds three more and the two entry
// tables.
enum class Match { None, Search, Filter };

/// One page of records of the given types, optionally matched by `q`. Search looks at names,
/// codes, company, and every e-mail address and phone number; filter at names and codes.
Response listPage(Services &s, const OrgContext &ctx, const Request &r, Match match)
{
    const Paging p = paging(r, 10, 100);
    const QList<int> types = typesOf(r);
    const QString q = r.queryValue(u"q"_s).trimmed();
    // Count and page are both built from this text, so the conditions cannot differ between the
    // total and the rows. The alias c is needed by the subqueries below.
    QString where = u"FROM contacts c WHERE c.org_id = ? AND c.type IN ("_s + typeList(types)
        + u")"_s;
    QVariantList binds { ctx.orgId };
    // An empty q, or one of spaces, adds no condition, so the search and filter routes then list
    // everything of the chosen types.
    if (match != Match::None && !q.isEmpty()) {
        QStringList tests { u"c.display_name"_s, u"c.code"_s, u"c.first_name"_s, u"c.last_name"_s };
        if (match == Match::Search)
            tests << u"c.company_name"_s << u"c.email"_s << u"c.phone"_s;
        QStringList clauses;
        for (const QString &column : tests)
            clauses.append(column + u" LIKE ? ESCAPE '\\'"_s);
        if (match == Match::Search) {
            // The contacts row holds just the primary address and number, so the others are found
            // through their own tables. EXISTS keeps a contact with several matching entries to
            // one row; a join would repeat it and inflate the total.
            clauses.append(u"EXISTS (SELECT 1 FROM contact_emails e WHERE e.contact_id = c.id "
                           u"AND e.email LIKE ? ESCAPE '\\')"_s);
            clauses.append(u"EXISTS (SELECT 1 FROM contact_phones ph WHERE ph.contact_id = c.id "
                           u"AND ph.number LIKE ? ESCAPE '\\')"_s);
        }
        where += u" AND ("_s + clauses.join(u" OR "_s) + u')';
        const QString like = likePattern(q);
        // Every clause has exactly one placeholder, so the pattern is bound once per clause: 4
        // times for Filter, 7 + 2 = 9 times for Search. A clause with a different number of
        // placeholders would shift the limit and offset.
        for (qsizetype i = 0; i < clauses.size(); ++i)
            binds.append(like);
    }
    const qint64 total = s.db->scalar(u"SELECT COUNT(*) "_s + where, binds).toLongLong();
    QVariantList pageBinds = binds;
    pageBinds << p.limit << p.offset();
    QJsonArray items;
    // Contacts often share a display name; the id as second key gives them a fixed order, so that
    // none is repeated or skipped between pages.
    for (const QVariantMap &row : s.db->all(
             u"SELECT c.* "_s + where + u" ORDER BY c.display_name COLLATE NOCASE, c.id LIMIT ? OFFSET ?"_s,
             pageBinds))
        items.append(contactJson(*s.db, row, s.publicUrl));
    return listResponse(items, p.page, p.limit, total);
}

QString nextCode(Database &db, const QString &orgId, int type)
{
    // type indexes the array without a check, so callers must pass 0, 1 or 2.
    const QString prefix = QString::fromLatin1(kCodePrefixes[type]) + u'-';
    int highest = 0;
    // The number is compared as an integer here, not as text in SQL, where "99999" would sort
    // after "100000". A code whose remainder is not a number counts as 0 and does not disturb the
    // sequence.
    for (const QVariantMap &row :
        db.all(u"SELECT code FROM contacts WHERE org_id = ? AND type = ? AND code LIKE ?"_s,
            { orgId, type, prefix + u'%' }))
        highest = std::max(highest, row.value(u"code"_s).toString().mid(prefix.size()).toInt());
    // Pads to at least five digits: with 41 as the highest, a person gets CONT-00042, and the
    // first one gets CONT-00001. Past 99999 the code simply grows longer. Gaps below the highest
    // number are not filled.
    return prefix + u"%1"_s.arg(highest + 1, 5, 10, QLatin1Char('0'));
}

// --- writing records ----------------------------------------------------------

struct Entries {
    // The order inside a row is a contract between readEntries, storeEntries and the merge in the
    // PUT route. Phones: attribute_id, label, country_id, number, is_primary. E-mails:
    // attribute_id, label, email, is_primary. Addresses: attribute_id, label, five text fields,
    // country_id, latitude, longitude, is_primary.
    QList<QVariantList> phones, emails, addresses; // column values after contact_id
    // Copies for the email and phone columns of the contacts row; they stay empty when the list
    // has no entry.
    QString primaryEmail, primaryPhone;
};

/// The label a written entry carries: a free `attribute_label`, else the name of the
/// attribute `attribute_value_id` names.
QString writtenLabel(Database &db, const QString &orgId, const QJsonObject &o, const QString &key,
    FieldErrors &errors)
{
    const auto free = body::string(o, u"attribute_label"_s, 100, &errors);
    if (free && !free->trimmed().isEmpty()) return free->trimmed();
    const auto valueId = body::string(o, u"attribute_value_id"_s, 100, &errors);
    if (valueId && !valueId->isEmpty()) {
        // The name is copied into the entry and the id is not kept, so a later rename of that
        // attribute leaves the label unchanged. The organisation id in the lookup makes an
        // attribute of another organisation an unknown label.
        const QString name = attributeName(db, orgId, *valueId);
        if (name.isEmpty()) errors.add(key + u".attribute_value_id"_s, u"Unknown label"_s);
        return name;
    }
    return {};
}

/// Makes exactly one row primary: the first one flagged, else the first row.
void onePrimary(QList<QVariantList> &rows, int primaryColumn)
{
    // The flags 0, 1, 1 become 0, 1, 0, and 0, 0 become 1, 0. An empty list is left alone. The
    // later steps rely on this when they look for the one primary row.
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (chosen < 0 && rows[i][primaryColumn].toInt() == 1) chosen = i;
    if (chosen < 0 && !rows.isEmpty()) chosen = 0;
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i][primaryColumn] = i == chosen ? 1 : 0;
}

QJsonArray entryArray(const QJsonObject &o, const QString &key, FieldErrors &errors)
{
    const QJsonValue v = o.value(key);
    // An absent key and null both give an empty list without an error. The PUT route tells them
    // apart with contains: null counts as sent and empties the stored list.
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isArray()) {
        errors.add(key, key + u" must be a list"_s);
        return {};
    }
    if (v.toArray().size() > 20) errors.add(key, u"At most 20 entries"_s);
    QJsonArray out = v.toArray();
    // The list is cut although the error is already noted, so that an oversized request does not
    // cause a lookup for each of its entries.
    while (out.size() > 20)
        out.removeLast();
    return out;
}

bool validCoordinate(const QString &text, double limit)
{
    // A coordinate is optional, so empty text passes.
    if (text.isEmpty()) return true;
    bool okay = false;
    const double d = text.toDouble(&okay);
    return okay && std::isfinite(d) && std::fabs(d) <= limit;
}

Entries readEntries(Database &db, const QString &orgId, const QJsonObject &o, FieldErrors &errors)
{
    Entries out;
    const QJsonArray phones = entryArray(o, u"phone_numbers"_s, errors);
    for (qsizetype i = 0; i < phones.size(); ++i) {
        // The index is that of the request, counting empty rows, so the message lands on the right
        // input: a bad number in the second row is reported as phone_numbers.1.number.
        const QString key = u"phone_numbers.%1"_s.arg(i);
        const QJsonObject p = phones.at(i).toObject();
        const QString number = body::string(p, u"number"_s, 40, &errors).value_or(QString()).trimmed();
        const QString country = body::string(p, u"country_id"_s, 40, &errors).value_or(QString());
        if (!country.isEmpty() && !reference::country(country))
            errors.add(key + u".country_id"_s, u"Unknown country"_s);
        // Checks the characters only: an optional plus, then 3 to 40 digits, spaces, brackets,
        // dots, slashes or hyphens, as in "+49 (30) 1234". The digit count of the country is not
        // compared here; the validate_phone route does that.
        if (!number.isEmpty()
            && !QRegularExpression(u"^\\+?[0-9 ()./-]{3,40}$"_s).match(number).hasMatch())
            errors.add(key + u".number"_s, u"Enter a phone number"_s);
        if (number.isEmpty()) continue; // an empty row is no entry
        // The number is stored as typed, apart from the trimming. A search for digits therefore
        // finds it only in the same spelling.
        out.phones.append({ body::string(p, u"attribute_id"_s, 100, &errors).value_or(QString()),
            writtenLabel(db, orgId, p, key, errors), country, number,
            body::boolean(p, u"is_primary"_s, &errors).value_or(false) ? 1 : 0 });
    }
    const QJsonArray emails = entryArray(o, u"emails"_s, errors);
    for (qsizetype i = 0; i < emails.size(); ++i) {
        const QString key = u"emails.%1"_s.arg(i);
        const QJsonObject e = emails.at(i).toObject();
        const QString email = body::string(e, u"email"_s, 254, &errors).value_or(QString()).trimmed();
        if (email.isEmpty()) continue;
        if (!QRegularExpression(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s).match(email).hasMatch())
            errors.add(key + u".email"_s, u"Enter a valid e-mail address"_s);
        out.emails.append({ body::string(e, u"attribute_id"_s, 100, &errors).value_or(QString()),
            writtenLabel(db, orgId, e, key, errors), email,
            body::boolean(e, u"is_primary"_s, &errors).value_or(false) ? 1 : 0 });
    }
    const QJsonArray addresses = entryArray(o, u"addresses"_s, errors);
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const QString key = u"addresses.%1"_s.arg(i);
        const QJsonObject a = addresses.at(i).toObject();
        QVariantList row { body::string(a, u"attribute_id"_s, 100, &errors).value_or(QString()),
            writtenLabel(db, orgId, a, key, errors) };
        // An address has no single required field, so any records whether the user entered
        // something that makes the row worth keeping. A label or a primary flag alone does not.
        bool any = false;
        for (const char *field : { "line1", "line2", "city", "region", "postal_code" }) {
            const QString value
                = body::string(a, QLatin1String(field), 200, &errors).value_or(QString()).trimmed();
            any = any || !value.isEmpty();
            row.append(value);
        }
        const QString country = body::string(a, u"country_id"_s, 40, &errors).value_or(QString());
        if (!country.isEmpty() && !reference::country(country))
            errors.add(key + u".country_id"_s, u"Unknown country"_s);
        const QString lat = body::string(a, u"latitude"_s, 20, &errors).value_or(QString()).trimmed();
        const QString lon = body::string(a, u"longitude"_s, 20, &errors).value_or(QString()).trimmed();
        if (!validCoordinate(lat, 90)) errors.add(key + u".latitude"_s, u"Latitude from -90 to 90"_s);
        if (!validCoordinate(lon, 180))
            errors.add(key + u".longitude"_s, u"Longitude from -180 to 180"_s);
        any = any || !country.isEmpty() || !lat.isEmpty();
        if (!any) continue;
        // Completes the row to eleven values, in the column order of the INSERT in storeEntries.
        row << country << lat << lon
            << (body::boolean(a, u"is_primary"_s, &errors).value_or(false) ? 1 : 0);
        out.addresses.append(row);
    }
    // The numbers are the positions of is_primary in the three kinds of row. They move when a
    // column is added before it, and the checks below use the same positions. For an address: 2
    // values, 5 text fields, country, latitude and longitude make 10, so the flag has index 10.
    onePrimary(out.phones, 4);
    onePrimary(out.emails, 3);
    onePrimary(out.addresses, 10);
    // Must follow onePrimary, which has left one flagged row in a list that is not empty; before
    // it, none or several could be flagged.
    for (const QVariantList &p : out.phones)
        if (p[4].toInt() == 1) out.primaryPhone = p[3].toString();
    for (const QVariantList &e : out.emails)
        if (e[3].toInt() == 1) out.primaryEmail = e[2].toString();
    return out;
}

void storeEntries(Database &db, const QString &contactId, const Entries &entries)
{
    // Replaces all three lists, so the caller must pass the complete set; a list left empty is
    // deleted. Both callers hold a transaction, as the record would otherwise be without its
    // entries between the deletes and the inserts.
    db.exec(u"DELETE FROM contact_phones WHERE contact_id = ?"_s, { contactId });
    db.exec(u"DELETE FROM contact_emails WHERE contact_id = ?"_s, { contactId });
    db.exec(u"DELETE FROM contact_addresses WHERE contact_id = ?"_s, { contactId });
    // The position records the order of the list, and contactJson sorts by it. It starts again at
    // 0 for each table.
    int position = 0;
    // Each row gets a new id, so the ids of entries change with every rewrite and are no lasting
    // reference.
    for (const QVariantList &p : entries.phones)
        db.exec(u"INSERT INTO contact_phones(id, contact_id, attribute_id, label, country_id, "
                u"number, is_primary, position) VALUES(?,?,?,?,?,?,?,?)"_s,
            QVariantList { newId(), contactId } + p + QVariantList { position++ });
    position = 0;
    for (const QVariantList &e : entries.emails)
        db.exec(u"INSERT INTO contact_emails(id, contact_id, attribute_id, label, email, "
                u"is_primary, position) VALUES(?,?,?,?,?,?,?)"_s,
            QVariantList { newId(), contactId } + e + QVariantList { position++ });
    position = 0;
    for (const QVariantList &a : entries.addresses)
        db.exec(u"INSERT INTO contact_addresses(id, contact_id, attribute_id, label, line1, line2, "
                u"city, region, postal_code, country_id, latitude, longitude, is_primary, "
                u"position) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            QVariantList { newId(), contactId } + a + QVariantList { position++ });
}

/// The record's own fields of a write; on update, fields that are absent keep their value.
struct ContactFields {
    // An empty optional means that the field was not sent; an optional holding an empty string
    // means that it was cleared. The PUT route depends on the difference, while POST turns both
    // into a default or an empty value.
    std::optional<QString> title, firstName, lastName, displayName, companyName, currencyId,
        paymentTermsId, taxNumber, placeOfSupply;
    std::optional<int> entryStatus;
    std::optional<double> creditLimit, discount;
};

std::optional<double> number(const QJsonObject &o, const QString &key, FieldErrors &errors)
{
    const QJsonValue v = o.value(key);
    // Absent and null count as not sent, so an update keeps the stored number.
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    // A number sent as a string, such as "5", is refused, as are negative values. Zero is allowed.
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0) {
        errors.add(key, key + u" must be a number of at least 0"_s);
        return std::nullopt;
    }
    return v.toDouble();
}

ContactFields readFields(Database &db, const QString &orgId, const QJsonObject &o, FieldErrors &errors)
{
    // Compared exactly, dot included: "Dr" is refused, "Dr." accepted. The empty string is in the
    // list so that a title can be removed.
    static const QStringList titles { u""_s, u"Mr."_s, u"Mrs."_s, u"Ms."_s, u"Miss"_s, u"Dr."_s,
        u"Prof."_s, u"Mx."_s };
    ContactFields f;
    f.title = body::string(o, u"title"_s, 10, &errors);
    if (f.title && !titles.contains(*f.title)) errors.add(u"title"_s, u"Choose a title"_s);
    f.firstName = body::string(o, u"first_name"_s, 100, &errors);
    f.lastName = body::string(o, u"last_name"_s, 100, &errors);
    f.displayName = body::string(o, u"display_name"_s, 200, &errors);
    f.companyName = body::string(o, u"company_name"_s, 200, &errors);
    f.currencyId = body::string(o, u"currency_id"_s, 40, &errors);
    // An empty id passes, which lets an update clear the currency.
    if (f.currencyId && !f.currencyId->isEmpty() && !currencyExists(*f.currencyId))
        errors.add(u"currency_id"_s, u"Unknown currency"_s);
    f.paymentTermsId = body::string(o, u"payment_terms_id"_s, 100, &errors);
    // Type 5 is Payment Terms in the attribute list, so the id of a tag or a unit is refused even
    // though the attribute exists. The organisation id keeps out the terms of others.
    if (f.paymentTermsId && !f.paymentTermsId->isEmpty()
        && !db.one(u"SELECT 1 FROM attributes WHERE id = ? AND org_id = ? AND attribute_type = 5"_s,
            { *f.paymentTermsId, orgId }))
        errors.add(u"payment_terms_id"_s, u"Unknown payment terms"_s);
    f.taxNumber = body::string(o, u"tax_number"_s, 50, &errors);
    f.placeOfSupply = body::string(o, u"place_of_supply"_s, 100, &errors);
    f.entryStatus = body::integer(o, u"entry_status"_s, 0, 1, &errors);
    f.creditLimit = number(o, u"credit_limit"_s, errors);
    f.discount = number(o, u"default_discount_percentage"_s, errors);
    // number has already refused negative values, so the range here is 0 to 100, both included.
    if (f.discount && *f.discount > 100)
        errors.add(u"default_discount_percentage"_s, u"At most 100"_s);
    return f;
}

/// The shown name: the one given, else the person's names, else the company.
QString derivedName(const QString &given, const QString &first, const QString &last,
    const QString &company)
{
    if (!given.trimmed().isEmpty()) return given.trimmed();
    // The outer trim removes the joining space when one name is missing: "Ann" and "" give "Ann",
    // and two empty names give an empty string, which leads on to the company.
    const QString names = (first.trimmed() + u' ' + last.trimmed()).trimmed();
    if (!names.isEmpty()) return names;
    // May be empty as well; both write routes then report that a name is needed.
    return company.trimmed();
}

// Indexed by the priority number of a ticket; the range test in overviewJson has to follow its
// length.
const char *const kPriorityNames[] = { "low", "medium", "high", "urgent" };

QJsonObject overviewJson(Database &db, const QVariantMap &contact, const QString &publicUrl)
{
    const QString id = contact.value(u"id"_s).toString();
    // Tickets refer to a customer organisation through customer_id and to any other record through
    // contact_id. The column name is one of two constants, so it can be joined into the SQL, where
    // a name could not be bound.
    const QString column
        = contact.value(u"type"_s).toInt() == 1 ? u"t.customer_id"_s : u"t.contact_id"_s;
    // Shared by the three counts, the last activity and the recent list, so they all describe the
    // same tickets. The inner join means that a ticket without a matching status row is not
    // counted.
    const QString from = u" FROM tickets t JOIN ticket_statuses st ON st.id = t.status_id WHERE "_s
        + column + u" = ?"_s;
    const int total = db.scalar(u"SELECT COUNT(*)"_s + from, { id }).toInt();
    // Open: every ticket that is neither resolved nor closed.
    const int open = db.scalar(u"SELECT COUNT(*)"_s + from + u" AND st.system_status < 3"_s, { id }).toInt();
    // Counts tickets that have at least one link, not the links: a ticket with three links adds 1.
    const int bugs = db.scalar(u"SELECT COUNT(*)"_s + from
            + u" AND EXISTS (SELECT 1 FROM ticket_links l WHERE l.ticket_id = t.id)"_s,
                           { id })
                         .toInt();
    // MAX over no tickets is NULL, which becomes an empty string here and is shown as "-" below.
    const QString last = db.scalar(u"SELECT MAX(t.activity_at)"_s + from, { id }).toString();
    QJsonArray recent;
    for (const QVariantMap &t : db.all(u"SELECT t.id, t.ticket_number, t.title, t.description, "
                                       u"t.priority, t.created_at, st.name AS status"_s
                + from + u" ORDER BY t.created_at DESC LIMIT 5"_s,
             { id })) {
        // An unexpected priority gives an empty name and does not read past the array.
        const int priority = t.value(u"priority"_s).toInt();
        recent.append(QJsonObject { { u"id"_s, t.value(u"id"_s).toString() },
            { u"ticket_number"_s, t.value(u"ticket_number"_s).toString() },
            { u"title"_s, t.value(u"title"_s).toString() },
            { u"description"_s, t.value(u"description"_s).toString() },
            { u"status"_s, t.value(u"status"_s).toString() },
            { u"priority"_s,
                priority >= 0 && priority <= 3 ? QString::fromLatin1(kPriorityNames[priority])
                                               : QString() },
            { u"created_at"_s, t.value(u"created_at"_s).toString() } });
    }
    // The full record is built so that the fields below, the logo address above all, have the same
    // form as in the contact routes.
    const QJsonObject record = contactJson(db, contact, publicUrl);
    return { { u"id"_s, id }, { u"display_name"_s, record.value(u"display_name"_s) },
        { u"company_name"_s, record.value(u"company_name"_s) },
        { u"entry_status"_s, record.value(u"entry_status"_s) },
        { u"primary_email"_s, contact.value(u"email"_s).toString() },
        { u"primary_phone"_s, contact.value(u"phone"_s).toString() },
        { u"logo_url"_s, record.value(u"logo_url"_s) },
        { u"stats"_s,
            QJsonObject { { u"total_tickets"_s, total }, { u"open_tickets"_s, open },
                { u"bugs_raised"_s, bugs },
                { u"last_activity"_s,
                    last.isEmpty() ? u"-"_s
                                   : QDateTime::fromString(last, Qt::ISODateWithMs)
                                         .toUTC()
                                         .toString(u"yyyy-MM-dd HH:mm 'UTC'"_s) } } },
        { u"recent_tickets"_s, recent } };
}

bool looksLikeImage(const QByteArray &data, QByteArray *mime)
{
    // The type is told from the first bytes of the data; the file name and the type the client
    // declares play no part. mime is written only when the result is true.
    if (data.startsWith("\xFF\xD8\xFF")) {
        *mime = "image/jpeg";
        return true;
    }
    if (data.startsWith("\x89PNG\r\n\x1A\n")) {
        *mime = "image/png";
        return true;
    }
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) {
        *mime = "image/gif";
        return true;
    }
    // A WebP file begins with RIFF, then four bytes of length, then WEBP at offset 8, so at least
    // 12 bytes are needed. RIFF alone would also admit other formats, such as WAV.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") {
        *mime = "image/webp";
        return true;
    }
    return false;
}

void removeLogoOf(Database &db, const QString &contactId)
{
    // Removes the picture and the reference to it, because contactJson would otherwise build an
    // address for a logo that no longer exists. Having no logo is not an error.
    db.exec(u"DELETE FROM contact_logos WHERE contact_id = ?"_s, { contactId });
    db.exec(u"UPDATE contacts SET logo_key = '' WHERE id = ?"_s, { contactId });
}

} // namespace

QVariantMap requireContact(Database &db, const OrgContext &ctx, const QString &id)
{
    // The organisation is part of the lookup, so the id of another organisation's contact gets the
    // same 404 as an unknown one. The association routes depend on this check as well.
    const auto row
        = db.one(u"SELECT * FROM contacts WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"Contact not found"_s };
    return *row;
}

QString nextContactCode(Database &db, const QString &orgId, int type)
{
    // Makes the numbering usable outside the unnamed namespace. The type must be 0, 1 or 2, as
    // nextCode does not check it.
    return nextCode(db, orgId, type);
}

void registerContactRoutes(Router &router, Services &s)
{
    // The association and reference routes are registered from here, so whoever calls this
    // function must not register them again.
    registerContactAssociationRoutes(router, s);
    registerContactReferenceRoutes(router, s);


    // --- lists ----------------------------------------------------------------------
    addOrgRoute(router, s, "GET", u"/contacts"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        return listPage(s, ctx, r, Match::None);
    });
    addOrgRoute(router, s, "GET", u"/contacts/search"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        return listPage(s, ctx, r, Match::Search);
    });
    addOrgRoute(router, s, "GET", u"/contacts/filter"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        return listPage(s, ctx, r, Match::Filter);
    });
    addOrgRoute(router, s, "GET", u"/contacts/code"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        bool okay = false;
        const int type = r.queryValue(u"type"_s).toInt(&okay);
        if (!okay || type < 0 || type > 2) throw ApiError { 422, u"type must be 0, 1 or 2"_s };
        // A preview that reserves nothing: POST works out the code anew, so the stored one may
        // differ if another contact was created in between.
        return ok(QJsonObject { { u"code"_s, nextCode(*s.db, ctx.orgId, type) } });
    });
    addOrgRoute(router, s, "GET", u"/contacts/overview/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        return ok(overviewJson(*s.db, requireContact(*s.db, ctx, r.param(u"id"_s)), s.publicUrl));
    });

    // --- one record -----------------------------------------------------------------
    addOrgRoute(router, s, "GET", u"/contacts/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        return ok(contactJson(*s.db, requireContact(*s.db, ctx, r.param(u"id"_s)), s.publicUrl));
    });
    addOrgRoute(router, s, "POST", u"/contacts"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"create"_s);
        const QJsonObject o = r.jsonObject();
        FieldErrors errors;
        const std::optional<int> type = body::integer(o, u"type"_s, 0, 2, &errors);
        if (!type && !o.contains(u"type"_s)) errors.add(u"type"_s, u"Choose a type"_s);
        // Both readers run before the first throw, so errors in the fields and in the entries
        // arrive in one reply.
        const ContactFields f = readFields(*s.db, ctx.orgId, o, errors);
        const Entries entries = readEntries(*s.db, ctx.orgId, o, errors);
        const QString name = derivedName(f.displayName.value_or(QString()),
            f.firstName.value_or(QString()), f.lastName.value_or(QString()),
            f.companyName.value_or(QString()));
        // The message goes to the input the user sees first for that type: the company name for
        // customer organisations, the first name for the others.
        if (name.isEmpty())
            errors.add(type.value_or(0) == 1 ? u"company_name"_s : u"first_name"_s, u"Enter a name"_s);
        errors.throwIfAny(u"Please correct the highlighted fields"_s);
        // Opened after validation, so that a refused request never touches the tables. The code is
        // worked out inside it, together with the insert that uses it.
        Transaction tx(*s.db);
        const QString id = newId();
        s.db->exec(u"INSERT INTO contacts(id, org_id, type, display_name, email, phone, code, "
                   u"created_at, title, first_name, last_name, company_name, entry_status, "
                   u"credit_limit, default_discount_percentage, currency_id, payment_terms_id, "
                   u"tax_number, place_of_supply, created_by) "
                   u"VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            { id, ctx.orgId, *type, name, entries.primaryEmail, entries.primaryPhone,
                nextCode(*s.db, ctx.orgId, *type), isoNow(), f.title.value_or(u"Mr."_s),
                f.firstName.value_or(QString()).trimmed(), f.lastName.value_or(QString()).trimmed(),
                f.companyName.value_or(QString()).trimmed(), f.entryStatus.value_or(0),
                f.creditLimit.value_or(0), f.discount.value_or(0), f.currencyId.value_or(QString()),
                f.paymentTermsId.value_or(QString()), f.taxNumber.value_or(QString()),
                f.placeOfSupply.value_or(QString()), ctx.user.displayName() });
        storeEntries(*s.db, id, entries);
        tx.commit();
        return created(contactJson(*s.db, requireContact(*s.db, ctx, id), s.publicUrl),
            u"Contact created"_s);
    });
    addOrgRoute(router, s, "PUT", u"/contacts/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
        const QVariantMap row = requireContact(*s.db, ctx, r.param(u"id"_s));
        const QString id = row.value(u"id"_s).toString();
        const QJsonObject o = r.jsonObject();
        FieldErrors errors;
        if (o.contains(u"type"_s)
            && body::integer(o, u"type"_s, 0, 2, &errors) != std::optional<int>(row.value(u"type"_s).toInt()))
            errors.add(u"type"_s, u"The type of a record cannot change"_s);
        const ContactFields f = readFields(*s.db, ctx.orgId, o, errors);
        const bool rewritesEntries = o.contains(u"phone_numbers"_s) || o.contains(u"emails"_s)
            || o.contains(u"addresses"_s);
        // Lists that were not sent come back empty, without primaries; the steps below fill both
        // in again from the stored data.
        Entries entries = readEntries(*s.db, ctx.orgId, o, errors);
        // A value that was sent is trimmed and used even if it is empty, which clears the column;
        // one that was not sent is taken from the stored row.
        auto keep = [&row](const std::optional<QString> &v, const char *column) {
            return v ? v->trimmed() : row.value(QLatin1String(column)).toString();
        };
        // Merged with the stored values before the name is derived, so that clearing the display
        // name works even when the request repeats none of the names.
        const QString first = keep(f.firstName, "first_name");
        const QString last = keep(f.lastName, "last_name");
        const QString company = keep(f.companyName, "company_name");
        // An empty display name is derived again from the names; a customer organisation
        // renamed without one is shown by its new name.
        const bool renamedCompany = row.value(u"type"_s).toInt() == 1 && !f.displayName && f.companyName;
        const QString name = derivedName(f.displayName ? *f.displayName
                : renamedCompany                       ? QString()
                                                       : row.value(u"display_name"_s).toString(),
            first, last, company);
        if (name.isEmpty()) errors.add(u"first_name"_s, u"Enter a name"_s);
        // Last point at which the request can be refused for its content; everything after it
        // writes.
        errors.throwIfAny(u"Please correct the highlighted fields"_s);
        Transaction tx(*s.db);
        // Entry lists that were not sent keep what is stored.
        if (!o.contains(u"phone_numbers"_s)) entries.primaryPhone = row.value(u"phone"_s).toString();
        if (!o.contains(u"emails"_s)) entries.primaryEmail = row.value(u"email"_s).toString();
        s.db->exec(u"UPDATE contacts SET display_name = ?, email = ?, phone = ?, title = ?, "
                   u"first_name = ?, last_name = ?, company_name = ?, entry_status = ?, "
                   u"credit_limit = ?, default_discount_percentage = ?, currency_id = ?, "
                   u"payment_terms_id = ?, tax_number = ?, place_of_supply = ? WHERE id = ?"_s,
            { name, entries.primaryEmail, entries.primaryPhone, keep(f.title, "title"), first, last,
                company, f.entryStatus.value_or(row.value(u"entry_status"_s).toInt()),
                f.creditLimit.value_or(row.value(u"credit_limit"_s).toDouble()),
                f.discount.value_or(row.value(u"default_discount_percentage"_s).toDouble()),
                keep(f.currencyId, "currency_id"), keep(f.paymentTermsId, "payment_terms_id"),
                keep(f.taxNumber, "tax_number"), keep(f.placeOfSupply, "place_of_supply"), id });
        // With none of the three keys sent, the entry tables stay untouched and the entries keep
        // their ids.
        if (rewritesEntries) {
            // Only the lists that were sent are replaced.
            Entries merged = entries;
            const QVariantMap stored = row;
            // Appending is right because an absent key left the list empty. These rows are loaded
            // again because storeEntries deletes all three lists, and the columns must be in the
            // order it expects. Stored rows already have their primary flag, so onePrimary is not
            // needed.
            if (!o.contains(u"phone_numbers"_s))
                for (const QVariantMap &p : s.db->all(
                         u"SELECT attribute_id, label, country_id, number, is_primary FROM "
                         u"contact_phones WHERE contact_id = ? ORDER BY position"_s, { id }))
                    merged.phones.append({ p.value(u"attribute_id"_s), p.value(u"label"_s),
                        p.value(u"country_id"_s), p.value(u"number"_s), p.value(u"is_primary"_s) });
            if (!o.contains(u"emails"_s))
                for (const QVariantMap &e : s.db->all(
                         u"SELECT attribute_id, label, email, is_primary FROM contact_emails "
                         u"WHERE contact_id = ? ORDER BY position"_s, { id }))
                    merged.emails.append({ e.value(u"attribute_id"_s), e.value(u"label"_s),
                        e.value(u"email"_s), e.value(u"is_primary"_s) });
            if (!o.contains(u"addresses"_s))
                for (const QVariantMap &a : s.db->all(
                         u"SELECT attribute_id, label, line1, line2, city, region, postal_code, "
                         u"country_id, latitude, longitude, is_primary FROM contact_addresses "
                         u"WHERE contact_id = ? ORDER BY position"_s, { id }))
                    merged.addresses.append({ a.value(u"attribute_id"_s), a.value(u"label"_s),
                        a.value(u"line1"_s), a.value(u"line2"_s), a.value(u"city"_s),
                        a.value(u"region"_s), a.value(u"postal_code"_s), a.value(u"country_id"_s),
                        a.value(u"latitude"_s), a.value(u"longitude"_s), a.value(u"is_primary"_s) });
            // Has to come after the three loads above, since it begins by deleting the rows they
            // read.
            storeEntries(*s.db, id, merged);
        }
        tx.commit();
        // Read again after the commit: row still holds the values from before the update.
        return ok(contactJson(*s.db, requireContact(*s.db, ctx, id), s.publicUrl),
            u"Contact updated"_s);
    });
    addOrgRoute(router, s, "DELETE", u"/contacts/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"delete"_s);
        const QString id = requireContact(*s.db, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
        // Several tables refer to the contact, so the removal is one unit, and the contacts row
        // goes last, after everything that names it.
        Transaction tx(*s.db);
        // The table names come from this fixed list, as a table name cannot be a bound value.
        for (const char *table : { "contact_phones", "contact_emails", "contact_addresses", "contact_logos" })
            s.db->exec(u"DELETE FROM %1 WHERE contact_id = ?"_s.arg(QLatin1String(table)), { id });
        // The contact may stand at either end of a link, hence both columns.
        s.db->exec(u"DELETE FROM contact_associations WHERE contact_id = ? OR associated_id = ?"_s, { id, id });
        // People keep their customer organisation id only while it exists.
        s.db->exec(u"UPDATE contacts SET customer_id = NULL WHERE customer_id = ?"_s, { id });
        s.db->exec(u"DELETE FROM contacts WHERE id = ?"_s, { id });
        tx.commit();
        return ok(QJsonValue(), u"Contact deleted"_s);
    });

    // --- logos ------------------------------------------------------------------------
    addOrgRoute(
        router, s, "POST", u"/contacts/{id}/logo"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
            const QString id = requireContact(*s.db, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
            const auto parts = parseMultipart(r.header("content-type"), r.body);
            if (!parts) throw ApiError { 400, u"Send the logo as a multipart form"_s };
            const MultipartPart *logo = nullptr;
            // There is no break, so the last matching file part wins. A plain text field named
            // logo is passed over. The pointer refers into parts, which must therefore stay alive
            // until the insert.
            for (const MultipartPart &part : *parts)
                if (part.name == u"logo"_s && part.isFile()) logo = &part;
            if (!logo) throw ApiError { 422, u"The form has no logo file"_s };
            // Checked on the file itself, because the limit for the whole request is a little
            // larger than the one for a logo.
            if (logo->data.size() > kMaxLogoBytes)
                throw ApiError { 413, u"The logo may be at most 2 MB"_s };
            QByteArray mime;
            // mime is stored with the picture and sent as its type later, so it comes from this
            // check and not from the client.
            if (!looksLikeImage(logo->data, &mime))
                throw ApiError { 415, u"The logo must be a JPEG, PNG, WebP or GIF picture"_s };
            Transaction tx(*s.db);
            // Must come before the insert, as it deletes every logo of the contact and would take
            // the new one along.
            removeLogoOf(*s.db, id);
            // 16 random bytes give the 32 hex digits that the media route expects. Each upload
            // gets a new key, so the address changes with the picture and a browser does not show
            // a cached old one.
            const QString key = QString::fromLatin1(crypto::randomBytes(16).toHex());
            s.db->exec(u"INSERT INTO contact_logos(key, contact_id, mime_type, data) VALUES(?,?,?,?)"_s,
                { key, id, QString::fromLatin1(mime), logo->data });
            s.db->exec(u"UPDATE contacts SET logo_key = ? WHERE id = ?"_s, { key, id });
            tx.commit();
            return ok(QJsonObject { { u"logo_url"_s, s.publicUrl + u"/media/contact-logo/"_s + key } },
                u"Logo uploaded"_s);
        },
        kMaxLogoBytes + 64 * 1024);
    addOrgRoute(router, s, "DELETE", u"/contacts/{id}/logo"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
        const QString id = requireContact(*s.db, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
        removeLogoOf(*s.db, id);
        return ok(QJsonValue(), u"Logo removed"_s);
    });
    // Logo pictures are public under their unguessable key, as images in a page are.
    router.add("GET", u"/media/contact-logo/{key}"_s, [&s](Request &r) -> Response {
        const QString key = r.param(u"key"_s);
        // Rejects anything that is not shaped like a generated key before the database is asked.
        // The answer is the same 404 as for an unknown key.
        if (!QRegularExpression(u"^[0-9a-f]{32}$"_s).match(key).hasMatch())
            throw ApiError { 404, u"Not found"_s };
        const auto row = s.db->one(u"SELECT mime_type, data FROM contact_logos WHERE key = ?"_s, { key });
        if (!row) throw ApiError { 404, u"Not found"_s };
        Response out = Response::bytes(row->value(u"data"_s).toByteArray(),
            row->value(u"mime_type"_s).toString().toLatin1());
        // Tells browsers to keep to the declared picture type and not to guess another one from
        // the content.
        out.setHeader("X-Content-Type-Options", "nosniff");
        return out;
    });
}

} // namespace ombrel::devserver
