// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/details/ContactDetails.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Labels new rows carry until the organisation's own have loaded (kept when it has none).
const QString kDefaultPhoneAttribute = u"d019d7f3-c5ae-4d85-8ed1-223a6087ffea"_s;
const QString kDefaultEmailAttribute = u"37e32dbd-0769-44c6-8a70-818f94c0daa9"_s;
const QString kDefaultAddressAttribute = u"fc66be9d-9756-410a-b012-4b7e7c9d5c44"_s;
} // namespace

ContactDetails::ContactDetails(QObject *parent)
    : QObject(parent)
    , m_defaultAttributeIds { kDefaultPhoneAttribute, kDefaultEmailAttribute, kDefaultAddressAttribute }
    , m_phones(m_labels[Phone], m_countries)
    , m_emails(m_labels[Email], m_countries)
    , m_addresses(m_labels[Address], m_countries)
{
}

ContactDetails::~ContactDetails() = default;

ContactDetailRows &ContactDetails::rows(Kind kind)
{
    return kind == Phone ? m_phones : kind == Email ? m_emails : m_addresses;
}

const ContactDetailRows &ContactDetails::rows(Kind kind) const
{
    return kind == Phone ? m_phones : kind == Email ? m_emails : m_addresses;
}

QVariantList ContactDetails::choiceList(Kind kind) const
{
    QVariantList out;
    for (const DetailLabelChoice &c : m_labels[kind])
        out.append(QVariantMap { { u"id"_s, c.id }, { u"label"_s, c.label } });
    return out;
}

QVariantList ContactDetails::countryList() const
{
    QVariantList out;
    for (const DetailCountry &c : m_countries)
        out.append(QVariantMap { { u"id"_s, c.id }, { u"name"_s, c.name } });
    return out;
}

ContactDetailRow ContactDetails::newRow(Kind kind, bool primary) const
{
    ContactDetailRow row;
    row.key = 0;
    row.attributeId = m_defaultAttributeIds[kind];
    if (!m_labels[kind].isEmpty()) {
        const DetailLabelChoice &first = m_labels[kind].first();
        row.label = !first.id.isEmpty() ? first.id : first.label;
    }
    row.isPrimary = kind != Address && primary;
    if (kind == Address) applyPlaceholders(row);
    return row;
}

void ContactDetails::applyPlaceholders(ContactDetailRow &row) const
{
    int i = indexOfCountry(m_countries, row.countryId);
    if (i < 0 && !m_countries.isEmpty()) i = 0;
    const DetailCountry *c = i >= 0 ? &m_countries.at(i) : nullptr;
    row.regionPlaceholder = c && !c->regionLabel.isEmpty() ? c->regionLabel : u"Region / State"_s;
    row.postalPlaceholder = c && !c->postalLabel.isEmpty() ? c->postalLabel : u"Postal code"_s;
}

void ContactDetails::startNew()
{
    for (Kind kind : { Phone, Email, Address }) {
        ContactDetailRow row = newRow(kind, true);
        row.key = m_nextKey++;
        rows(kind).setRows({ row });
    }
}

void ContactDetails::setLabelChoices(
    Kind kind, QList<DetailLabelChoice> choices, const QString &defaultAttributeId, bool keepLabels)
{
    m_labels[kind] = std::move(choices);
    if (!defaultAttributeId.isEmpty()) m_defaultAttributeIds[kind] = defaultAttributeId;
    QString firstLabel;
    if (!m_labels[kind].isEmpty()) {
        const DetailLabelChoice &first = m_labels[kind].first();
        firstLabel = !first.id.isEmpty() ? first.id : first.label;
    }
    ContactDetailRows &list = rows(kind);
    for (int i = 0; i < list.rowCount(); ++i) {
        list.change(i, [&](ContactDetailRow &row) {
            if (!keepLabels || row.attributeId.isEmpty()) {
                row.attributeId = m_defaultAttributeIds[kind];
                if (row.label.isEmpty()) row.label = firstLabel;
            }
        });
    }
    list.refreshAll();
    Q_EMIT labelsChanged();
}

