// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ProfileRules.h"

#include "core/TokenClaims.h"
#include "host/bridge/HostBridge.h"
#include "service/ApiResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

// Supplies the menu entries, display texts and form checks of the profile area as functions that
// keep nothing between calls but constant tables and patterns. The checks return the message to
// show, with empty text meaning no objection; checkPasswordChange and checkProfile collect one
// message per field, so several fields can be marked at once. The failure-field functions work the
// other way round: they take a message and choose the field it belongs to by the words in it.
// Values that are missing or cannot be read fall back to defaults.
QVariantList linksOf(const QString &nickname, std::initializer_list<std::pair<QString, QString>> list)
{
    QVariantList out;
    // The nickname "acme" and the path "reports/ticket" give "/acme/reports/ticket".
    for (const auto &[label, path] : list)
        out.append(QVariantMap { { u"label"_s, label }, { u"href"_s, u'/' + nickname + u'/' + path } });
    return out;
}

bool mentions(const QString &message, QStringView word)
{
    return message.contains(word, Qt::CaseInsensitive);
}

} // namespace

namespace ProfileRules {

OpenGroups readOpenGroups(const QString &stored)
{
    OpenGroups out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8(), &error);
    // Text that is empty, broken or not a JSON object gives the default groups, so a first run
    // needs no special case.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return out;
    const QJsonObject o = doc.object();
    // Each key is read on its own: one that is missing or not a boolean keeps its default without
    // affecting the other.
    if (o.value(u"reports").isBool()) out.reports = o.value(u"reports").toBool();
    if (o.value(u"settings").isBool()) out.settings = o.value(u"settings").toBool();
    return out;
}

