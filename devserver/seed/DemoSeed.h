// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::devserver {

class Database;
struct Services;
struct UserRow;

namespace seed {

/// The permission catalogue; idempotent, runs at every start.
void ensureReferenceData(Database &db);

/// Creates an organisation owned by `owner` with its default roles, statuses, SLA policies and
/// ticket settings. Returns its id.
QString createOrganization(Services &s, const UserRow &owner, const QString &nick,
    const QString &name, const QString &email, const QString &phone, const QJsonObject &address,
    const QString &fixedId = {});

/// The demo data set. Runs only on a database without users; never deletes anything.
/// Returns false when the database already held data.
bool seedDemo(Services &s);

/// Adds `count` generated tickets (with a first message each) to an organisation; used by the
/// benchmark to build large inboxes.
void addBulkTickets(Services &s, const QString &orgId, int count, unsigned seed = 7);

} // namespace seed
} // namespace ombrel::devserver
