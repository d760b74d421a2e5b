// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantList>

class ApiResponse;
struct BridgeResult;

/// The rules of the account screens, apart from their view models so that they can be
/// checked one by one.
namespace ProfileRules {

// --- workspace menu ------------------------------------------------------------------------

/// The persisted key of the workspace menu's open groups.
inline constexpr auto OpenGroupsKey = "account-open-groups";
struct OpenGroups {
    OpenGroups() = default;
    bool reports = false;
    bool settings = true;
    bool operator==(const OpenGroups &) const = default;
};
/// The stored JSON object's booleans over the defaults; anything unreadable gives the defaults.
OpenGroups readOpenGroups(const QString &stored);
QString writeOpenGroups(const OpenGroups &groups);

/// The menu's entries for \a nickname: each {label, href}.
QVariantList workspaceEntries(const QString &nickname);
/// The entries of the group "reports" or "settings".
QVariantList groupEntries(const QString &group, const QString &nickname);

// --- texts from the token --------------------------------------------------------------------

/// username, else name, else "User".
QString displayName(const QString &accessToken);
/// Its first character in upper case, "U" when empty.
QString initialOf(const QString &name);
/// role, else "Agent".
QString roleText(const QString &accessToken);

/// The label of a stored language code: the languages the program offers, else "English".
QString languageLabel(const QString &code);

// --- about ---------------------------------------------------------------------------------------

/// The "App Version" row from the host's answer: the version, then the build in brackets
/// when there is one; the built-in version when the host could not answer.
QString versionText(const BridgeResult &answer);
inline constexpr auto FallbackVersion = "0.1.16";

// --- failures ------------------------------------------------------------------------------------

/// The answer's `message`, else its `errors` when a non-empty string, else \a fallback.
QString failureText(const ApiResponse &response, const QString &fallback);
/// The request never got an answer (the equivalent of a thrown error).
bool noAnswer(const ApiResponse &response);

// --- forms ---------------------------------------------------------------------------------------

bool isValidEmail(const QString &email);
/// The first rule a new password breaks, else empty.
QString newPasswordProblem(const QString &password);

struct PasswordErrors {
    PasswordErrors() = default;
    QString current;
    QString next;
    QString confirm;
    bool isEmpty() const { return current.isEmpty() && next.isEmpty() && confirm.isEmpty(); }
};
PasswordErrors checkPasswordChange(
    const QString &current, const QString &next, const QString &confirm);

/// Where a failure message belongs: the name of the field it speaks of, else "form".
QString passwordFailureField(const QString &message); // "current", "confirm", "new", "form"
QString profileFailureField(const QString &message); // "username", "phone", "form"
QString deletionFailureField(const QString &message); // "password", "email", "form"

struct ProfileForm {
    ProfileForm() = default;
    QString firstName;
    QString lastName;
    QString username;
    QString email;
    QString phone;
    QString countryId;
    int countryDigits = 0;
};
struct ProfileErrors {
    ProfileErrors() = default;
    QString firstName;
    QString lastName;
    QString username;
    QString email;
    QString phone; // also the country's messages
    bool isEmpty() const
    {
        return firstName.isEmpty() && lastName.isEmpty() && username.isEmpty() && email.isEmpty()
            && phone.isEmpty();
    }
};
ProfileErrors checkProfile(const ProfileForm &form);
/// \a number without \a dialCode at its start (compared without the "+").
QString withoutDialCode(const QString &number, const QString &dialCode);

/// Why a chosen avatar file is refused before it is read, else empty.
QString avatarFileProblem(const QString &fileName, const QString &mimeType, qint64 size);
inline constexpr qint64 MaxAvatarInputBytes = 25 * 1024 * 1024;
inline constexpr qint64 MaxAvatarUploadBytes = 5 * 1024 * 1024;

/// The typed e-mail is the account's (trimmed, any letter case); never for an empty one.
bool emailMatches(const QString &typed, const QString &accountEmail);

/// "You are the only owner of an organization" or "...of these organizations".
QString soleOwnerLead(int organisationCount);

} // namespace ProfileRules
