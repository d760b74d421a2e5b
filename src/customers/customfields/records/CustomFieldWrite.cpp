// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/records/CustomFieldWrite.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

CustomFieldDraft CustomFieldDraft::fromDefinition(const CustomFieldDefinition &d)
{
    CustomFieldDraft draft;
    draft.id = d.id;
    draft.name = d.name;
    draft.label = d.label;
    draft.fieldType = d.fieldType;
    draft.placeholder = d.placeholder;
    draft.isRequired = d.isRequired;
    // Option takes label, colour, value, while CustomFieldOption takes label, value, colour. All
    // three are strings, so a swapped order would compile and store the colour as the value.
    for (const CustomFieldOption &o : d.options)
        draft.options.append(Option(o.label, o.color, o.value, o.isActive));
    return draft;
}

QString CustomFieldDraft::defaultOptionColor()
{
    return u"#6b7280"_s;
}

QString CustomFieldDraft::optionValue(const QString &label)
{
    static const QRegularExpression spaces(u"\\s+"_s);
    // "Very  Important" becomes "very_important": the two spaces form one run and give a single
    // underscore.
    return label.toLower().replace(spaces, u"_"_s);
}

QString CustomFieldDraft::optionLabelError(const QString &label) const
{
    const QString trimmed = label.trimmed();
    if (trimmed.contains(u',')) return u"An option label cannot contain a comma."_s;
    const QString value = optionValue(trimmed);
    for (const Option &o : options) {
        // Labels and values are compared separately because a renamed option keeps its old value.
        // With an option labelled "Gold" and stored as "vip", adding "VIP" is refused: the labels
        // differ, but the derived value "vip" is taken.
        if (o.label.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0
            || (o.value.isEmpty() ? optionValue(o.label) : o.value) == value)
            return u"An option with this label already exists."_s;
    }
    return {};
}

QString CustomFieldDraft::validationError() const
{
    // Options left in the draft after a switch to a type without options are ignored, as writeBody
    // does not send them.
    if (!CustomFieldType::hasOptions(fieldType)) return {};
    QSet<QString> labels, values;
    for (const Option &o : options) {
        // Only new options are tested for a comma, since their value will be derived from the
        // label. A stored option keeps its value whatever its label says.
        if (o.value.isEmpty() && o.label.contains(u','))
            return u"An option label cannot contain a comma."_s;
        const QString label = o.label.trimmed().toLower();
        const QString value = o.value.isEmpty() ? optionValue(o.label.trimmed()) : o.value;
        if (labels.contains(label) || values.contains(value))
            return u"An option with this label already exists."_s;
        labels.insert(label);
        values.insert(value);
    }
    return {};
}

QJsonObject CustomFieldDraft::writeBody(const QString &entityType) const
{
    QJsonArray opts;
    if (CustomFieldType::hasOptions(fieldType)) {
        for (const Option &o : options) {
            // An empty value marks an option as new. A stored one renamed from "VIP" to "Gold"
            // still goes out with the value "vip", so entries saved under it keep matching.
            const bool isNew = o.value.isEmpty();
            opts.append(QJsonObject { { u"label"_s, o.label },
                { u"value"_s, isNew ? optionValue(o.label) : o.value }, { u"color"_s, o.color },
                { u"is_active"_s, isNew ? true : o.isActive } });
        }
    }
    return { { u"name"_s, name }, { u"label"_s, label }, { u"field_type"_s, fieldType },
        { u"placeholder"_s, placeholder }, { u"is_required"_s, isRequired },
        { u"entity_type"_s, entityType }, { u"options"_s, opts } };
}
