// SPDX-License-Identifier: GPL-3.0-or-later
#include "knowledge/records/KnowledgeRecords.h"

#include "core/Records.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace KbVisibility {

// Turns the service's JSON into knowledge-base records and holds the rules for visibility and
// tags. KbListPage::fromBody finds the item array and passes each object to KbEntry::fromJson,
// which relies on kbTags and normalise. Missing or wrongly typed parts become defaults, not
// errors. isValid and displayVisibility compare exact lower-case text, so they need a value that
// has been normalised.
QString normalise(const QString &text)
{
    return text.trimmed().toLower();
}

bool isValid(const QString &normalised)
{
    return normalised == u"internal"_s || normalised == u"public"_s;
}

QString badgeLabel(const QString &visibility)
{
    return normalise(visibility) == u"public"_s ? u"Public"_s : u"Internal only"_s;
}

} // namespace KbVisibility

// "billing, , setup" gives "billing" and "setup". Order and duplicates are kept, and a value that
// is neither array nor string gives an empty list.
QStringList kbTags(const QJsonValue &value)
{
    QStringList out;
    if (value.isArray()) {
        for (const QJsonValue &t : value.toArray()) {
            const QString s = jsonText(t).trimmed();
            if (!s.isEmpty()) out.append(s);
        }
    } else if (value.isString()) {
        for (const QString &part : value.toString().split(u','))
            if (!part.trimmed().isEmpty()) out.append(part.trimmed());
    }
    return out;
}

QString KbEntry::displayVisibility() const
{
    return visibility == u"public"_s ? u"public"_s : u"internal"_s;
}

bool KbEntry::hasValidVisibility() const
{
    return KbVisibility::isValid(visibility);
}

KbEntry KbEntry::fromJson(const QJsonObject &o)
{
    KbEntry e;
    e.id = jsonText(o.value(u"id"));
    e.question = jsonText(o.value(u"question"));
    e.answer = jsonText(o.value(u"answer"));
    e.link = jsonText(o.value(u"link"));
    e.tags = kbTags(o.value(u"tags"));
    // An unknown value is kept, so hasValidVisibility() can still tell it from a real "internal"
    // although both are displayed alike.
    e.visibility = KbVisibility::normalise(jsonText(o.value(u"visibility")));
    e.product = jsonText(o.value(u"product"));
    e.needsProduct = o.value(u"needs_product").toBool();
    e.suggestedProduct = jsonText(o.value(u"suggested_product"));
    return e;
}

QList<KbProduct> KbProduct::listFromJson(const QJsonValue &data)
{
    QList<KbProduct> out;
    for (const QJsonValue &v : data.toArray()) {
        const QJsonObject o = v.toObject();
        if (!o.value(u"value").isString() || !o.value(u"label").isString()) continue;
        KbProduct p;
        p.value = o.value(u"value").toString();
        p.label = o.value(u"label").toString();
        p.general = o.value(u"general").toBool();
        out.append(p);
    }
    return out;
}

KbListPage KbListPage::fromBody(const QJsonValue &body, int pageSize)
{
    const QJsonObject root = body.toObject();
    const QJsonValue data = root.value(u"data");
    QJsonValue page = data;
    if (data.isObject() && data.toObject().contains(u"data")) page = data.toObject().value(u"data");
    QJsonArray items;
    QJsonObject pagination;
    if (page.isArray()) {
        // A bare array leaves pagination empty, so the total and page count below come from their
        // fallbacks.
        items = page.toArray();
    } else {
        items = page.toObject().value(u"items").toArray();
        pagination = page.toObject().value(u"pagination").toObject();
    }
    KbListPage out;
    for (const QJsonValue &v : items)
        if (v.isObject()) out.entries.append(KbEntry::fromJson(v.toObject()));
    // isDouble() tells a number from a missing key, so a total of 0 that was sent is kept and not
    // replaced by the item count.
    if (pagination.value(u"total").isDouble())
        out.total = pagination.value(u"total").toInt();
    else if (root.value(u"total").isDouble())
        out.total = root.value(u"total").toInt();
    else
        out.total = int(out.entries.size());
    // When neither key holds a number, 41 entries at 20 a page give ceil(2.05), so 3 pages. The
    // inner max keeps a page size of 0 from dividing by zero.
    int pages = 0;
    if (pagination.value(u"total_pages").isDouble())
        pages = pagination.value(u"total_pages").toInt();
    else if (pagination.value(u"totalPages").isDouble())
        pages = pagination.value(u"totalPages").toInt();
    else
        pages = int(std::ceil(double(out.total) / double(std::max(1, pageSize))));
    // A total of 0 computes to 0 pages, raised to 1 here.
    out.totalPages = std::max(1, pages);
    return out;
}
