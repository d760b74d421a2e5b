// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/details/ContactDetails.h"

#include "customers/records/ContactRowRules.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Holds the phone, e-mail and address rows of a contact form and applies each edit between the
// matching notifications of that kind's list model. Beside each row list runs a list of keys in
// the same order, and both must change together. Row numbers shift with inserts and removals, so
// work that ends later, the phone check and the map pick, remembers a key and looks up its row
// again. Keys come from one counter shared by the three kinds. Rows may exist before their label
// choices arrive; setLabelChoices() then fills in the labels.
ContactDetails::ContactDetails(QObject *parent)
    : QObject(parent)
    , m_defaultAttributeIds { QString::fromLatin1(DefaultLabelIds::phone),
        QString::fromLatin1(DefaultLabelIds::email), QString::fromLatin1(DefaultLabelIds::address) }
    , m_phoneModel(*this, Phone)
    , m_emailModel(*this, Email)
    , m_addressModel(*this, Address)
{
}

ContactDetails::~ContactDetails() = default;

int ContactDetails::count(Kind kind) const
{
    return int(kind == Phone ? m_phones.size() : kind == Email ? m_emails.size() : m_addresses.size());
}

ContactDetailRows &ContactDetails::model(Kind kind)
{
    return kind == Phone ? m_phoneModel : kind == Email ? m_emailModel : m_addressModel;
}

QVariantList ContactDetails::choiceList(Kind kind) const
{
    QVariantList out;
    for (const LabelChoice &c : m_labels[kind])
        out.append(QVariantMap { { u"id"_s, c.id }, { u"label"_s, c.label } });
    return out;
}

QVariantList ContactDetails::countryList() const
{
    QVariantList out;
    for (const CountryEntry &c : m_countries)
        out.append(QVariantMap { { u"id"_s, c.id }, { u"name"_s, c.name } });
    return out;
}

// The secondary label for a row that has none: the first choice's id, or its text when the id is
// empty. A first choice with id "7" and label "Work" gives "7"; without the id it gives "Work". No
// choices give an empty string.
QString ContactDetails::firstLabel(Kind kind) const
{
    if (m_labels[kind].isEmpty()) return {};
    const LabelChoice &first = m_labels[kind].first();
    return !first.id.isEmpty() ? first.id : first.label;
}

int ContactDetails::rowOfKey(Kind kind, quint64 key) const
{
    // Key 0 stands for no row, as the counter starts at 1. A key whose row was removed or replaced
    // also gives -1.
    return key ? int(m_keys[kind].indexOf(key)) : -1;
}

// Every row of every kind goes through these three, so that rows and keys stay side by side.
namespace {
// Replaces the rows and gives each a new key, even when its content is the same, so a phone check
// or map target that belongs to the old rows finds nothing. With next at 4, two rows get keys 4
// and 5 and next becomes 6. The caller must wrap this in aboutToReset() and reset().
template <class Row> void setAll(QList<Row> &rows, QList<quint64> &keys, QList<Row> to, quint64 &next)
{
    rows = std::move(to);
    keys.clear();
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.append(next++);
}
} // namespace

// Goes through the setters so that keys and models follow. Without label choices the secondary
// labels stay empty until setLabelChoices() fills them.
void ContactDetails::startNew()
{
    ContactPhone phone;
    phone.attributeId = m_defaultAttributeIds[Phone];
    phone.label = firstLabel(Phone);
    phone.isPrimary = true;
    setPhones({ phone });
    ContactEmail email;
    email.attributeId = m_defaultAttributeIds[Email];
    email.label = firstLabel(Email);
    email.isPrimary = true;
    setEmails({ email });
    ContactAddress address;
    address.attributeId = m_defaultAttributeIds[Address];
    address.label = firstLabel(Address);
    setAddresses({ address });
}

void ContactDetails::setPhones(QList<ContactPhone> rows)
{
    // Compared first, because setAll() overwrites the old rows and takes the contents of the new
    // ones.
    const bool countChanges = rows.size() != m_phones.size();
    m_phoneModel.aboutToReset();
    setAll(m_phones, m_keys[Phone], std::move(rows), m_nextKey);
    m_phoneModel.reset(countChanges);
}

void ContactDetails::setEmails(QList<ContactEmail> rows)
{
    const bool countChanges = rows.size() != m_emails.size();
    m_emailModel.aboutToReset();
    setAll(m_emails, m_keys[Email], std::move(rows), m_nextKey);
    m_emailModel.reset(countChanges);
}

