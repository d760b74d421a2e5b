// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ombrel::devserver {

class Database;

namespace seed {

/// The built-in attributes of a new organisation: labels for e-mail addresses, phone numbers
/// and postal addresses, and a few payment terms.
void addDefaultAttributes(Database &db, const QString &orgId, const QString &createdBy);

/// Demo vocabulary on top of the defaults: custom attributes of every type, custom fields on
/// tickets, contacts and customer organisations, and values on some of the demo tickets and
/// contacts. `nick` keeps the ids stable between runs.
void addDemoCustomFields(Database &db, const QString &orgId, const QString &nick);

} // namespace seed
} // namespace ombrel::devserver
