// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/input/CustomFieldInputRules.h"

using namespace Qt::Literals::StringLiterals;

namespace CustomFieldInputRules {

// Turns the enum from inputOf into the text a form can compare with. The match on the type is
// exact, so "select" gives "choice" while "Select" gives an empty string.
QString inputKind(const QString &fieldType)
{
    using Input = CustomFieldType::Input;
    switch (CustomFieldType::inputOf(fieldType)) {
    case Input::TextLine:
        return u"text"_s;
    case Input::TextArea:
        return u"textarea"_s;
    case Input::Number:
        return u"number"_s;
    case Input::Date:
        return u"date"_s;
    case Input::DateTime:
        return u"datetime"_s;
    case Input::Choice:
        return u"choice"_s;
    case Input::MultiCheck:
        return u"multi"_s;
    case Input::Check:
        return u"check"_s;
    case Input::None:
        // Unknown types leave the switch here and reach the empty return, so the caller gets no
        // control to show.
        break;
    }
    return {};
}

QString pickerText(
    const QString &value, const QList<CustomFieldOption> &options, const QString &placeholder)
{
    if (!value.isEmpty()) {
        for (const CustomFieldOption &o : options) {
            // An option with an empty label is passed over, so the stored value shows instead of a
            // blank picker. The same happens when the value matches no option, for instance one
            // whose option was removed from the list.
            if (o.value == value && !o.label.isEmpty()) return o.label;
        }
        return value;
    }
    return placeholder.isEmpty() ? u"Select option"_s : placeholder;
}

static QStringList parts(const QString &value)
{
    // Dropping empty parts makes an empty value an empty list rather than a list holding one empty
    // string. Option values must not hold a comma themselves, since they would be split here and
    // never match.
    return value.split(u',', Qt::SkipEmptyParts);
}

bool multiContains(const QString &value, const QString &optionValue)
{
    return parts(value).contains(optionValue);
}

QString multiToggled(const QString &value, const QString &optionValue, bool checked)
{
    // With "a,b", checking "c" gives "a,b,c" and unchecking "a" gives "b". Unchecking the last
    // value gives an empty string.
    QStringList list = parts(value);
    if (checked) {
        if (!list.contains(optionValue)) list.append(optionValue);
    } else {
        list.removeAll(optionValue);
    }
    return list.join(u',');
}

bool checkChecked(const QString &value)
{
    // Only the exact text "true" counts as checked; an empty value, "1" and "True" all read as
    // unchecked.
    return value == u"true"_s;
}

QString checkValue(bool checked)
{
    return checked ? u"true"_s : u"false"_s;
}

} // namespace CustomFieldInputRules

// Rebuilds typed options from the maps QML passes, so both callers share one pickerText. The keys
// must match those written by CustomFieldDefinition::toVariantMap(), "isActive" included.
static QList<CustomFieldOption> optionsOf(const QVariantList &list)
{
    QList<CustomFieldOption> out;
    for (const QVariant &v : list) {
        const QVariantMap m = v.toMap();
        out.append(CustomFieldOption(m.value(u"label"_s).toString(), m.value(u"value"_s).toString(),
            m.value(u"color"_s).toString(), m.value(u"isActive"_s, true).toBool()));
    }
    return out;
}

QString CustomFieldRules::inputKind(const QString &fieldType) const
{
    return CustomFieldInputRules::inputKind(fieldType);
}

QString CustomFieldRules::pickerText(
    const QString &value, const QVariantList &options, const QString &placeholder) const
{
    return CustomFieldInputRules::pickerText(value, optionsOf(options), placeholder);
}

bool CustomFieldRules::multiContains(const QString &value, const QString &optionValue) const
{
    return CustomFieldInputRules::multiContains(value, optionValue);
}

QString CustomFieldRules::multiToggled(
    const QString &value, const QString &optionValue, bool checked) const
{
    return CustomFieldInputRules::multiToggled(value, optionValue, checked);
}

bool CustomFieldRules::checkChecked(const QString &value) const
{
    return CustomFieldInputRules::checkChecked(value);
}

QString CustomFieldRules::checkValue(bool checked) const
{
    return CustomFieldInputRules::checkValue(checked);
}

QVariantList CustomFieldRules::activeOptions(const QVariantList &options) const
{
    QVariantList out;
    for (const QVariant &v : options) {
        // The default of true must agree with CustomFieldOption, where a missing flag also means
        // active. The variant is appended as it came, so its other keys are kept.
        if (v.toMap().value(u"isActive"_s, true).toBool()) out.append(v);
    }
    return out;
}
