// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/// One stored value of an organisation-defined custom field, as every entity
/// (ticket, contact, customer organisation) carries it. It lives here, below
/// the feature folders, because tickets and customers both read and write it.
class CustomFieldValueEntry {
public:
    CustomFieldValueEntry() = default;
    CustomFieldValueEntry(QString definitionId, QString value)
        : fieldDefinitionId(std::move(definitionId))
        , value(std::move(value))
    { }

    /// The definition id of a value entry: `field_definition_id`, else
    /// `field_id`, else `definition_id`.
    static QString definitionIdOf(const QJsonObject &o);
    /// A missing or null value reads as empty; numbers and booleans as their text.
    static CustomFieldValueEntry fromJson(const QJsonObject &o);
    /// The entries of a values answer's `data`: an array, or `data.items`.
    static QList<CustomFieldValueEntry> listFromData(const QJsonValue &data);

    /// {`field_definition_id`, `value`}: the write shape.
    QJsonObject toJson() const;
    static QJsonArray toJsonArray(const QList<CustomFieldValueEntry> &entries);

    QString fieldDefinitionId;
    QString value;

    bool operator==(const CustomFieldValueEntry &) const = default;
};
