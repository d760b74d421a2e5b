// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ombrel::devserver {

class Database;

namespace seed {

/// Three products and 40 knowledge-base articles for an organisation: both visibilities, some
/// articles without a product (a few of them with a tag that names one). Ids derive from
/// \a nick, so a seeded data set is the same every time.
void seedKnowledgeBase(Database &db, const QString &orgId, const QString &nick);

} // namespace seed
} // namespace ombrel::devserver
