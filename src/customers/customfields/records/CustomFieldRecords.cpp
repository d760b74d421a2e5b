// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/records/CustomFieldRecords.h"

#include "core/Records.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads a flag that may come as a boolean, a number or text: true, 1 and " TRUE " all give true.
// Null, a missing key and other text such as "yes" give the fallback, so each caller decides what
// absence means.
bool truthy(const QJsonValue &v, bool fallback)
{
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true"_s || s == u"1"_s) return true;
        if (s == u"false"_s || s == u"0"_s) return false;
    }
    return fallback;
}

int wholeNumber(const QJsonValue &v, int fallback)
{
    // The finite check comes before the cast to int, which is undefined for infinity and NaN.
    if (v.isDouble() && std::isfinite(v.toDouble())) return int(v.toDouble());
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : fallback;
}

} // namespace

namespace CustomFieldType {

Input inputOf(const QString &t)
{
    // Built once on the first call and shared afterwards. Keys are compared exactly, and a type
    // added here with a new Input also needs its case in CustomFieldInputRules::inputKind.
    static const QHash<QString, Input> inputs {
        { u"text"_s, Input::TextLine },
        { u"email"_s, Input::TextLine },
        { u"phone"_s, Input::TextLine },
        { u"url"_s, Input::TextLine },
        { u"multi_line"_s, Input::TextArea },
        { u"number"_s, Input::Number },
        { u"decimal"_s, Input::Number },
        { u"date"_s, Input::Date },
        { u"datetime"_s, Input::DateTime },
        { u"select"_s, Input::Choice },
        { u"radio"_s, Input::Choice },
        { u"multi_select"_s, Input::MultiCheck },
        { u"checkbox"_s, Input::Check },
    };
    return inputs.value(t, Input::None);
}

bool hasOptions(const QString &t)
{
    // CustomFieldDraft checks and writes options only for these types, so a type left out here is
    // saved with an empty option list.
    return t == u"select"_s || t == u"multi_select"_s || t == u"radio"_s;
}

QStringList editorTypes()
{
    // Narrower than the table in inputOf: "email", "phone", "url", "multi_line", "decimal" and
    // "datetime" fields are shown on forms but not offered here.
    return { u"text"_s, u"number"_s, u"date"_s, u"select"_s, u"multi_select"_s, u"radio"_s,
        u"checkbox"_s };
}

QString editorLabel(const QString &t)
{
    static const QHash<QString, QString> labels {
        { u"text"_s, u"Text"_s },
        { u"number"_s, u"Number"_s },
        { u"date"_s, u"Date"_s },
        { u"select"_s, u"Select"_s },
        { u"multi_select"_s, u"Multi Select"_s },
        { u"radio"_s, u"Radio"_s },
        { u"checkbox"_s, u"Checkbox"_s },
    };
    // A type without a caption, such as "datetime", is returned unchanged rather than as an empty
    // label.
    return labels.value(t, t);
}

} // namespace CustomFieldType

namespace CustomFieldEntity {
QStringList all()
{
    return { u"contact"_s, u"organization"_s, u"ticket"_s };
}
bool isKnown(const QString &e)
{
    // The comparison is case-sensitive. CustomerSettingsRules relies on it to decide whether a
    // route segment names an entity with custom fields.
    return all().contains(e);
}
} // namespace CustomFieldEntity

CustomFieldOption CustomFieldOption::fromJson(const QJsonValue &v)
{
    // The plain string "VIP" becomes an active option with label and value both "VIP". Any other
    // input is read as an object, and one without keys gives empty texts and an active option.
    if (v.isString()) return CustomFieldOption(v.toString(), v.toString());
    const QJsonObject o = v.toObject();
    CustomFieldOption opt;
    opt.label = jsonText(o.value(u"label"));
    opt.value = jsonText(o.value(u"value"));
    opt.color = jsonText(o.value(u"color"));
    opt.isActive = truthy(o.value(u"is_active"), true);
    return opt;
}

