// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analytics/records/DashboardSummary.h"

#include <QList>
#include <QString>

#include <optional>

/// The dashboard's texts, figures and links, apart from any screen so that
/// each rule can be checked on its own. Whole figures round half up; shares
/// are taken from the unrounded values.
namespace DashboardRules {

constexpr int PageSize = 8;

/// round(x), halves upwards (2.5 -> 3, -2.5 -> -2).
qint64 roundHalfUp(double x);

/// "Good morning" before 12, "Good afternoon" before 17, else "Good evening".
QString greeting(int hour);
/// The first non-empty of the token's `name`, `username`, `email`; empty when the token does
/// not decode.
QString greetingName(const QString &accessToken);
/// The full layout's "Good morning, Dana Demo" (no comma without a name).
QString fullGreeting(int hour, const QString &name);
/// The compact layout's "Good morning, Dana" ("there" without a name).
QString compactGreeting(int hour, const QString &name);

/// "2d over", "1h over", "59m over" from minutes past the target. The minutes are rounded
/// before the unit is chosen, so 59.6 reads "1h over", never "60m over".
QString overrunText(double minutes);
/// "2 days" from 48 hours on (after rounding to whole hours: 47.6 is "2 days"), else "47h".
QString ageText(double hours);
/// "—" for none or not above 0; "1h", "1h 5m" from 60 minutes on (after rounding to whole
/// minutes), else "59m".
QString minutesText(std::optional<double> minutes);

/// One status of the recent tickets.
struct StatusGroup {
    StatusGroup() = default;
    QString name;
    int count = 0;
    double share = 0; // of all recent tickets, 0 to 1
    int percent = 0;
    QString color;
};
/// The recent tickets grouped by trimmed status name ("Unknown" when blank), in the order of
/// first appearance, coloured in turn from the six chart colours.
QList<StatusGroup> statusBreakdown(const QList<RecentTicket> &tickets);
/// The chart colours, in the order they are used.
QStringList chartColors();

/// One slice of the ring, in degrees clockwise from the top.
struct RingSlice {
    RingSlice() = default;
    double startAngle = -90; // degrees, 0 = three o'clock
    double sweep = 0;
    bool largeArc = false; // more than half the ring
    bool fullCircle = false;
    QString color;
    QString tooltip; // "Open: 40%"
};
QList<RingSlice> ringSlices(const QList<StatusGroup> &groups);

/// The full layout's bar height in pixels: max(4, round(count / max * 120)), the largest
/// count taken as at least 1.
int barHeight(int count, int largest);
/// The compact layout's bar height in per cent of the chart: max(6, count / max * 100).
double compactBarPercent(int count, int largest);
int largestCount(const QList<MonthlyCount> &months);

/// max(1, ceil(matches / 8)).
int pageCount(int matches);
/// A button of the pager: a page number, or an ellipsis (page 0).
struct PageButton {
    PageButton() = default;
    int page = 0;
    bool current = false;
    QString label() const { return page > 0 ? QString::number(page) : QStringLiteral("…"); }
};
/// Page 1, the last page and every page within one of \a current; a page exactly two away is
/// an ellipsis; the others are left out.
QList<PageButton> pageButtons(int current, int pages);
/// "9–16 of 20".
QString rangeText(int page, int matches);
/// "1 ticket found", "20 tickets found".
QString countText(int matches);

/// The list's filter: blank search, or the lower-cased title or number contains it; status
/// `all` or the lower-cased status name contains it; priority `all` or equal to it.
bool matches(const RecentTicket &ticket, const QString &search, const QString &status,
    const QString &priority);

/// Badge colours as palette names: status by its lower-cased name ("closed" slate, "resolved"
/// emerald, "progress" blue, else violet); priority "urgent" red, "high" orange, "medium"
/// amber, else emerald.
QString statusBadgeColor(const QString &statusName);
QString priorityBadgeColor(const QString &priority);
/// The hex colour of a palette name.
QString paletteColor(const QString &name);

/// "Dec 31, 2026", "—" when invalid.
QString shortDate(const QDateTime &t);

// --- links -----------------------------------------------------------------

/// /{nick}/tickets?filter=<key>&<extra...>
QString inboxLink(const QString &nickname, const QString &filter, const QString &extra = {});
QString ticketLink(const QString &nickname, const QString &ticketId);

struct DecisionLinks {
    DecisionLinks() = default;
    QString base;
    QString breached;
    QString nearing;
};
/// Base: AllActive in organisation scope, else Pending; breached adds `sla_breached=all` in
/// organisation scope, else `sla_breached=any`; nearing adds `sla_nearing=any`.
DecisionLinks decisionLinks(const QString &nickname, bool organisationScope);
/// `unassigned` -> New with `sla_breached=all`; organisation scope -> the breached link;
/// otherwise the reason's own filter with `sla_breached=any`.
QString reasonLink(const QString &nickname, const DecisionReason &reason, bool organisationScope);
/// "Priya Patel 2 breached · 5 active" ("Unnamed agent" without a name; no breached part at 0).
QString agentLine(const DecisionAgent &agent);

/// The compact layout's status rows from the counts: percent of open + pending + closed.
struct CompactStatusRow {
    CompactStatusRow() = default;
    QString label;
    int value = 0;
    int percent = 0;
};
QList<CompactStatusRow> compactStatusRows(const DashboardSummary::Stats &stats);

} // namespace DashboardRules