void ContactDetails::setCountries(QList<DetailCountry> countries)
{
    m_countries = std::move(countries);
    for (int i = 0; i < m_addresses.rowCount(); ++i)
        m_addresses.change(i, [this](ContactDetailRow &row) { applyPlaceholders(row); });
    m_phones.refreshAll();
    Q_EMIT countriesChanged();
}

void ContactDetails::setRows(Kind kind, QList<ContactDetailRow> list)
{
    for (ContactDetailRow &row : list) {
        row.key = m_nextKey++;
        if (kind == Address) applyPlaceholders(row);
        if (kind == Address) row.isPrimary = false;
    }
    rows(kind).setRows(std::move(list));
}

void ContactDetails::add(Kind kind, bool atTop)
{
    ContactDetailRow row = newRow(kind, false);
    row.key = m_nextKey++;
    ContactDetailRows &list = rows(kind);
    list.insert(atTop ? 0 : list.rowCount(), std::move(row));
    Q_EMIT edited();
}

void ContactDetails::remove(Kind kind, int row)
{
    ContactDetailRows &list = rows(kind);
    if (!list.isValidRow(row)) return;
    const bool wasPrimary = list.at(row).isPrimary;
    list.remove(row);
    if (wasPrimary && kind != Address && list.rowCount() > 0)
        setPrimary(kind, 0);
    Q_EMIT edited();
}

void ContactDetails::setPrimary(Kind kind, int row)
{
    ContactDetailRows &list = rows(kind);
    if (kind == Address || !list.isValidRow(row)) return;
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.at(i).isPrimary != (i == row))
            list.change(i, [&](ContactDetailRow &r) { r.isPrimary = i == row; });
    }
    Q_EMIT edited();
}

void ContactDetails::chooseLabel(Kind kind, int row, const QString &attributeId)
{
    // The label reference follows the label chosen, so that the two never name different labels.
    rows(kind).change(row, [&](ContactDetailRow &r) {
        r.attributeId = attributeId;
        r.label = attributeId;
    });
    Q_EMIT edited();
}

void ContactDetails::chooseCountry(Kind kind, int row, const QString &countryId)
{
    ContactDetailRows &list = rows(kind);
    if (!list.isValidRow(row)) return;
    const int c = indexOfCountry(m_countries, countryId);
    if (kind == Phone) {
        list.change(row, [&](ContactDetailRow &r) {
            r.countryId = countryId;
            if (c < 0) return;
            const QString code = m_countries.at(c).phoneCode;
            const QString typed = r.number.trimmed();
            if (code.isEmpty() || typed.startsWith(code)) return;
            // Only an empty number or a bare dialling prefix gives way: digits typed stay.
            bool barePrefix = typed.isEmpty() || typed == u"+"_s;
            for (const DetailCountry &other : m_countries)
                barePrefix = barePrefix || (!other.phoneCode.isEmpty() && typed == other.phoneCode);
            if (barePrefix) r.number = code;
        });
    } else if (kind == Address) {
        list.change(row, [&](ContactDetailRow &r) {
            r.countryId = countryId;
            applyPlaceholders(r);
            r.region.clear();
            r.postalCode.clear();
        });
    }
    Q_EMIT edited();
}

void ContactDetails::setText(Kind kind, int row, const QString &field, const QString &value)
{
    rows(kind).change(row, [&](ContactDetailRow &r) {
        QString *target = field == u"number"_s ? &r.number
            : field == u"email"_s             ? &r.email
            : field == u"line1"_s             ? &r.line1
            : field == u"line2"_s             ? &r.line2
            : field == u"city"_s              ? &r.city
            : field == u"region"_s            ? &r.region
            : field == u"postalCode"_s        ? &r.postalCode
            : field == u"latitude"_s          ? &r.latitude
            : field == u"longitude"_s         ? &r.longitude
                                              : nullptr;
        if (target) *target = value;
    });
    Q_EMIT edited();
}

