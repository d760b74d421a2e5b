// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Records.h"

#include "core/JsonNumbers.h"

#include <QJsonValue>

using namespace Qt::Literals::StringLiterals;

// Turns JSON records into Organisation and User values and derives the texts shown for a user.
// Both fromJson() methods read their fields through jsonText(), so an id sent as 7 or as "7" gives
// the same text, and keep the whole object in raw.
QString jsonText(const QJsonValue &v)
{
    if (v.isString()) return v.toString();
    return JsonNumbers::text(v);
}

Organisation Organisation::fromJson(const QJsonObject &o)
{
    Organisation org;
    org.id = jsonText(o.value(u"id"));
    org.nickName = jsonText(o.value(u"nick_name"));
    org.name = jsonText(o.value(u"name"));
    org.serverUrl = jsonText(o.value(u"server_url"));
    // A loop, since one chop would leave a slash behind: "host//" becomes "host".
    while (org.serverUrl.endsWith(u'/'))
        org.serverUrl.chop(1);
    org.logoUrl = jsonText(o.value(u"logo_url"));
    org.raw = o;
    return org;
}

User User::fromJson(const QJsonObject &o)
{
    User u;
    u.id = jsonText(o.value(u"id"));
    u.firstName = jsonText(o.value(u"first_name"));
    u.lastName = jsonText(o.value(u"last_name"));
    u.username = jsonText(o.value(u"username"));
    u.email = jsonText(o.value(u"email"));
    u.avatarUrl = jsonText(o.value(u"avatar_url"));
    u.name = jsonText(o.value(u"name"));
    u.raw = o;
    return u;
}

// Leaves out avatarUrl, name and raw, so a User read back from this object has the first two
// empty.
QJsonObject User::toStoredJson() const
{
    return QJsonObject {
        { u"id"_s, id },
        { u"first_name"_s, firstName },
        { u"last_name"_s, lastName },
        { u"username"_s, username },
        { u"email"_s, email },
    };
}

QString User::displayName() const
{
    // Trimming covers a missing half: with only the last name "Ito", " Ito" becomes "Ito".
    const QString full = (firstName + u' ' + lastName).trimmed();
    if (!full.isEmpty()) return full;
    if (!username.isEmpty()) return username;
    if (!name.isEmpty()) return name;
    return u"User"_s;
}

QString User::initial() const
{
    const QString display = displayName();
    // The first character, not the first UTF-16 unit: keep surrogate pairs whole.
    const qsizetype len = display.size() > 1 && display.at(0).isHighSurrogate() ? 2 : 1;
    // Upper-casing can lengthen the text: "ß" gives "SS".
    return display.left(len).toUpper();
}
