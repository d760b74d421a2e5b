// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/records/AccountRecords.h"

#include "core/Records.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonValue either(const QJsonObject &o, QStringView lower, QStringView upper)
{
    const QJsonValue v = o.value(lower);
    return v.isUndefined() || v.isNull() ? o.value(upper) : v;
}

/// The entry marked primary, else the first object of the list.
QJsonObject primaryOf(const QJsonArray &list)
{
    QJsonObject first;
    for (const QJsonValue &v : list) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        if (first.isEmpty()) first = o;
        if (either(o, u"is_primary", u"IsPrimary").toBool()) return o;
    }
    return first;
}

} // namespace

AccountUser AccountUser::fromJson(const QJsonObject &o)
{
    AccountUser u;
    u.firstName = jsonText(o.value(u"first_name"));
    u.lastName = jsonText(o.value(u"last_name"));
    u.username = jsonText(o.value(u"username"));
    const QJsonObject email = primaryOf(either(o, u"emails", u"Emails").toArray());
    u.email = jsonText(either(email, u"email", u"Email"));
    const QJsonObject phone = primaryOf(either(o, u"phone_numbers", u"PhoneNumbers").toArray());
    u.phoneNumber = jsonText(either(phone, u"number", u"Number"));
    u.phoneCountryId = jsonText(either(phone, u"country_id", u"CountryID"));
    u.avatarUrl = jsonText(either(o, u"avatar_url", u"AvatarURL"));
    return u;
}

Country Country::fromJson(const QJsonObject &o)
{
    Country c;
    c.id = jsonText(o.value(u"id"));
    c.name = jsonText(o.value(u"name"));
    c.dialCode = jsonText(o.value(u"phone_number_code"));
    c.digitCount = std::max(0, o.value(u"phone_digit_count").toInt());
    return c;
}

QList<Country> Country::listFromData(const QJsonValue &data)
{
    QList<Country> out;
    for (const QJsonValue &v : data.toArray()) {
        if (!v.isObject()) continue;
        Country c = fromJson(v.toObject());
        if (!c.id.isEmpty()) out.append(c);
    }
    return out;
}