QString writeOpenGroups(const OpenGroups &groups)
{
    // The keys must stay the same as those in readOpenGroups(), or the stored state would be
    // ignored on the next read.
    const QJsonObject o { { u"reports"_s, groups.reports }, { u"settings"_s, groups.settings } };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QVariantList workspaceEntries(const QString &nickname)
{
    return linksOf(nickname,
        { { u"Agents"_s, u"agents"_s }, { u"Roles"_s, u"roles"_s },
            { u"Ticket Status"_s, u"ticket-status"_s }, { u"SLA policies"_s, u"sla-policies"_s },
            { u"Insights"_s, u"insights"_s }, { u"Knowledge Base"_s, u"knowledge-base"_s },
            { u"Storage"_s, u"storage"_s }, { u"Help & Support"_s, u"help-support"_s } });
}

QVariantList groupEntries(const QString &group, const QString &nickname)
{
    if (group == u"reports")
        return linksOf(nickname,
            { { u"Ticket Reports"_s, u"reports/ticket"_s },
                { u"Agent Reports"_s, u"reports/agents"_s },
                { u"Participants"_s, u"reports/participants"_s } });
    if (group == u"settings")
        // The ticket custom fields have no other way in until the ticket settings screen
        // lists them, so they keep an entry of their own.
        return linksOf(nickname,
            { { u"Organization"_s, u"settings/organization/profile"_s },
                { u"Ticket"_s, u"settings/ticket"_s },
                { u"Ticket Custom Fields"_s, u"settings/ticket/custom-fields"_s },
                { u"Contact"_s, u"settings/contact"_s },
                { u"Attributes"_s, u"settings/attribute"_s },
                { u"API Integration"_s, u"settings/api-integration"_s },
                { u"WhatsApp"_s, u"settings/whatsapp"_s } });
    // An unknown group has no entries; it is not an error.
    return {};
}

QString displayName(const QString &accessToken)
{
    const QString name = TokenClaims::username(accessToken);
    return name.isEmpty() ? u"User"_s : name;
}

QString initialOf(const QString &name)
{
    return name.isEmpty() ? u"U"_s : name.left(1).toUpper();
}

QString roleText(const QString &accessToken)
{
    const auto claims = TokenClaims::decode(accessToken);
    // A token that cannot be decoded and one without a role text both end as an empty role, and so
    // as "Agent".
    const QString role = claims ? claims->value(u"role").toString() : QString();
    return role.isEmpty() ? u"Agent"_s : role;
}

QString languageLabel(const QString &code)
{
    // The program's texts are in English only, so far.
    static const QHash<QString, QString> labels { { u"en"_s, u"English"_s } };
    return labels.value(code, u"English"_s);
}

QString versionText(const BridgeResult &answer)
{
    if (!answer.ok) return QString::fromLatin1(FallbackVersion);
    QString version;
    QString build;
    if (answer.value.isObject()) {
        const QJsonObject o = answer.value.toObject();
        version = o.value(u"version").toString();
        // The build may be a number or a text. toString() on a JSON number gives an empty string,
        // so the value goes through QVariant, and 42 and "42" both read "42".
        build = o.value(u"build").toVariant().toString();
    } else {
        version = answer.value.toString();
    }
    // An object with a build but no version also gets the fallback, because a build number alone
    // says too little. Version "1.4.0" with build 42 reads "1.4.0 (42)".
    if (version.isEmpty()) return QString::fromLatin1(FallbackVersion);
    return build.isEmpty() ? version : version + u" ("_s + build + u')';
}

QString failureText(const ApiResponse &response, const QString &fallback)
{
    const QJsonObject o = response.object();
    const QString message = o.value(u"message").toString();
    if (!message.isEmpty()) return message;
    // Used only when message is empty. toString() gives empty text for a list or an object, so
    // errors in those forms lead to the fallback.
    const QString errors = o.value(u"errors").toString();
    if (!errors.isEmpty()) return errors;
    return fallback;
}

bool noAnswer(const ApiResponse &response)
{
    // Status 0 stands for a request without an HTTP answer. An aborted one is excluded, since it
    // was cancelled and did not fail to reach the service.
    return response.status() == 0 && !response.isAborted();
}

bool isValidEmail(const QString &email)
{
    static const QRegularExpression re(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    return re.match(email).hasMatch();
}

QString newPasswordProblem(const QString &password)
{
    if (password.isEmpty()) return u"Enter a new password."_s;
    // The first rule broken decides the message, length before character kinds. "abcdefg1" has 8
    // characters and passes here, then fails for lack of an uppercase letter.
    if (password.size() < 8 || password.size() > 100)
        return u"Password must be between 8 and 100 characters."_s;
    // These ranges cover ASCII only, so a letter such as "Ä" does not count as uppercase.
    static const QRegularExpression upper(u"[A-Z]"_s);
    static const QRegularExpression lower(u"[a-z]"_s);
    static const QRegularExpression digit(u"[0-9]"_s);
    if (!upper.match(password).hasMatch())
        return u"Password must contain at least one uppercase letter."_s;
    if (!lower.match(password).hasMatch())
        return u"Password must contain at least one lowercase letter."_s;
    if (!digit.match(password).hasMatch()) return u"Password must contain at least one digit."_s;
    return {};
}

PasswordErrors checkPasswordChange(
    const QString &current, const QString &next, const QString &confirm)
{
    PasswordErrors e;
    if (current.isEmpty()) e.current = u"Enter your current password."_s;
    e.next = newPasswordProblem(next);
    // Runs only when the new password has no other problem, so it cannot overwrite a more basic
    // message.
    if (e.next.isEmpty() && next == current)
        e.next = u"New password must be different from the current one."_s;
    // Compared with the new password even when that one was refused, so both fields can show a
    // message together.
    if (confirm.isEmpty())
        e.confirm = u"Re-enter your new password."_s;
    else if (confirm != next)
        e.confirm = u"Passwords do not match."_s;
    return e;
}

QString passwordFailureField(const QString &message)
{
    // The order matters: "Current password does not match" contains "match" too, and would land on
    // the confirm field if that were tested first.
    if (mentions(message, u"current password")) return u"current"_s;
    if (mentions(message, u"match")) return u"confirm"_s;
    if (mentions(message, u"password must")) return u"new"_s;
    return u"form"_s;
}

QString profileFailureField(const QString &message)
{
    if (mentions(message, u"username")) return u"username"_s;
    // Country messages go to the phone field, where checkProfile() also reports a missing country.
    if (mentions(message, u"phone") || mentions(message, u"country")) return u"phone"_s;
    return u"form"_s;
}

QString deletionFailureField(const QString &message)
{
    // A message that names both password and email goes to the password field, because that is
    // tested first.
    if (mentions(message, u"password")) return u"password"_s;
    if (mentions(message, u"email")) return u"email"_s;
    return u"form"_s;
}

ProfileErrors checkProfile(const ProfileForm &form)
{
    ProfileErrors e;
    if (form.firstName.trimmed().isEmpty()) e.firstName = u"First name is required"_s;
    if (form.lastName.trimmed().isEmpty()) e.lastName = u"Last name is required"_s;
    if (form.username.trimmed().isEmpty()) e.username = u"Username is required"_s;
    // Only the copy is trimmed; the form itself is left unchanged.
    const QString email = form.email.trimmed();
    if (email.isEmpty())
        e.email = u"Email is required."_s;
    else if (!isValidEmail(email))
        e.email = u"Please enter a valid email address."_s;
    // One phone problem is reported at a time, so a missing country hides a wrong length. With
    // countryDigits at 10, nine characters are refused; at 0 the length is not tested.
    const QString phone = form.phone.trimmed();
    if (phone.isEmpty())
        e.phone = u"Phone number is required."_s;
    else if (form.countryId.isEmpty())
        e.phone = u"Please select a country."_s;
    else if (form.countryDigits > 0 && phone.size() != form.countryDigits)
        e.phone = u"Phone number must be %1 digits."_s.arg(form.countryDigits);
    return e;
}

QString withoutDialCode(const QString &number, const QString &dialCode)
{
    if (dialCode.isEmpty()) return number;
    // "+4412345" with the code "+44" gives "12345". The prefix must match exactly, so "4412345"
    // comes back whole.
    if (number.startsWith(dialCode)) return number.mid(dialCode.size());
    return number;
}

QString avatarFileProblem(const QString &fileName, const QString &mimeType, qint64 size)
{
    if (!mimeType.startsWith(u"image/")) return u"Please choose an image file."_s;
    static const QRegularExpression ext(u"\\.(jpe?g|png)$"_s, QRegularExpression::CaseInsensitiveOption);
    // Either sign is enough once the type starts with "image/": "photo.JPG" passes by its name,
    // and a file without an extension passes as image/png.
    const bool knownType = mimeType == u"image/jpeg" || mimeType == u"image/png";
    if (!ext.match(fileName).hasMatch() && !knownType)
        return u"Only JPG and PNG images are supported."_s;
    // A file of exactly MaxAvatarInputBytes is still accepted.
    if (size > MaxAvatarInputBytes) return u"Image must be 25MB or smaller."_s;
    return {};
}

bool emailMatches(const QString &typed, const QString &accountEmail)
{
    const QString a = accountEmail.trimmed();
    // Without the empty test, an account that has no email would match an empty input. Outer
    // blanks and letter case are ignored.
    return !a.isEmpty() && typed.trimmed().compare(a, Qt::CaseInsensitive) == 0;
}

QString soleOwnerLead(int organisationCount)
{
    // A count of 2 gives "these organizations"; 1, and also 0, gives the singular.
    return u"You are the only owner of "_s
        + (organisationCount > 1 ? u"these organizations"_s : u"an organization"_s);
}

} // namespace ProfileRules
