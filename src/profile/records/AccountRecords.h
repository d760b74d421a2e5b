// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

/// The account as the identity server describes it (`data` of GET /api/auth/user). Reads
/// the lower-case names and the capitalised ones some answers use.
struct AccountUser {
    AccountUser() = default;
    QString firstName;
    QString lastName;
    QString username;
    QString email; // the primary address, else the first
    QString phoneNumber; // the primary number, else the first
    QString phoneCountryId;
    QString avatarUrl;

    static AccountUser fromJson(const QJsonObject &o);
};

/// One entry of the identity server's country list.
struct Country {
    Country() = default;
    QString id;
    QString name;
    QString dialCode; // phone_number_code, e.g. "+44"
    int digitCount = 0; // 0: the length is not checked

    static Country fromJson(const QJsonObject &o);
    static QList<Country> listFromData(const QJsonValue &data);
};
