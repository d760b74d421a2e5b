// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/customfields/records/CustomFieldRecords.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

/// The rules of the one input every form shows for a custom field: which
/// control, its caption, the picker's text, the multi-select and checkbox
/// values. CustomFieldInput.qml lays them out; the rules live here.
namespace CustomFieldInputRules {
/// "text", "textarea", "number", "date", "datetime", "choice", "multi", "check"; "" for none.
QString inputKind(const QString &fieldType);
/// The picker's text: the chosen option's label, else the value as stored,
/// else the placeholder, else "Select option".
QString pickerText(
    const QString &value, const QList<CustomFieldOption> &options, const QString &placeholder);
/// True when the comma-split \a value holds \a optionValue.
bool multiContains(const QString &value, const QString &optionValue);
/// Checking appends \a optionValue (once), unchecking removes it; order of choice kept.
QString multiToggled(const QString &value, const QString &optionValue, bool checked);
bool checkChecked(const QString &value);
QString checkValue(bool checked);
} // namespace CustomFieldInputRules

/// The rules above for QML.
class CustomFieldRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit CustomFieldRules(QObject *parent = nullptr)
        : QObject(parent)
    { }
    static CustomFieldRules *create(QQmlEngine *, QJSEngine *) { return new CustomFieldRules; }

    Q_INVOKABLE QString inputKind(const QString &fieldType) const;
    /// \a options: the QVariantMaps of CustomFieldDefinition::toVariantMap().
    Q_INVOKABLE QString pickerText(
        const QString &value, const QVariantList &options, const QString &placeholder) const;
    Q_INVOKABLE bool multiContains(const QString &value, const QString &optionValue) const;
    Q_INVOKABLE QString multiToggled(
        const QString &value, const QString &optionValue, bool checked) const;
    Q_INVOKABLE bool checkChecked(const QString &value) const;
    Q_INVOKABLE QString checkValue(bool checked) const;
    /// Only the options offered on forms (not `is_active` false).
    Q_INVOKABLE QVariantList activeOptions(const QVariantList &options) const;
};
