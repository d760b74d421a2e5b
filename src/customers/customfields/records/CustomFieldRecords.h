// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Custom fields: typed fields an administrator adds to contacts, customer
// organisations and tickets. A definition says what the field is; its values
// are stored per entity as text (service/CustomFieldValue.h).

namespace CustomFieldType {
/// How a form shows one field type.
enum class Input {
    None, // a type we do not know: no input
    TextLine, // text, email, phone, url
    TextArea, // multi_line
    Number, // number, decimal
    Date, // year-month-day
    DateTime, // local date and time to the minute, no zone
    Choice, // select, radio: one of the active options
    MultiCheck, // multi_select: a checkbox per active option
    Check, // checkbox: "true" or "false"
};
Input inputOf(const QString &fieldType);
/// select, multi_select and radio: the types that carry options.
bool hasOptions(const QString &fieldType);
/// The seven types the definition editor offers, in its order.
QStringList editorTypes();
/// "Text", "Number", "Date", "Select", "Multi Select", "Radio", "Checkbox"; the type itself
/// otherwise.
QString editorLabel(const QString &fieldType);
} // namespace CustomFieldType

namespace CustomFieldEntity {
/// "contact", "organization", "ticket".
QStringList all();
bool isKnown(const QString &entityType);
} // namespace CustomFieldEntity

class CustomFieldOption {
public:
    CustomFieldOption() = default;
    CustomFieldOption(QString label, QString value, QString color = {}, bool isActive = true)
        : label(std::move(label))
        , value(std::move(value))
        , color(std::move(color))
        , isActive(isActive)
    { }
    /// An object, or a plain string read as an option with that label (and that value) and no
    /// colour.
    static CustomFieldOption fromJson(const QJsonValue &v);
    QJsonObject toJson() const;

    QString label;
    QString value;
    QString color;
    /// Missing reads as active; inactive options are not offered on forms.
    bool isActive = true;

    bool operator==(const CustomFieldOption &) const = default;
};

class CustomFieldDefinition {
public:
    CustomFieldDefinition() = default;
    static CustomFieldDefinition fromJson(const QJsonObject &o);
    /// The definitions of `data` (an array, or `data.items`), in `sort_order`.
    static QList<CustomFieldDefinition> listFromData(const QJsonValue &data);

    QString id;
    QString entityType;
    QString name;
    QString label; // `label`, else `field_label`
    QString fieldType;
    QString placeholder;
    QString defaultValue;
    QString tooltip;
    bool isRequired = false;
    QList<CustomFieldOption> options;
    int sortOrder = 0;
    int entryStatus = 0;

    QList<CustomFieldOption> activeOptions() const;
    /// For the form model and the editor rows.
    QVariantMap toVariantMap() const;
};

/// The initial values of a create form: each definition's `default_value`.
QHash<QString, QString> defaultValuesOf(const QList<CustomFieldDefinition> &definitions);
