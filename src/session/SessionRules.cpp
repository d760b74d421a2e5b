// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SessionRules.h"

#include <QJsonObject>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace SessionRules {

// Stateless helpers that turn server answers, paths and names into what the session pages need.
// They keep nothing between calls and answer unusable input with a fallback value rather than an
// error. pageTitle() builds on screenName(), which reads the first path segment for the pages
// outside an organisation and the second for those inside one.
QJsonArray organisationList(const QJsonValue &body, bool objectAsOne)
{
    if (body.isArray()) return body.toArray();
    // toObject() on a non-object gives an empty object, so a null or text body ends as an empty
    // list.
    const QJsonValue data = body.toObject().value(u"data");
    if (data.isArray()) return data.toArray();
    if (objectAsOne && data.isObject()) return QJsonArray { data };
    return {};
}

bool isLocalPath(const QString &next)
{
    // "//host/x" also starts with a slash, but as a URL reference it names another host.
    return next.startsWith(u'/') && !next.startsWith(u"//");
}

QString dashboardPath(const QString &nickname)
{
    return u"/"_s + nickname + u"/dashboard"_s;
}

QString screenName(const QString &path)
{
    // Empty parts are dropped, so "/acme//tickets/" reads as "acme" and "tickets".
    const QStringList s = path.split(u'/', Qt::SkipEmptyParts);
    if (s.isEmpty()) return {};
    const QString first = s.at(0);
    if (first == u"login") return u"Login"_s;
    if (first == u"signup") return u"Sign Up"_s;
    if (first == u"otp") return u"OTP"_s;
    // Must precede the rules on the second segment; "create" would otherwise reach the generic
    // ending and become "Create".
    if (s.size() == 2 && first == u"organization" && s.at(1) == u"create")
        return u"Create Organization"_s;
    const QString second = s.value(1);
    const QString third = s.value(2);
    const bool deep = s.size() >= 3;
    if (second == u"dashboard") return u"Dashboard"_s;
    if (second == u"tickets") return deep ? u"Ticket"_s : u"Tickets"_s;
    if (second == u"contacts") {
        // Tested before depth, since "/acme/contacts/new" also has three segments and would be
        // titled "Contact".
        if (third == u"new") return u"Create Contact"_s;
        return deep ? u"Contact"_s : u"Contacts"_s;
    }
    if (second == u"organizations") {
        if (third == u"new") return u"Create Organization"_s;
        return deep ? u"Organization"_s : u"Organizations"_s;
    }
    if (second == u"roles") return deep ? u"Role"_s : u"Roles"_s;
    if (second == u"ticket-status") return u"Ticket Status"_s;
    if (second == u"sla-policies") return deep ? u"SLA Policy"_s : u"SLA Policies"_s;
    if (second == u"settings") {
        const QString fourth = s.value(3);
        // "/acme/settings/ticket/custom-fields" has "ticket" as third and "custom-fields" as
        // fourth segment; an unlisted third segment falls through to the checks below.
        if (fourth == u"custom-fields") {
            if (third == u"ticket") return u"Ticket Custom Fields"_s;
            if (third == u"contact") return u"Contact Custom Fields"_s;
            if (third == u"organization") return u"Organization Custom Fields"_s;
        }
        if (third == u"ticket" && fourth == u"badges") return u"Ticket Badges"_s;
        if (third == u"attribute") return u"Attributes"_s;
        return u"Settings"_s;
    }
    // Anything else: the last segment in words, each capitalised.
    QString last = s.last();
    last.replace(u'-', u' ').replace(u'_', u' ');
    QStringList words = last.split(u' ', Qt::SkipEmptyParts);
    // Splitting without empty parts guarantees a first character in each word; "email-log" becomes
    // "Email Log".
    for (QString &w : words)
        w[0] = w.at(0).toUpper();
    return words.join(u' ');
}

QString pageTitle(const QString &path)
{
    const QString name = screenName(path);
    return name.isEmpty() ? u"Ombrel Desk"_s : name + u" | Ombrel Desk"_s;
}

QString initials(const QString &name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString out;
    // "Ada Mary Stone" gives "AM": the first two words count, not the first and last.
    for (qsizetype i = 0; i < qMin<qsizetype>(2, words.size()); ++i)
        out += words.at(i).at(0).toUpper();
    return out.isEmpty() ? u"?"_s : out;
}

} // namespace SessionRules
