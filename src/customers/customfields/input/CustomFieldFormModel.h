// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/customfields/records/CustomFieldRecords.h"
#include "service/CustomFieldValue.h"

#include <QAbstractListModel>
#include <QHash>
#include <qqmlintegration.h>

/// The custom field part of a form: one row per active definition, each with
/// the value being entered. Create forms fill the values from
/// `default_value`; edit forms from the record's stored values. Each row is
/// shown by CustomFieldInput.qml.
class CustomFieldFormModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the form's view model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        DefinitionIdRole = Qt::UserRole + 1,
        LabelRole,
        FieldTypeRole,
        InputKindRole,
        RequiredRole,
        PlaceholderRole,
        TooltipRole,
        OptionsRole, // the active options, as QVariantMaps
        ValueRole,
    };

    explicit CustomFieldFormModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    enum class Fill { Empty, Defaults };
    void setDefinitions(QList<CustomFieldDefinition> definitions, Fill fill);
    /// Replaces the values of the known definitions; others are cleared.
    void setStoredValues(const QList<CustomFieldValueEntry> &entries);
    const QList<CustomFieldDefinition> &definitions() const { return m_definitions; }

    Q_INVOKABLE void setValue(int row, const QString &value);
    Q_INVOKABLE QString value(int row) const;
    QString valueOf(const QString &definitionId) const { return m_values.value(definitionId); }
    /// One entry per definition, in order, empty ones included.
    QList<CustomFieldValueEntry> entries() const;

Q_SIGNALS:
    void countChanged();
    void valueEdited(const QString &definitionId, const QString &value);

private:
    QList<CustomFieldDefinition> m_definitions;
    QHash<QString, QString> m_values;
};
