// SPDX-License-Identifier: GPL-3.0-or-later
#include "analytics/dashboard/DashboardRules.h"

#include "core/TokenClaims.h"
#include "service/Request.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace DashboardRules {

// Turns dashboard figures into the texts, colours, chart geometry and in-app links that a view can
// show directly. The functions keep no state between calls apart from one constant palette table,
// so a result depends on the arguments, plus the default locale and time zone for dates. Counts
// and durations pass through one shared rounding rule before a unit or percentage is chosen. The
// status breakdown feeds the ring, the largest count feeds the bar sizes, and the link builders
// for reports rest on a single inbox link function.
qint64 roundHalfUp(double x)
{
    // Converting NaN or an infinity to an integer is undefined behaviour in C++, so such input
    // becomes 0 here and callers need no check of their own.
    if (!std::isfinite(x)) return 0;
    // std::round would take halves away from zero and give -3 for -2.5; floor(-2.5 + 0.5) gives
    // -2.
    return qint64(std::floor(x + 0.5));
}

QString greeting(int hour)
{
    if (hour < 12) return u"Good morning"_s;
    if (hour < 17) return u"Good afternoon"_s;
    return u"Good evening"_s;
}

QString greetingName(const QString &accessToken)
{
    // The claims are tried in order, and one that is missing, not a string or only spaces falls
    // through to the next. A name of "  " with username "dana" gives "dana".
    const std::optional<QJsonObject> claims = TokenClaims::decode(accessToken);
    if (!claims) return {};
    for (const auto key : { u"name", u"username", u"email" }) {
        const QJsonValue v = claims->value(key);
        if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
    }
    return {};
}

QString fullGreeting(int hour, const QString &name)
{
    const QString n = name.trimmed();
    return n.isEmpty() ? greeting(hour) : greeting(hour) + u", "_s + n;
}

QString compactGreeting(int hour, const QString &name)
{
    // Takes the text up to the first space. SectionSkipEmpty keeps a run of spaces from counting
    // as an empty first word.
    const QString first = name.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
    return greeting(hour) + u", "_s + (first.isEmpty() ? u"there"_s : first);
}

QString overrunText(double minutes)
{
    // Rounded first, so that 59.6 minutes is an hour and 23.6 hours a day.
    const qint64 t = roundHalfUp(minutes);
    if (t < 60) return QString::number(t) + u"m over"_s;
    // The hours are rounded too, and a result of 24 moves on to days. 1409 minutes is 23.48 hours
    // and reads "23h over"; 1410 is 23.5, rounds to 24 and reads "1d over".
    const qint64 hours = roundHalfUp(double(t) / 60.0);
    if (t < 1440 && hours < 24) return QString::number(hours) + u"h over"_s;
    return QString::number(std::max<qint64>(1, roundHalfUp(double(t) / 1440.0))) + u"d over"_s;
}

QString ageText(double hours)
{
    // The limit is tested on rounded hours, but the days come from the unrounded value: 59 hours
    // is 2.46 and reads "2 days", 60 hours is 2.5 and reads "3 days".
    if (roundHalfUp(hours) >= 48)
        return QString::number(roundHalfUp(hours / 24.0)) + u" days"_s;
    return QString::number(roundHalfUp(hours)) + u"h"_s;
}

QString minutesText(std::optional<double> minutes)
{
    if (!minutes || !std::isfinite(*minutes) || *minutes <= 0) return u"—"_s;
    // Rounding comes before the split into hours and minutes, so 59.6 becomes 60 and reads "1h",
    // and 119.7 becomes 120 and reads "2h" rather than "1h 60m".
    const qint64 t = roundHalfUp(*minutes);
    if (t < 60) return QString::number(t) + u"m"_s;
    const qint64 h = t / 60, m = t % 60;
    return m == 0 ? QString::number(h) + u"h"_s
                  : QString::number(h) + u"h "_s + QString::number(m) + u"m"_s;
}

QStringList chartColors()
{
    return { paletteColor(u"indigo"_s), paletteColor(u"blue"_s), paletteColor(u"emerald"_s),
        paletteColor(u"slate"_s), paletteColor(u"amber"_s), paletteColor(u"pink"_s) };
}

