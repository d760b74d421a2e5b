// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity/ReferenceData.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::reference {

namespace {
// Serves fixed lists of countries and attribute types as JSON, and groups phone digits for
// display. Two constant tables hold the rows; the list functions walk them in table order, and the
// lookup functions return the first row whose id matches, or nullopt. The JSON is built afresh on
// each call, so callers share no mutable state.
struct Country {
    const char *id, *name, *iso2, *code, *region, *currency;
    int digits;
};
const Country kCountries[] = {
    { "1", "Germany", "DE", "+49", "State", "EUR", 11 },
    { "2", "France", "FR", "+33", "Region", "EUR", 9 },
    { "3", "United Kingdom", "GB", "+44", "County", "GBP", 10 },
    { "4", "United States", "US", "+1", "State", "USD", 10 },
    { "5", "India", "IN", "+91", "State", "INR", 10 },
    { "6", "United Arab Emirates", "AE", "+971", "Emirate", "AED", 9 },
    { "7", "Saudi Arabia", "SA", "+966", "Province", "SAR", 9 },
    { "8", "Egypt", "EG", "+20", "Governorate", "EGP", 10 },
    { "9", "Netherlands", "NL", "+31", "NoRegion", "EUR", 9 },
    { "10", "Singapore", "SG", "+65", "NoRegion", "SGD", 8 },
    { "11", "Japan", "JP", "+81", "Prefecture", "JPY", 10 },
    { "12", "Brazil", "BR", "+55", "State", "BRL", 11 },
};
struct Attribute {
    const char *id, *name;
    int type;
};
const Attribute kAttributes[] = {
    { "a1", "Mobile", 1 },
    { "a2", "Work", 1 },
    { "a3", "Home", 1 },
    { "b1", "Work", 2 },
    { "b2", "Home", 2 },
    { "b3", "Billing", 2 },
    { "b4", "Shipping", 2 },
    // Types are numbered as at the organisation service: 0 Email, 1 Phone Number, 2 Address,
    // 3 Tag, 4 Unit, 5 Payment Terms.
    { "c1", "Work", 0 },
    { "c2", "Personal", 0 },
};

// Shared by countries() and country(), so a listed entry and a looked-up one have the same fields.
// The table text is read as Latin-1, so a name outside that character set would come out garbled.
QJsonObject toJson(const Country &c)
{
    return { { u"id"_s, QString::fromLatin1(c.id) }, { u"name"_s, QString::fromLatin1(c.name) },
        { u"iso2"_s, QString::fromLatin1(c.iso2) },
        { u"phone_number_code"_s, QString::fromLatin1(c.code) },
        { u"phone_digit_count"_s, c.digits }, { u"region_type"_s, QString::fromLatin1(c.region) },
        { u"currency"_s, QString::fromLatin1(c.currency) } };
}
} // namespace

QJsonArray countries()
{
    QJsonArray out;
    for (const Country &c : kCountries)
        out.append(toJson(c));
    return out;
}

std::optional<QJsonObject> country(const QString &id)
{
    for (const Country &c : kCountries) {
        if (id == QLatin1String(c.id)) return toJson(c);
    }
    return std::nullopt;
}

QJsonArray attributeTypes(int type)
{
    QJsonArray out;
    for (const Attribute &a : kAttributes) {
        // A type without rows, such as 3, gives an empty array and no error.
        if (type < 0 || a.type == type)
            out.append(QJsonObject { { u"id"_s, QString::fromLatin1(a.id) },
                { u"name"_s, QString::fromLatin1(a.name) }, { u"type"_s, a.type } });
    }
    return out;
}

std::optional<QJsonObject> attributeType(const QString &id)
{
    // The lookup ignores the type, so ids must be unique across all types. Names need not be:
    // "Work" stands under a2, b1 and c1.
    for (const Attribute &a : kAttributes) {
        if (id == QLatin1String(a.id))
            return QJsonObject { { u"id"_s, QString::fromLatin1(a.id) },
                { u"name"_s, QString::fromLatin1(a.name) }, { u"type"_s, a.type } };
    }
    return std::nullopt;
}

QString formatPhone(const QString &code, const QString &digits)
{
    QStringList groups;
    for (qsizetype i = 0; i < digits.size(); i += 3)
        groups.append(digits.mid(i, 3));
    // "1234567" splits into 123, 456 and 7, and the lone 7 joins its neighbour to give "123 4567".
    // A single group is left alone, as it has no neighbour to join.
    if (groups.size() > 1 && groups.last().size() == 1) {
        groups[groups.size() - 2] += groups.last();
        groups.removeLast();
    }
    // Trimming removes the joining space when the code or the digits are empty.
    return (code + u' ' + groups.join(u' ')).trimmed();
}

} // namespace ombrel::devserver::reference
