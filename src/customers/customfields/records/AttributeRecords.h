// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Attributes: the organisation's short named values (labels of phone numbers,
// e-mail and postal addresses, tags, units, payment terms). Lists answer the
// type, entry type and status as names; writes send numbers. These tables
// turn one into the other.

namespace AttributeType {
enum Value { Email = 0, PhoneNumber = 1, Address = 2, Tag = 3, Unit = 4, PaymentTerms = 5 };
constexpr int Count = 6;
/// "Email", "Phone Number", "Address", "Tag", "Unit", "Payment Terms"; empty outside 0..5.
QString name(int type);
/// The number of a type name (exact, then case-insensitive); none when unknown.
std::optional<int> number(const QString &name);
/// The six names in number order.
QStringList names();
/// A type sent as its name or its number (or the number's text).
std::optional<int> fromJson(const QJsonValue &v);
} // namespace AttributeType

namespace AttributeEntryType {
/// 0 "Default" (built in), 1 "Custom".
QString name(int value);
std::optional<int> number(const QString &name);
QStringList names();
} // namespace AttributeEntryType

namespace AttributeEntryStatus {
/// 0 "Active", 1 "Inactive".
QString name(int value);
std::optional<int> number(const QString &name);
QStringList names();
} // namespace AttributeEntryStatus

/// One attribute as the list answers it. The three enumerations are kept as
/// the texts that came (names, or numbers turned into names), so the search
/// and the table show what the service said.
class Attribute {
public:
    Attribute() = default;
    static Attribute fromJson(const QJsonObject &o);

    QString id;
    QString name;
    QString description;
    QString attributeType; // a name such as "Tag"
    QString entryType; // "Default" or "Custom"
    QString entryStatus; // "Active" or "Inactive"
    QString createdBy; // display name; empty when missing
    QString createdAt;

    /// The text the local search looks in: the non-empty ones of name,
    /// description, type, entry type and status joined by spaces, lower-cased.
    QString searchText() const;
};

/// A page of the attribute list. The services wrap the page object
/// differently: `data.data`, else `data`, else the body's own `data`.
class AttributePage {
public:
    AttributePage() = default;
    static AttributePage fromBody(const QJsonValue &body);

    QList<Attribute> items;
    int total = 0;
    int totalPages = 1;
};