QList<StatusGroup> statusBreakdown(const QList<RecentTicket> &tickets)
{
    QList<StatusGroup> groups;
    // Maps a status name to its position in groups. Positions stay valid when append reallocates
    // the list, which pointers to its elements would not. Names are compared with case, so "Open"
    // and "open" form two groups.
    QHash<QString, qsizetype> index;
    for (const RecentTicket &t : tickets) {
        QString name = t.statusName.trimmed();
        if (name.isEmpty()) name = u"Unknown"_s;
        auto it = index.find(name);
        if (it == index.end()) {
            // The size is read before the append, so it is the position the new group is about to
            // take.
            it = index.insert(name, groups.size());
            StatusGroup g;
            g.name = name;
            groups.append(g);
        }
        ++groups[*it].count;
    }
    const QStringList colors = chartColors();
    // With no tickets there are no groups, so the loop does not run and nothing is divided by
    // zero. Percentages are rounded one by one and need not add up to 100: three equal groups show
    // 33 each. A seventh group starts again at the first colour.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        StatusGroup &g = groups[i];
        g.share = double(g.count) / double(tickets.size());
        g.percent = int(roundHalfUp(g.share * 100.0));
        g.color = colors.at(i % colors.size());
    }
    return groups;
}

QList<RingSlice> ringSlices(const QList<StatusGroup> &groups)
{
    QList<RingSlice> slices;
    // Slices are laid end to end from the top. Shares of 2/3 and 1/3 sweep 240 and 120 degrees, so
    // the second starts at 150 and ends at 270, back at the top. Using the unrounded share rather
    // than percent is what closes the ring.
    double angle = -90;
    for (const StatusGroup &g : groups) {
        RingSlice s;
        s.startAngle = angle;
        s.sweep = g.share * 360.0;
        s.largeArc = g.share > 0.5;
        // A single group has a count equal to the ticket total, so its share is exactly 1.0. Its
        // start and end points coincide, which is why it is flagged apart from largeArc.
        s.fullCircle = g.share >= 1.0;
        s.color = g.color;
        s.tooltip = g.name + u": "_s + QString::number(g.percent) + u"%"_s;
        angle += s.sweep;
        slices.append(s);
    }
    return slices;
}

int largestCount(const QList<MonthlyCount> &months)
{
    // Starting at 1 gives an empty or all-zero list a usable divisor for the bar functions.
    int m = 1;
    for (const MonthlyCount &c : months)
        m = std::max(m, c.count);
    return m;
}

int barHeight(int count, int largest)
{
    const double m = std::max(1, largest);
    // The minimum of 4 keeps a month without tickets visible. A count of 5 against 20 gives 30.
    // The 120 limit holds only while count does not exceed largest.
    return int(std::max<qint64>(4, roundHalfUp(double(count) / m * 120.0)));
}

double compactBarPercent(int count, int largest)
{
    const double m = std::max(1, largest);
    // Unlike barHeight this stays unrounded: 1 of 20 is 5 per cent and is raised to 6.
    return std::max(6.0, double(count) / m * 100.0);
}

int pageCount(int matches)
{
    // Adding PageSize - 1 makes the integer division round up: 16 matches give 23 / 8 = 2 pages,
    // 17 give 24 / 8 = 3, and none still gives 1.
    return std::max(1, (matches + PageSize - 1) / PageSize);
}

QList<PageButton> pageButtons(int current, int pages)
{
    QList<PageButton> out;
    for (int p = 1; p <= pages; ++p) {
        const int distance = std::abs(p - current);
        PageButton b;
        // The first and last page are tested before the distance, so they stay numbers even when
        // two away. Page 5 of 10 yields 1, …, 4, 5, 6, …, 10, with pages 3 and 7 as the ellipses.
        if (p == 1 || p == pages || distance <= 1) {
            b.page = p;
            b.current = p == current;
        } else if (distance == 2) {
            b.page = 0;
        } else {
            continue;
        }
        out.append(b);
    }
    return out;
}

QString rangeText(int page, int matches)
{
    if (matches <= 0) return {};
    // Expects a page from 1 to pageCount(matches). Page 3 of 20 matches starts at 2 * 8 + 1 = 17
    // and is cut from 24 to 20.
    const int first = (page - 1) * PageSize + 1;
    const int last = std::min(matches, page * PageSize);
    return QString::number(first) + u"–"_s + QString::number(last) + u" of "_s
        + QString::number(matches);
}

QString countText(int matches)
{
    return QString::number(matches) + (matches == 1 ? u" ticket found"_s : u" tickets found"_s);
}

bool matches(const RecentTicket &ticket, const QString &search, const QString &status,
    const QString &priority)
{
    // Only the search text is lower-cased here; status and priority must arrive in lower case or
    // they match nothing. Spaces in the search are kept and looked for literally.
    const QString q = search.toLower();
    if (!q.isEmpty() && !ticket.title.toLower().contains(q)
        && !ticket.ticketNumber.toLower().contains(q))
        return false;
    if (status != u"all"_s && !ticket.statusName.toLower().contains(status)) return false;
    if (priority != u"all"_s && ticket.priority.toLower() != priority) return false;
    return true;
}

