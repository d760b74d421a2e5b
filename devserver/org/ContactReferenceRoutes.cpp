// SPDX-License-Identifier: GPL-3.0-or-later
// The reference lists the contact forms use: countries with their phone and address hints, a
// phone number check, currencies. They need membership only (no organisation record).

#include "DevServer.h"
#include "Envelope.h"
#include "identity/ReferenceData.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Answers the lookups of the contact forms from data held in the program, without a database
// query. Countries come from the identity reference data and get two input labels from orgCountry;
// a phone number is reduced to its national digits by checkPhone and compared with the country's
// digit count; currencies come from the table below. That table also backs currencyExists, which
// the contact routes call before they store a currency.
struct Currency {
    const char *id, *code, *name;
};
// Contacts store the id, not the code. Removing or renaming an id makes currencyExists refuse it
// when a form sends it back.
const Currency kCurrencies[] = {
    { "cur-eur", "EUR", "Euro" },
    { "cur-usd", "USD", "US Dollar" },
    { "cur-gbp", "GBP", "Pound Sterling" },
    { "cur-inr", "INR", "Indian Rupee" },
    { "cur-aed", "AED", "UAE Dirham" },
    { "cur-sar", "SAR", "Saudi Riyal" },
    { "cur-egp", "EGP", "Egyptian Pound" },
    { "cur-sgd", "SGD", "Singapore Dollar" },
    { "cur-jpy", "JPY", "Japanese Yen" },
    { "cur-brl", "BRL", "Brazilian Real" },
};

/// The countries as the organisation service describes them: the identity server's list with
/// the labels of the region and postal-code inputs.
QJsonObject orgCountry(QJsonObject c)
{
    // c is a copy, so the labels added here do not reach the shared country list.
    const QString region = c.value(u"region_type"_s).toString();
    c.insert(u"region_label"_s, region == u"NoRegion"_s ? u"Region / State"_s : region);
    const QString iso = c.value(u"iso2"_s).toString();
    c.insert(u"postal_label"_s,
        iso == u"US"_s ? u"ZIP code"_s
            : iso == u"GB"_s ? u"Postcode"_s
            : iso == u"IN"_s ? u"PIN code"_s
                             : u"Postal code"_s);
    return c;
}

struct PhoneVerdict {
    bool valid = false;
    // Set for invalid numbers too, because the error text names the digit count.
    int expected = 0;
    QString national;
    QString formatted;
};

PhoneVerdict checkPhone(const QJsonObject &country, const QString &number)
{
    PhoneVerdict v;
    QString digits = number;
    digits.remove(QRegularExpression(u"[^0-9]"_s));
    const QString prefix = country.value(u"phone_number_code"_s).toString();
    // Drops the leading sign of the prefix: "+49" gives "49".
    const QString code = prefix.mid(1);
    v.expected = country.value(u"phone_digit_count"_s).toInt();
    // A national number may be typed with its trunk zero.
    if (digits.startsWith(code) && digits.size() > v.expected) digits = digits.mid(code.size());
    // Runs after the country code is gone, so both forms work. With prefix +44 and ten expected
    // digits, "+44 (0)7911 123456" becomes 07911123456 and then 7911123456.
    if (digits.size() == v.expected + 1 && digits.startsWith(u'0')) digits = digits.mid(1);
    v.national = digits;
    v.valid = digits.size() == v.expected;
    if (v.valid) v.formatted = reference::formatPhone(prefix, digits);
    return v;
}

} // namespace

// The comparison is exact and an empty id is not found, so callers for whom a currency is optional
// must test for empty first.
bool currencyExists(const QString &id)
{
    for (const Currency &c : kCurrencies)
        if (id == QLatin1String(c.id)) return true;
    return false;
}

void registerContactReferenceRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/country/address_phone_filter"_s, [](Request &, const OrgContext &) {
        QJsonArray out;
        for (const QJsonValue &c : reference::countries())
            out.append(orgCountry(c.toObject()));
        return ok(out);
    });
    addOrgRoute(router, s, "GET", u"/country/validate_phone"_s, [](Request &r, const OrgContext &) -> Response {
        const auto country = reference::country(r.queryValue(u"country_id"_s));
        if (!country)
            throw ApiError { 422, u"Unknown country"_s,
                QJsonObject { { u"fields"_s,
                    QJsonObject { { u"country_id"_s, u"Unknown country"_s } } } } };
        // Cuts overlong input before the digits are filtered; anything after 60 characters is
        // ignored.
        const QString number = r.queryValue(u"phone_number"_s).left(60);
        const PhoneVerdict v = checkPhone(*country, number);
        if (!v.valid)
            throw ApiError { 422, u"Phone number must have %1 digits"_s.arg(v.expected),
                QJsonObject { { u"fields"_s,
                    QJsonObject { { u"phone_number"_s,
                        u"Phone number must have %1 digits"_s.arg(v.expected) } } } } };
        return ok(QJsonObject { { u"is_valid"_s, true }, { u"formatted_number"_s, v.formatted },
                      { u"national_number"_s, v.national }, { u"expected_digits"_s, v.expected } },
            u"Valid phone number"_s);
    });
    addOrgRoute(router, s, "GET", u"/currency/filter"_s, [](Request &, const OrgContext &) {
        QJsonArray out;
        for (const Currency &c : kCurrencies)
            out.append(QJsonObject { { u"id"_s, QString::fromLatin1(c.id) },
                { u"code"_s, QString::fromLatin1(c.code) }, { u"name"_s, QString::fromLatin1(c.name) } });
        return ok(out);
    });
}

} // namespace ombrel::devserver
