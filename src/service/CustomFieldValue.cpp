// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/CustomFieldValue.h"

#include "core/Records.h"

using namespace Qt::Literals::StringLiterals;

// Translates custom field values between the services' JSON and plain id and text pairs. Reading
// accepts several spellings of the id and two list shapes, while writing always uses
// `field_definition_id`, so an entry read with `field_id` goes back out under the other name.
QString CustomFieldValueEntry::definitionIdOf(const QJsonObject &o)
{
    for (const QStringView key : { u"field_definition_id", u"field_id", u"definition_id" }) {
        const QString id = jsonText(o.value(key));
        // A key that is present but yields empty text doesn't end the search; the next spelling is
        // tried.
        if (!id.isEmpty()) return id;
    }
    return {};
}

CustomFieldValueEntry CustomFieldValueEntry::fromJson(const QJsonObject &o)
{
    const QJsonValue v = o.value(u"value");
    // Booleans become "true" or "false" here; every other kind of value is left to jsonText().
    return CustomFieldValueEntry(
        definitionIdOf(o), v.isBool() ? (v.toBool() ? u"true"_s : u"false"_s) : jsonText(v));
}

QList<CustomFieldValueEntry> CustomFieldValueEntry::listFromData(const QJsonValue &data)
{
    const QJsonArray items
        = data.isArray() ? data.toArray() : data.toObject().value(u"items").toArray();
    QList<CustomFieldValueEntry> out;
    out.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (!item.isObject()) continue;
        CustomFieldValueEntry e = fromJson(item.toObject());
        // An entry without an id is dropped, but one with an empty value is kept.
        if (!e.fieldDefinitionId.isEmpty()) out.append(std::move(e));
    }
    return out;
}

QJsonObject CustomFieldValueEntry::toJson() const
{
    return { { u"field_definition_id"_s, fieldDefinitionId }, { u"value"_s, value } };
}

QJsonArray CustomFieldValueEntry::toJsonArray(const QList<CustomFieldValueEntry> &entries)
{
    QJsonArray out;
    for (const CustomFieldValueEntry &e : entries)
        out.append(e.toJson());
    return out;
}