QString statusBadgeColor(const QString &statusName)
{
    const QString s = statusName.toLower();
    // The tests are substring searches, so their order decides: a name holding both "closed" and
    // "resolved" is slate.
    if (s.contains(u"closed"_s)) return u"slate"_s;
    if (s.contains(u"resolved"_s)) return u"emerald"_s;
    if (s.contains(u"progress"_s)) return u"blue"_s;
    return u"violet"_s;
}

QString priorityBadgeColor(const QString &priority)
{
    const QString p = priority.toLower();
    if (p == u"urgent"_s) return u"red"_s;
    if (p == u"high"_s) return u"orange"_s;
    if (p == u"medium"_s) return u"amber"_s;
    return u"emerald"_s;
}

QString paletteColor(const QString &name)
{
    // Built once, on the first call. A name not in the table gets the slate value.
    static const QHash<QString, QString> palette {
        { u"indigo"_s, u"#6366f1"_s },
        { u"blue"_s, u"#3b82f6"_s },
        { u"emerald"_s, u"#10b981"_s },
        { u"slate"_s, u"#64748b"_s },
        { u"amber"_s, u"#f59e0b"_s },
        { u"pink"_s, u"#ec4899"_s },
        { u"violet"_s, u"#8b5cf6"_s },
        { u"red"_s, u"#ef4444"_s },
        { u"orange"_s, u"#f97316"_s },
    };
    return palette.value(name, u"#64748b"_s);
}

QString shortDate(const QDateTime &t)
{
    if (!t.isValid()) return u"—"_s;
    // The change to local time comes before the date is taken, as the day can differ: 23:30 UTC on
    // Dec 31 is Jan 1 one hour further east.
    return QLocale().toString(t.toLocalTime().date(), u"MMM d, yyyy"_s);
}

QString inboxLink(const QString &nickname, const QString &filter, const QString &extra)
{
    QString link = u'/' + UrlTools::segment(nickname) + u"/tickets?filter="_s
        + QString::fromLatin1(UrlTools::encode(filter));
    // The extra part is appended unencoded, so the caller passes a finished key=value pair.
    if (!extra.isEmpty()) link += u'&' + extra;
    return link;
}

QString ticketLink(const QString &nickname, const QString &ticketId)
{
    return u'/' + UrlTools::segment(nickname) + u"/tickets/"_s + UrlTools::segment(ticketId);
}

DecisionLinks decisionLinks(const QString &nickname, bool organisationScope)
{
    DecisionLinks l;
    const QString filter = organisationScope ? u"AllActive"_s : u"Pending"_s;
    l.base = inboxLink(nickname, filter);
    l.breached = inboxLink(
        nickname, filter, organisationScope ? u"sla_breached=all"_s : u"sla_breached=any"_s);
    l.nearing = inboxLink(nickname, filter, u"sla_nearing=any"_s);
    return l;
}

QString reasonLink(const QString &nickname, const DecisionReason &reason, bool organisationScope)
{
    // Tested before the scope, so unassigned tickets get the same link in both scopes. The
    // reason's own filter is used only outside organisation scope.
    if (reason.key == u"unassigned"_s) return inboxLink(nickname, u"New"_s, u"sla_breached=all"_s);
    if (organisationScope) return decisionLinks(nickname, true).breached;
    return inboxLink(nickname, reason.filter, u"sla_breached=any"_s);
}

QString agentLine(const DecisionAgent &agent)
{
    const QString name
        = agent.agentName.trimmed().isEmpty() ? u"Unnamed agent"_s : agent.agentName.trimmed();
    QString line = name + u' ';
    if (agent.breached > 0) line += QString::number(agent.breached) + u" breached · "_s;
    return line + QString::number(agent.active) + u" active"_s;
}

QList<CompactStatusRow> compactStatusRows(const DashboardSummary::Stats &stats)
{
    // A double, so the divisions below are not integer ones, and at least 1, so three zero counts
    // give 0 per cent. Rows are rounded separately: counts 1, 1 and 6 give 13, 13 and 75, together
    // 101.
    const double sum = std::max(1, stats.open + stats.pending + stats.closed);
    QList<CompactStatusRow> rows;
    for (const auto &[label, value] : { std::pair { u"Open"_s, stats.open },
             std::pair { u"Pending"_s, stats.pending }, std::pair { u"Closed"_s, stats.closed } }) {
        CompactStatusRow r;
        r.label = label;
        r.value = value;
        r.percent = int(roundHalfUp(double(value) / sum * 100.0));
        rows.append(r);
    }
    return rows;
}

} // namespace DashboardRules