void ContactDetails::setAddresses(QList<ContactAddress> rows)
{
    const bool countChanges = rows.size() != m_addresses.size();
    m_addressModel.aboutToReset();
    setAll(m_addresses, m_keys[Address], std::move(rows), m_nextKey);
    m_addressModel.reset(countChanges);
}

void ContactDetails::setLabelChoices(Kind kind, const LabelChoices &choices, bool keepLabels)
{
    m_labels[kind] = choices.choices;
    // An answer without a default leaves the earlier one in force, at first the built-in id from
    // the constructor. This must precede the relabelling, which uses the result as its fallback.
    if (!choices.defaultAttributeId.isEmpty()) m_defaultAttributeIds[kind] = choices.defaultAttributeId;
    const QString fallback = m_defaultAttributeIds[kind];
    const QString first = firstLabel(kind);
    auto relabel = [&](auto &rows) {
        for (auto &row : rows) {
            // With keepLabels, a row that has an attribute id is left wholly alone, its secondary
            // label included. A row without one takes the fallback.
            if (keepLabels && !row.attributeId.isEmpty()) continue;
            row.attributeId = fallback;
            if (row.label.isEmpty()) row.label = first;
        }
    };
    if (kind == Phone) relabel(m_phones);
    else if (kind == Email) relabel(m_emails);
    else relabel(m_addresses);
    // Announced even when no row was altered, since the label text and index that the model gives
    // also depend on the choices.
    model(kind).changedAll();
    Q_EMIT labelsChanged();
}

void ContactDetails::setCountries(QList<CountryEntry> countries)
{
    m_countries = std::move(countries);
    // Country names, indexes and address placeholders are looked up in this list, so rows already
    // shown must be read again. E-mail rows have no country and are left out.
    m_phoneModel.changedAll();
    m_addressModel.changedAll();
    Q_EMIT countriesChanged();
}

void ContactDetails::add(Kind kind, bool atTop)
{
    const QString attributeId = m_defaultAttributeIds[kind];
    const QString label = firstLabel(kind);
    // The same position must serve the model, the row list and the key list. With two rows,
    // appending uses 2 and atTop uses 0.
    const int at = atTop ? 0 : count(kind);
    ContactDetailRows &list = model(kind);
    list.aboutToInsert(at);
    if (kind == Phone) {
        ContactPhone row;
        row.attributeId = attributeId;
        row.label = label;
        // Tested before the insert, while the list still tells whether this is the first row.
        row.isPrimary = m_phones.isEmpty();
        m_phones.insert(at, row);
    } else if (kind == Email) {
        ContactEmail row;
        row.attributeId = attributeId;
        row.label = label;
        row.isPrimary = m_emails.isEmpty();
        m_emails.insert(at, row);
    } else {
        ContactAddress row;
        row.attributeId = attributeId;
        row.label = label;
        m_addresses.insert(at, row);
    }
    // The key goes in before inserted(), so that whoever reacts to the signal finds rows and keys
    // aligned.
    keys(kind).insert(at, m_nextKey++);
    list.inserted();
}

void ContactDetails::remove(Kind kind, int row)
{
    if (row < 0 || row >= count(kind)) return;
    ContactDetailRows &list = model(kind);
    list.aboutToRemove(row);
    // Phones and e-mails go through the shared rule because the primary mark may have to move.
    // Addresses have no such mark and are simply removed.
    if (kind == Phone) ContactRowRules::removeRow(m_phones, row);
    else if (kind == Email) ContactRowRules::removeRow(m_emails, row);
    else m_addresses.removeAt(row);
    keys(kind).removeAt(row);
    list.removed();
    // The first row may have become primary.
    if (kind != Address && count(kind) > 0) list.changed(0);
}

void ContactDetails::setPrimary(Kind kind, int row)
{
    if (kind == Address || row < 0 || row >= count(kind)) return;
    if (kind == Phone) ContactRowRules::makePrimary(m_phones, row);
    else ContactRowRules::makePrimary(m_emails, row);
    // The row that was primary before changes as well, so the whole list is announced.
    model(kind).changedAll();
}

void ContactDetails::chooseLabel(Kind kind, int row, const QString &attributeId)
{
    if (row < 0 || row >= count(kind)) return;
    // The label reference follows the label chosen, so that the two never name different labels.
    auto choose = [&](auto &r) {
        r.attributeId = attributeId;
        r.label = attributeId;
    };
    if (kind == Phone) choose(m_phones[row]);
    else if (kind == Email) choose(m_emails[row]);
    else choose(m_addresses[row]);
    model(kind).changed(row);
}

