// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"

#include <QString>

/// The one permission rule that every guarded screen, the settings area and
/// the inbox filters share, applied to an answer of `getMyPermissions`.
namespace PermissionRules {

/// Allowed only on a 2xx answer that parses as a JSON object, whose
/// `success` is not false, and whose `data.is_owner` is true or whose
/// `data.permissions` holds exactly \a resource / \a action. A failed
/// answer denies owners too.
bool allows(const ApiResponse &answer, const QString &resource, const QString &action);
/// The same conditions on the answer, and `data.is_owner` true.
bool isOwner(const ApiResponse &answer);

/// True for a route inside the settings area that needs `organization`/read:
/// `/<nick>/settings` and everything under it, except a path ending with
/// `/settings/whatsapp` (trailing slashes ignored).
bool settingsNeedsCheck(const QString &path);

} // namespace PermissionRules
