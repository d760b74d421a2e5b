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

/// Attribute types: 1 phone, 2 address, 3 e-mail. type 0 lists them all.
QJsonArray attributeTypes(int type);
std::optional<QJsonObject> attributeType(const QString &id);

} // namespace ombrel::devserver::reference
