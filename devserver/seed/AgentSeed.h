// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ombrel::devserver {

class Database;

namespace seed {

/// The agents' side of a demo organisation whose agents exist already: one watcher, one agent
/// without a role, two teams, and check-in sessions over the last 30 days (two agents are
/// checked in now). Ids derive from \a nick; the times from now.
void seedAgentTeamsAndDuty(Database &db, const QString &orgId, const QString &nick);

} // namespace seed
} // namespace ombrel::devserver
