// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantList>

/// Which of the customers' settings screens a route shows, the tabs of the
/// "Contact Settings" and "Organization Settings" frames, and the two routes
/// that only forward.
namespace CustomerSettingsRules {

/// "attributes" for /<nick>/settings/attribute; "customFields" for
/// /<nick>/settings/{contact,organization,ticket}/custom-fields;
/// "organizationProfile" for /<nick>/settings/organization/profile; "" otherwise.
QString screenOf(const QString &path);
/// The entity type of a custom-field route ("contact", "organization", "ticket"); "" otherwise.
QString entityTypeOf(const QString &path);
/// "contact" or "organization" when the route sits in one of the two frames; "" otherwise.
QString frameOf(const QString &path);
/// "Contact Settings" or "Organization Settings".
QString frameHeading(const QString &frame);
/// The frame's tabs: {key, label, href, current}; a tab is current while the
/// path contains its key.
QVariantList frameTabs(const QString &frame, const QString &path);
/// Where /<nick>/settings/contact and /<nick>/settings/organization forward
/// to (replacing the history entry); "" for every other route.
QString redirectOf(const QString &path);
/// The screens above as {label, href} for \a nickname.
QVariantList settingsLinks(const QString &nickname);

} // namespace CustomerSettingsRules
