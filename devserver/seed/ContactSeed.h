// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ombrel::devserver {

struct Services;

namespace seed {

/// Fills out the demo organisation's people, customer organisations and suppliers: names,
/// codes, phone numbers, e-mail and postal addresses (some with coordinates), associations
/// between people and their companies, and `extraPeople` more people (without tickets yet),
/// so that the contact list pages and its search has something to find.
void addDemoContactDetails(Services &s, const QString &orgId, const QString &nick, int extraPeople);

} // namespace seed
} // namespace ombrel::devserver
