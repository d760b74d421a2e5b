// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::devserver {

struct Services;

namespace seed {

/// Fills out the demo organisation's people, customer organisations and suppliers: names,
/// codes, phone numbers, e-mail and postal addresses (some with coordinates), associations
/// between people and their companies, and `extraPeople` more people (without tickets yet),
/// so that the contact list pages and its search has something to find.
void addDemoContactDetails(Services &s, const QString &orgId, const QString &nick, int extraPeople);

/// More customer organisations (\a names, after the ones there are), so that their list pages.
void addDemoCustomerOrganisations(Services &s, const QString &orgId, const QString &nick,
    const QStringList &names);
/// Logos for every other customer organisation of the organisation.
void addDemoLogos(Services &s, const QString &orgId);

} // namespace seed
} // namespace ombrel::devserver
