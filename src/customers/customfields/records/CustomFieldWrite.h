// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/customfields/records/CustomFieldRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/// What the definition editor holds while a field is being added or edited,
/// and the write body it becomes.
class CustomFieldDraft {
public:
    /// An option as the editor shows it. `value` and `isActive` come from the
    /// stored option when editing (a new option has an empty value), so that
    /// saving again does not orphan values already stored under it.
    class Option {
    public:
        Option() = default;
        Option(QString label, QString color, QString value = {}, bool isActive = true)
            : label(std::move(label))
            , color(std::move(color))
            , value(std::move(value))
            , isActive(isActive)
        { }
        QString label;
        QString color;
        QString value;
        bool isActive = true;
        bool operator==(const Option &) const = default;
    };

    CustomFieldDraft() = default;
    /// Editing: a copy of the definition.
    static CustomFieldDraft fromDefinition(const CustomFieldDefinition &d);

    /// The colour a new option starts with.
    static QString defaultOptionColor();
    /// The value derived from a label: lower case, every run of white space one "_".
    static QString optionValue(const QString &label);

    /// Why \a label cannot be added beside the draft's options; empty when it can.
    /// A "," would split a multi-select value; two options with the same value
    /// could not be told apart.
    QString optionLabelError(const QString &label) const;
    /// Why the draft cannot be saved; empty when it can.
    QString validationError() const;

    /// `name`, `label`, `field_type`, `placeholder`, `is_required`,
    /// `entity_type`, `options`: for option types each option with its kept
    /// value and state (new ones: the derived value, active), else empty.
    QJsonObject writeBody(const QString &entityType) const;

    QString id; // empty: a new field
    QString name;
    QString label;
    QString fieldType = QStringLiteral("text");
    QString placeholder;
    bool isRequired = false;
    QList<Option> options;
};