void ContactDetails::checkPhone(int row)
{
    if (!m_phones.isValidRow(row) || !m_phoneCheck) return;
    const ContactDetailRow &r = m_phones.at(row);
    if (r.countryId.isEmpty() || r.number.trimmed().isEmpty()) return;
    runPhoneCheck(r.key, r.countryId, r.number);
}

QCoro::Task<> ContactDetails::runPhoneCheck(quint64 key, QString countryId, QString number)
{
    QPointer<ContactDetails> self(this);
    const QString formatted = co_await m_phoneCheck(countryId, number);
    if (!self || formatted.isEmpty()) co_return;
    const int row = m_phones.indexOfKey(key);
    if (row < 0) co_return;
    const ContactDetailRow &now = m_phones.at(row);
    // Typed on meanwhile, or another country: the answer is for a number that is gone.
    if (now.number != number || now.countryId != countryId) co_return;
    m_phones.change(row, [&](ContactDetailRow &r) { r.number = formatted; });
}

void ContactDetails::setMapTarget(int row)
{
    m_mapTarget = m_addresses.isValidRow(row) ? m_addresses.at(row).key : 0;
}

void ContactDetails::setPickedCoordinates(const QString &latitude, const QString &longitude)
{
    const int row = m_mapTarget ? m_addresses.indexOfKey(m_mapTarget) : -1;
    if (row < 0) return;
    m_addresses.change(row, [&](ContactDetailRow &r) {
        r.latitude = latitude;
        r.longitude = longitude;
    });
    Q_EMIT edited();
}

void ContactDetails::addLabelReference(QJsonObject &entry, Kind kind, const ContactDetailRow &row) const
{
    if (row.label.isEmpty()) return;
    for (const DetailLabelChoice &c : m_labels[kind]) {
        if (row.label == c.id || row.label == c.label) {
            entry.insert(u"attribute_value_id"_s, c.id);
            return;
        }
    }
    entry.insert(u"attribute_label"_s, row.label);
}

QJsonArray ContactDetails::phoneEntries(bool skipBlank) const
{
    QJsonArray out;
    for (const ContactDetailRow &r : m_phones.rows()) {
        if (skipBlank && r.number.trimmed().isEmpty()) continue;
        QJsonObject e { { u"attribute_id"_s, r.attributeId }, { u"country_id"_s, r.countryId },
            { u"is_primary"_s, r.isPrimary }, { u"number"_s, r.number } };
        addLabelReference(e, Phone, r);
        out.append(e);
    }
    return out;
}

QJsonArray ContactDetails::emailEntries(bool skipBlank) const
{
    QJsonArray out;
    for (const ContactDetailRow &r : m_emails.rows()) {
        if (skipBlank && r.email.trimmed().isEmpty()) continue;
        QJsonObject e { { u"attribute_id"_s, r.attributeId }, { u"email"_s, r.email },
            { u"is_primary"_s, r.isPrimary } };
        addLabelReference(e, Email, r);
        out.append(e);
    }
    return out;
}

QJsonArray ContactDetails::addressEntries() const
{
    QJsonArray out;
    for (const ContactDetailRow &r : m_addresses.rows()) {
        QJsonObject e { { u"attribute_id"_s, r.attributeId }, { u"city"_s, r.city },
            { u"latitude"_s, r.latitude }, { u"line1"_s, r.line1 }, { u"line2"_s, r.line2 },
            { u"longitude"_s, r.longitude }, { u"postal_code"_s, r.postalCode },
            { u"region"_s, r.region } };
        if (!r.countryId.isEmpty()) e.insert(u"country_id"_s, r.countryId);
        addLabelReference(e, Address, r);
        out.append(e);
    }
    return out;
}
