// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/records/AttributeRecords.h"

#include "core/Records.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs over the table twice, so an exact match anywhere wins over a match that differs only in
// case. Only the wanted name is trimmed; " tag " finds "Tag" at 3.
std::optional<int> indexOf(const QStringList &names, const QString &name)
{
    const QString wanted = name.trimmed();
    for (Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(wanted, cs) == 0) return i;
        }
    }
    return std::nullopt;
}

QString at(const QStringList &names, int i)
{
    // The range check lets callers pass numbers straight from a service: QStringList::at() must
    // not be called with an index outside the list.
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

// A name, or a number turned into its name, or the text as it came.
QString enumText(const QJsonValue &v, QString (*nameOf)(int))
{
    // With AttributeType::name, the number 3 becomes "Tag", while 9 has no name and stays as its
    // own text, so an unknown value remains visible. Null or missing input gives an empty string.
    if (v.isDouble()) {
        const QString n = nameOf(int(v.toDouble()));
        return n.isEmpty() ? jsonText(v) : n;
    }
    return v.toString();
}

int wholeNumber(const QJsonValue &v, int fallback)
{
    // Non-finite numbers are kept away from the cast, which is undefined for them. A fraction is
    // cut off, so 12.9 reads as 12; the text "12" is accepted too, and other text gives the
    // fallback.
    if (v.isDouble() && std::isfinite(v.toDouble())) return int(v.toDouble());
    bool ok = false;
    const int i = v.toString().toInt(&ok);
    return ok ? i : fallback;
}

} // namespace

namespace AttributeType {
QStringList names()
{
    // The position in this list is the number sent on writes, so the order must follow
    // AttributeType::Value and the length must equal Count.
    return { u"Email"_s, u"Phone Number"_s, u"Address"_s, u"Tag"_s, u"Unit"_s, u"Payment Terms"_s };
}
QString name(int type)
{
    return at(names(), type);
}
std::optional<int> number(const QString &n)
{
    return indexOf(names(), n);
}
std::optional<int> fromJson(const QJsonValue &v)
{
    if (v.isDouble()) {
        const int i = int(v.toDouble());
        return i >= 0 && i < Count ? std::optional<int>(i) : std::nullopt;
    }
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    // Text that parses as a number is settled by range alone: "3" gives 3, and "7" gives none
    // without a search through the names.
    if (ok) return i >= 0 && i < Count ? std::optional<int>(i) : std::nullopt;
    return number(v.toString());
}
} // namespace AttributeType

namespace AttributeEntryType {
QStringList names()
{
    // The order is the numbering here as well: name() and number() both work by position in this
    // list.
    return { u"Default"_s, u"Custom"_s };
}
QString name(int value)
{
    return at(names(), value);
}
std::optional<int> number(const QString &n)
{
    return indexOf(names(), n);
}
} // namespace AttributeEntryType

namespace AttributeEntryStatus {
QStringList names()
{
    return { u"Active"_s, u"Inactive"_s };
}
QString name(int value)
{
    return at(names(), value);
}
std::optional<int> number(const QString &n)
{
    return indexOf(names(), n);
}
} // namespace AttributeEntryStatus

Attribute Attribute::fromJson(const QJsonObject &o)
{
    Attribute a;
    a.id = jsonText(o.value(u"id"));
    a.name = jsonText(o.value(u"name"));
    a.description = jsonText(o.value(u"description"));
    // Each enumeration passes its own name function, so a number is looked up in the table it
    // belongs to.
    a.attributeType = enumText(o.value(u"attribute_type"), &AttributeType::name);
    a.entryType = enumText(o.value(u"entry_type"), &AttributeEntryType::name);
    a.entryStatus = enumText(o.value(u"entry_status"), &AttributeEntryStatus::name);
    a.createdBy = jsonText(o.value(u"created_by"));
    a.createdAt = jsonText(o.value(u"created_at"));
    return a;
}

QString Attribute::searchText() const
{
    QStringList parts;
    for (const QString &p : { name, description, attributeType, entryType, entryStatus }) {
        if (!p.isEmpty()) parts.append(p);
    }
    // Lower-cased here once, so a search term has to be lower-cased as well before it is compared.
    return parts.join(u' ').toLower();
}

AttributePage AttributePage::fromBody(const QJsonValue &body)
{
    const QJsonObject root = body.toObject();
    const QJsonValue data = root.value(u"data");
    QJsonObject page;
    // The deepest wrapping is tested first, because in that case the outer `data` is an object too
    // and would be taken as the page, without its items. A body that is no object ends as an empty
    // page with total 0 and one page.
    if (data.toObject().value(u"data").isObject())
        page = data.toObject().value(u"data").toObject();
    else if (data.isObject())
        page = data.toObject();
    else
        page = root;
    AttributePage out;
    for (const QJsonValue &item : page.value(u"items").toArray()) {
        if (item.isObject()) out.items.append(Attribute::fromJson(item.toObject()));
    }
    const QJsonObject pagination = page.value(u"pagination").toObject();
    // Without a usable total, the number of items read from this page stands in; a negative total
    // becomes 0.
    out.total = qMax(0, wholeNumber(pagination.value(u"total"), int(out.items.size())));
    const QJsonValue pages = pagination.contains(u"totalPages") ? pagination.value(u"totalPages")
                                                                : pagination.value(u"total_pages");
    // At least one page is reported, even for an empty list, so a page number starting at 1 stays
    // in range.
    out.totalPages = qMax(1, wholeNumber(pages, 1));
    return out;
}
