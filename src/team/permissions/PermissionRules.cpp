// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/permissions/PermissionRules.h"

#include "team/records/TeamRecords.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace PermissionRules {

namespace {

// Judges one permissions answer and one route path without keeping any state. Both `allows` and
// `isOwner` go through `readAnswer`, which yields nothing for an unusable answer, so each of them
// then says no.
std::optional<OwnPermissions> readAnswer(const ApiResponse &answer)
{
    if (!answer.isOk()) return std::nullopt;
    const QJsonValue body = answer.json();
    if (!body.isObject()) return std::nullopt; // empty or not JSON
    // An envelope that says it failed is no permission, whatever else it holds.
    const QJsonValue success = body.toObject().value("success"_L1);
    // Only a real false rejects the answer; an absent `success` passes.
    if (success.isBool() && !success.toBool()) return std::nullopt;
    // A `data` that is no object becomes an empty one: no owner, no entries, so both rules refuse.
    return OwnPermissions::fromJson(answer.data().toObject());
}

} // namespace

bool allows(const ApiResponse &answer, const QString &resource, const QString &action)
{
    const std::optional<OwnPermissions> own = readAnswer(answer);
    return own && own->allows(resource, action);
}

bool isOwner(const ApiResponse &answer)
{
    const std::optional<OwnPermissions> own = readAnswer(answer);
    return own && own->isOwner;
}

bool settingsNeedsCheck(const QString &path)
{
    // "/acme/settings/" gives ["acme", "settings"], the same as without the last slash.
    QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    if (segments.size() < 2 || segments.at(1) != "settings"_L1) return false;
    // The size must be exactly 3, so "/acme/settings/whatsapp/x" still needs the check.
    return !(segments.size() == 3 && segments.at(2) == "whatsapp"_L1);
}

} // namespace PermissionRules
