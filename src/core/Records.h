// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// An organisation the user belongs to. Stored as received from the identity
/// server under "<nick_name>_organization"; these are the fields we read.
struct Organisation {
    Organisation() = default; // not an aggregate: see RequestOptions
    QString id;
    QString nickName;
    QString name;
    QString serverUrl; // scheme and host, no trailing slash
    QString logoUrl;
    QJsonObject raw; // the whole record as received

    bool isValid() const { return !nickName.isEmpty(); }
    static Organisation fromJson(const QJsonObject &o);
};

/// The signed-in user.
struct User {
    User() = default; // not an aggregate: see RequestOptions
    QString id;
    QString firstName;
    QString lastName;
    QString username;
    QString email;
    QString avatarUrl;
    QString name; // some answers carry a single name field
    QJsonObject raw;

    static User fromJson(const QJsonObject &o);
    /// The first five fields, as written to the store at sign-in.
    QJsonObject toStoredJson() const;

    /// First and last name joined and trimmed, else username, else name, else "User".
    QString displayName() const;
    /// The first character of the display name, upper-cased.
    QString initial() const;
};

/// Reads a JSON value as text: strings as they are, numbers without a
/// fraction as integers. Ids arrive as either.
QString jsonText(const QJsonValue &v);
