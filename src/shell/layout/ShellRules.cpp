// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ShellRules.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ShellRules {

// Derives the shell's navigation from the current path: which items are lit, which bars and
// buttons show, the breadcrumbs and the target of the create button. The functions keep no state
// beyond constant tables. Most go through segments(), where index 0 is the nickname, index 1 the
// section and the rest the page below it.
bool isNarrow(qreal width)
{
    return width < NarrowBelow;
}

QStringList segments(const QString &path)
{
    // Empty parts are skipped, so "/acme//tickets/" gives "acme" and "tickets".
    return path.split(u'/', Qt::SkipEmptyParts);
}

QString section(const QString &path)
{
    const QStringList s = segments(path);
    // A path with only the nickname, or an empty one, counts as the dashboard.
    return s.size() > 1 ? s.at(1) : u"dashboard"_s;
}

// The keys must match what highlightedRailKey() returns, or the item is never lit. "workspace" is
// such a key and not a path section: its link goes to the account page.
QList<NavItem> railItems(const QString &nickname)
{
    const QString base = u'/' + nickname;
    return {
        { u"dashboard"_s, u"Dashboard"_s, base + u"/dashboard"_s },
        { u"tickets"_s, u"Tickets"_s, base + u"/tickets"_s },
        { u"contacts"_s, u"Contacts"_s, base + u"/contacts"_s },
        { u"organizations"_s, u"Orgs"_s, base + u"/organizations"_s },
        { u"reports"_s, u"Reports"_s, base + u"/reports/ticket"_s },
        { u"workspace"_s, u"Settings"_s, base + u"/account"_s },
    };
}

QString highlightedRailKey(const QString &path)
{
    static const QStringList direct { u"dashboard"_s, u"tickets"_s, u"contacts"_s,
        u"organizations"_s, u"reports"_s };
    static const QStringList workspace { u"account"_s, u"agents"_s, u"roles"_s,
        u"ticket-status"_s, u"sla-policies"_s, u"insights"_s, u"settings"_s,
        u"knowledge-base"_s, u"storage"_s, u"tickets-v2"_s };
    // "/acme/contacts/view" lights "contacts", while "/acme/roles" is in the second list and
    // lights "workspace". An unknown section gives an empty key, which lights nothing.
    const QString s = section(path);
    if (direct.contains(s))
        return s;
    if (workspace.contains(s))
        return u"workspace"_s;
    return {};
}

QList<NavItem> bottomBarItems(const QString &nickname)
{
    const QString base = u'/' + nickname;
    return {
        { u"dashboard"_s, u"Dashboard"_s, base + u"/dashboard"_s },
        { u"tickets"_s, u"Tickets"_s, base + u"/tickets"_s },
        { u"contacts"_s, u"Contacts"_s, base + u"/contacts"_s },
        { u"organizations"_s, u"Orgs"_s, base + u"/organizations"_s },
        { u"account"_s, u"You"_s, base + u"/account"_s },
    };
}

bool bottomBarItemLit(const QString &path, const QString &key)
{
    // Looks at the whole path, not only at the section.
    return segments(path).contains(key);
}

bool showBottomBar(const QString &path)
{
    const QStringList s = segments(path);
    // "/acme/tickets/42" hides the bar; "/acme/tickets" and "/acme/tickets/create" keep it. The
    // size test comes first because it guards the two at() calls.
    const bool conversation = s.size() >= 3 && s.at(1) == u"tickets" && s.at(2) != u"create";
    return !conversation;
}

bool showBack(const QString &path)
{
    static const QStringList topLevel { u"dashboard"_s, u"tickets"_s, u"contacts"_s,
        u"organizations"_s, u"account"_s };
    const QStringList s = segments(path);
    // Only a path of exactly two segments can be top level. "/acme/tickets" shows no back button,
    // but "/acme/tickets/42" and "/acme/agents" do.
    return !(s.size() == 2 && topLevel.contains(s.at(1)));
}

bool isUuid(const QString &segment)
{
    // Anchored at both ends, so a segment that merely contains a UUID does not match.
    static const QRegularExpression uuid(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s,
        QRegularExpression::CaseInsensitiveOption);
    return uuid.match(segment).hasMatch();
}

QString crumbLabel(const QString &segment, const QUrlQuery &query)
{
    static const QHash<QString, QString> labels {
        { u"dashboard"_s, u"Dashboard"_s },
        { u"tickets"_s, u"Tickets"_s },
        { u"organizations"_s, u"Organizations"_s },
        { u"contacts"_s, u"Contacts"_s },
        { u"agents"_s, u"Agents"_s },
        { u"roles"_s, u"Roles"_s },
        { u"sla-policies"_s, u"SLA Policies"_s },
        { u"ticket-status"_s, u"Ticket Status"_s },
        { u"create"_s, u"New"_s },
        { u"edit"_s, u"Edit"_s },
        { u"settings"_s, u"Settings"_s },
        { u"insights"_s, u"Insights"_s },
    };
    // Known segments are looked up before the query is used. In "/acme/tickets/42" with a number
    // and a title in the query, "tickets" keeps its own label and only "42" takes the number and
    // title.
    if (const auto it = labels.constFind(segment); it != labels.constEnd())
        return *it;
    if (query.hasQueryItem(u"number"_s) && query.hasQueryItem(u"title"_s))
        return query.queryItemValue(u"number"_s, QUrl::FullyDecoded) + u" · "_s
            + query.queryItemValue(u"title"_s, QUrl::FullyDecoded);
    // "knowledge-base" becomes "Knowledge Base". A double hyphen leaves an empty word, which must
    // be skipped because it has no first letter.
    QStringList words = QString(segment).replace(u'-', u' ').split(u' ');
    for (QString &w : words)
        if (!w.isEmpty())
            w[0] = w.at(0).toUpper();
    return words.join(u' ');
}

QList<Crumb> breadcrumbs(const QString &path, const QUrlQuery &query)
{
    const QStringList s = segments(path);
    QList<Crumb> crumbs;
    // The nickname starts each link but gets no crumb of its own.
    QString href = s.isEmpty() ? QString() : u'/' + s.first();
    for (qsizetype i = 1; i < s.size(); ++i) {
        href += u'/' + s.at(i);
        // Skipped only after the link has grown, so a later crumb such as "Edit" still has the id
        // in its address.
        if (isUuid(s.at(i)))
            continue;
        crumbs.append({ crumbLabel(s.at(i), query), href });
    }
    return crumbs;
}

QString createTarget(const QString &path)
{
    const QStringList s = segments(path);
    if (s.isEmpty())
        return {};
    const QString base = u'/' + s.first();
    // The first match wins, and at any depth: "/acme/tickets/42" leads to "/acme/tickets/create".
    // Other pages give an empty target.
    if (s.contains(u"tickets"_s))
        return base + u"/tickets/create"_s;
    if (s.contains(u"contacts"_s))
        return base + u"/contacts/new"_s;
    if (s.contains(u"organizations"_s))
        return base + u"/organizations/new"_s;
    return {};
}

bool showNarrowSearch(const QString &path)
{
    return section(path) != u"account";
}

QString badgeText(int count, int cap)
{
    if (count <= 0)
        return {};
    // With a cap of 9, a count of 9 gives "9" and 10 gives "9+".
    return count > cap ? QString::number(cap) + u'+' : QString::number(count);
}

} // namespace ShellRules