void ContactDetails::chooseCountry(Kind kind, int row, const QString &countryId)
{
    if (row < 0 || row >= count(kind)) return;
    if (kind == Phone) ContactRowRules::choosePhoneCountry(m_phones[row], countryId, m_countries);
    else if (kind == Address) ContactRowRules::chooseAddressCountry(m_addresses[row], countryId, m_countries);
    model(kind).changed(row);
}

// Finds the text that the kind and field name point to, then writes it in one place. A field that
// does not belong to the kind, such as "city" on a phone row, leaves the target null and is
// ignored.
void ContactDetails::setText(Kind kind, int row, const QString &field, const QString &value)
{
    if (row < 0 || row >= count(kind)) return;
    QString *target = nullptr;
    if (kind == Phone && field == u"number"_s) {
        target = &m_phones[row].number;
    } else if (kind == Email && field == u"email"_s) {
        target = &m_emails[row].email;
    } else if (kind == Address) {
        ContactAddress &a = m_addresses[row];
        target = field == u"line1"_s   ? &a.line1
            : field == u"line2"_s      ? &a.line2
            : field == u"city"_s       ? &a.city
            : field == u"region"_s     ? &a.region
            : field == u"postalCode"_s ? &a.postalCode
            : field == u"latitude"_s   ? &a.latitude
            : field == u"longitude"_s  ? &a.longitude
                                       : nullptr;
    }
    // An equal value raises no signal, so a text field that writes back what it was shown causes
    // no further update. The target points into the row list and must be used before that list
    // changes size.
    if (!target || *target == value) return;
    *target = value;
    model(kind).changed(row);
}

void ContactDetails::checkPhone(int row)
{
    if (row < 0 || row >= m_phones.size() || !m_phoneChecker) return;
    const ContactPhone &r = m_phones.at(row);
    if (!ContactRowRules::needsPhoneCheck(r)) return;
    // The task is not awaited: the check runs on after this returns. It gets the row's key instead
    // of its number, since rows may move meanwhile.
    runPhoneCheck(m_keys[Phone].at(row), r.countryId, r.number);
}

// The arguments are taken by value because the coroutine outlives the call, and the row they came
// from may be edited or removed during the wait.
QCoro::Task<> ContactDetails::runPhoneCheck(quint64 key, QString countryId, QString number)
{
    QPointer<ContactDetails> self(this);
    const PhoneCheck answer = co_await m_phoneChecker(countryId, number);
    // The form may have been closed while the service was answering; no member may be touched
    // before this test.
    if (!self) co_return;
    // If key 5 was at row 1 and a row was then added on top, this finds it at row 2.
    const int row = rowOfKey(Phone, key);
    if (row < 0) co_return;
    // The country and number that were asked about go along, so that the answer can be matched
    // against what the row holds now.
    if (ContactRowRules::applyPhoneCheck(m_phones[row], countryId, number, answer))
        m_phoneModel.changed(row);
}

void ContactDetails::setMapTarget(int row)
{
    // A row out of range stores 0, so a later pick is dropped.
    m_mapTarget = row >= 0 && row < m_addresses.size() ? m_keys[Address].at(row) : 0;
}

void ContactDetails::setPickedCoordinates(const QString &latitude, const QString &longitude)
{
    // The target is not cleared by a pick, so a second pick from the same map overwrites the first
    // in the same row.
    const int row = rowOfKey(Address, m_mapTarget);
    if (row < 0) return;
    m_addresses[row].latitude = latitude;
    m_addresses[row].longitude = longitude;
    m_addressModel.changed(row);
}

QJsonArray ContactDetails::phoneEntries(bool skipBlank) const
{
    QJsonArray out;
    for (const ContactPhone &r : m_phones) {
        // Trimming only decides whether the row counts as blank: a number of spaces alone is
        // skipped, and the row itself is not altered.
        if (skipBlank && r.number.trimmed().isEmpty()) continue;
        out.append(r.toWriteJson(m_labels[Phone]));
    }
    return out;
}

QJsonArray ContactDetails::emailEntries(bool skipBlank) const
{
    QJsonArray out;
    for (const ContactEmail &r : m_emails) {
        if (skipBlank && r.email.trimmed().isEmpty()) continue;
        out.append(r.toWriteJson(m_labels[Email]));
    }
    return out;
}

QJsonArray ContactDetails::addressEntries() const
{
    QJsonArray out;
    for (const ContactAddress &r : m_addresses)
        out.append(r.toWriteJson(m_labels[Address]));
    return out;
}
