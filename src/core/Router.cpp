// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Router.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
// Agents keep the program open all day; the history need not grow forever.
constexpr qsizetype MaxHistory = 200;

struct Location {
    QString path;
    QUrlQuery query;
};

// Example: "acme/tickets/?a=1#top" loses "#top", is split at the question mark and ends as path
// "/acme/tickets" with query "a=1".
Location parse(const QString &input)
{
    QString text = input.trimmed();
    if (text.contains(u"://"_s)) {
        // Only the route part of a full URL counts; scheme and host are not ours to follow.
        const QUrl url(text);
        text = url.path() + (url.hasQuery() ? u'?' + url.query() : QString());
    }
    // The fragment goes before the split, because in "/a#b?c" the question mark belongs to the
    // fragment and must not start a query.
    if (const auto hash = text.indexOf(u'#'); hash >= 0) text.truncate(hash);
    Location loc;
    const auto mark = text.indexOf(u'?');
    loc.path = mark >= 0 ? text.left(mark) : text;
    if (mark >= 0) loc.query = QUrlQuery(text.mid(mark + 1));
    if (!loc.path.startsWith(u'/')) loc.path.prepend(u'/');
    // The size check keeps the root path "/" from being chopped to nothing.
    while (loc.path.size() > 1 && loc.path.endsWith(u'/'))
        loc.path.chop(1);
    return loc;
}
} // namespace

Router::Router(QObject *parent)
    : QObject(parent)
{ }

QVariantMap Router::queryMap() const
{
    QVariantMap map;
    // The map holds one value per key; for "a=1&a=2" the later insert wins and gives "2".
    for (const auto &[key, value] : m_query.queryItems(QUrl::FullyDecoded))
        map.insert(key, value);
    return map;
}

QString Router::location() const
{
    const QString q = m_query.toString(QUrl::FullyEncoded);
    return q.isEmpty() ? m_path : m_path + u'?' + q;
}

QString Router::nicknameOf(const QString &path)
{
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.first();
}

QString Router::currentNickname() const
{
    return nicknameOf(m_path);
}

void Router::navigate(const QString &target)
{
    const QString before = location();
    const Location loc = parse(target);
    m_path = loc.path;
    m_query = loc.query;
    // Normalised locations are compared, so going to "/acme/" while at "/acme" adds no history
    // entry.
    if (location() != before) {
        // The history grows before changed() goes out, because canGoBack is notified by that
        // signal.
        m_history.append(before);
        if (m_history.size() > MaxHistory) m_history.removeFirst();
        Q_EMIT changed();
    }
    // Sent even when nothing changed, so a request for the current location still reaches
    // listeners.
    Q_EMIT navigated(location());
}

void Router::replace(const QString &target)
{
    setLocation(target);
}

void Router::back()
{
    if (m_history.isEmpty()) return;
    setLocation(m_history.takeLast());
}

void Router::setLocation(const QString &target)
{
    const QString before = location();
    const Location loc = parse(target);
    m_path = loc.path;
    m_query = loc.query;
    if (location() != before) Q_EMIT changed();
    Q_EMIT navigated(location());
}
