// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

/// The session's small rules, kept pure so they are tested on their own.
namespace SessionRules {

/// The organisations in an answer: the body when it is an array, else its
/// `data` when that is an array (or, with \a objectAsOne, an object taken as a
/// one-element list), else none.
QJsonArray organisationList(const QJsonValue &body, bool objectAsOne);

/// A path inside the program: starts with "/" but not "//".
bool isLocalPath(const QString &next);

/// "/<nick>/dashboard"
QString dashboardPath(const QString &nickname);

/// The window title for a route: "<screen> | Ombrel Desk", or "Ombrel Desk".
QString pageTitle(const QString &path);
QString screenName(const QString &path);

/// The first letters of the first two words of \a name, upper-cased, or "?".
QString initials(const QString &name);

} // namespace SessionRules
