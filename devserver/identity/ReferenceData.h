// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace ombrel::devserver::reference {

/// Countries offered by the sign-up and organisation forms.
QJsonArray countries();
std::optional<QJsonObject> country(const QString &id);

/// "+49 301 234 5678": the dialling code, then the national digits in groups of three, the
/// last group taking a lone trailing digit.
QString formatPhone(const QString &code, const QString &digits);

/// Attribute types: 0 e-mail, 1 phone, 2 address (as the organisation service numbers
/// them; 3 tag, 4 unit and 5 payment terms have no built-in entries). A negative type lists
/// them all.
QJsonArray attributeTypes(int type);
std::optional<QJsonObject> attributeType(const QString &id);

} // namespace ombrel::devserver::reference