QJsonObject CustomFieldOption::toJson() const
{
    // Uses the same keys that fromJson reads, so an option written here reads back equal.
    return { { u"label"_s, label }, { u"value"_s, value }, { u"color"_s, color },
        { u"is_active"_s, isActive } };
}

CustomFieldDefinition CustomFieldDefinition::fromJson(const QJsonObject &o)
{
    CustomFieldDefinition d;
    d.id = jsonText(o.value(u"id"));
    d.entityType = jsonText(o.value(u"entity_type"));
    d.name = jsonText(o.value(u"name"));
    d.label = jsonText(o.value(u"label"));
    // `field_label` is read only when `label` gave no text, so `label` wins when both are filled.
    if (d.label.isEmpty()) d.label = jsonText(o.value(u"field_label"));
    d.fieldType = jsonText(o.value(u"field_type"));
    d.placeholder = jsonText(o.value(u"placeholder"));
    d.defaultValue = jsonText(o.value(u"default_value"));
    d.tooltip = jsonText(o.value(u"tooltip"));
    // A missing flag means not required, the opposite default to an option's `is_active`.
    d.isRequired = truthy(o.value(u"is_required"), false);
    for (const QJsonValue &opt : o.value(u"options").toArray()) {
        // Numbers, nulls and nested arrays are dropped here; fromJson would otherwise turn them
        // into blank options.
        if (opt.isString() || opt.isObject()) d.options.append(CustomFieldOption::fromJson(opt));
    }
    d.sortOrder = wholeNumber(o.value(u"sort_order"), 0);
    d.entryStatus = wholeNumber(o.value(u"entry_status"), 0);
    return d;
}

QList<CustomFieldDefinition> CustomFieldDefinition::listFromData(const QJsonValue &data)
{
    // Input that is neither an array nor an object with `items` ends as an empty list, not as an
    // error.
    const QJsonArray items
        = data.isArray() ? data.toArray() : data.toObject().value(u"items").toArray();
    QList<CustomFieldDefinition> out;
    for (const QJsonValue &item : items) {
        if (item.isObject()) out.append(fromJson(item.toObject()));
    }
    // The stable sort keeps definitions with equal `sort_order` in the order received. A missing
    // `sort_order` counts as 0: orders 2, missing, 1 become missing, 1, 2.
    std::stable_sort(out.begin(), out.end(),
        [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    return out;
}

QList<CustomFieldOption> CustomFieldDefinition::activeOptions() const
{
    QList<CustomFieldOption> out;
    for (const CustomFieldOption &o : options) {
        if (o.isActive) out.append(o);
    }
    return out;
}

QVariantMap CustomFieldDefinition::toVariantMap() const
{
    // Inactive options are included, so a picker can still show the label of a stored value whose
    // option is no longer offered. CustomFieldRules::activeOptions filters on the "isActive" key
    // written here, which differs from the JSON key `is_active`.
    QVariantList opts;
    for (const CustomFieldOption &o : options)
        opts.append(QVariantMap { { u"label"_s, o.label }, { u"value"_s, o.value },
            { u"color"_s, o.color }, { u"isActive"_s, o.isActive } });
    return { { u"id"_s, id }, { u"entityType"_s, entityType }, { u"name"_s, name },
        { u"label"_s, label }, { u"fieldType"_s, fieldType }, { u"placeholder"_s, placeholder },
        { u"defaultValue"_s, defaultValue }, { u"tooltip"_s, tooltip },
        { u"isRequired"_s, isRequired }, { u"options"_s, opts }, { u"sortOrder"_s, sortOrder },
        { u"entryStatus"_s, entryStatus } };
}

QHash<QString, QString> defaultValuesOf(const QList<CustomFieldDefinition> &definitions)
{
    // Definitions without a default get an entry with an empty string, so each id is present. If
    // an id occurs twice, the later definition's default replaces the earlier one.
    QHash<QString, QString> values;
    for (const CustomFieldDefinition &d : definitions)
        values.insert(d.id, d.defaultValue);
    return values;
}
