// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/inbox/InboxRules.h"

#include <QDateTime>
#include <QTimeZone>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace Inbox {

// Holds the rules of a ticket inbox as free functions: the table of filters, the query parameters,
// the address state, the texts for status, SLA and time, and the merging of a message event into a
// list of rows. Nothing is kept between calls but constant tables; callers pass in rows, filters
// and the current time. readAddress takes in what addressQuery writes, and cacheKey works on query
// items such as advancedQuery builds. The compact functions are counterparts of the desktop ones,
// with other wording and another order of timestamps.
const QList<FilterInfo> &filters()
{
    static const QList<FilterInfo> table {
        { InboxFilter::MyTickets, u"MyTickets", u"My Tickets", u"my_tickets",
            u"No tickets assigned to you.", u"my_tickets" },
        { InboxFilter::ParticipantTickets, u"ParticipantTickets", u"Participant Tickets",
            u"participant_tickets", u"No tickets where you are a participant.",
            u"participant_tickets" },
        { InboxFilter::New, u"New", u"New", u"new", u"All tickets have been assigned.", u"new" },
        { InboxFilter::Open, u"Open", u"Open", u"open_status", u"No open tickets.", u"open" },
        { InboxFilter::Unread, u"Unread", u"Unread", u"unread", u"No unread tickets.", u"unread" },
        { InboxFilter::Recently, u"Recently", u"Recently", u"recently",
            u"No tickets yet. Create your first one!", u"recently" },
        { InboxFilter::Pending, u"Pending", u"Pending", u"pending", u"No pending tickets.",
            u"pending" },
        { InboxFilter::High, u"High", u"High", u"high", u"No high priority tickets.", u"high" },
        { InboxFilter::Urgent, u"Urgent", u"Urgent", u"urgent", u"No urgent tickets.", u"urgent" },
        { InboxFilter::Resolved, u"Resolved", u"Resolved", u"resolved", u"No resolved tickets.",
            u"resolved" },
        { InboxFilter::Closed, u"Closed", u"Closed", u"closed", u"No closed tickets.", u"closed" },
        { InboxFilter::WaitingCustomer, u"WaitingCustomer", u"Waiting Customer",
            u"waiting_customer", u"No tickets waiting for customer response.",
            u"waiting_customer" },
        { InboxFilter::AllActive, u"AllActive", u"Organization · Active", u"open",
            u"No active tickets in the organization.", u"all_active" },
        { InboxFilter::AllTickets, u"AllTickets", u"Organization · All", u"all",
            u"No tickets in the organization yet.", u"all_tickets" },
    };
    return table;
}

const FilterInfo &info(InboxFilter filter)
{
    // Looks up by position, not by the entry's own filter value, so the table must stay in the
    // order of the enum's values. An entry inserted in one place only would shift the later ones.
    return filters().at(int(filter));
}

std::optional<InboxFilter> parseFilter(QStringView key)
{
    for (const FilterInfo &f : filters()) {
        if (f.key == key) return f.filter;
    }
    return std::nullopt;
}

bool isOrganisationWide(InboxFilter filter)
{
    return filter == InboxFilter::AllActive || filter == InboxFilter::AllTickets;
}

QString fieldOperator(const QString &fieldType)
{
    static const QStringList exact { u"select"_s, u"radio"_s, u"checkbox"_s, u"number"_s,
        u"date"_s, u"datetime"_s };
    // These types are compared as a whole value, the rest by "ilike". A type that is unknown and
    // so empty also gets "ilike".
    return exact.contains(fieldType.trimmed().toLower()) ? u"eq"_s : u"ilike"_s;
}

QueryItems advancedQuery(const AdvancedFilter &f, const QHash<QString, QString> &fieldTypes)
{
    QueryItems q;
    auto add = [&q](const QString &name, const QString &value) {
        // Empty values are dropped here, so the calls below needn't check and the query holds only
        // criteria that are set.
        if (!value.isEmpty()) q.append({ name, value });
    };
    add(u"sla_policy_id"_s, f.slaPolicyId);
    add(u"sla_nearing"_s, f.slaNearing);
    // The minutes only qualify sla_nearing, so they are left out when that is empty.
    if (!f.slaNearing.isEmpty() && f.slaNearingMinutes > 0)
        add(u"sla_nearing_minutes"_s, QString::number(f.slaNearingMinutes));
    add(u"ticket_status_ids"_s, f.statusIds.join(u','));
    add(u"assigned_agent_id"_s, f.assigneeId);
    add(u"system_status"_s, f.systemStatus);
    QJsonArray fields;
    for (const FieldRow &row : f.fieldRows) {
        const QString value = row.value.trimmed();
        // Half-filled rows are skipped; the dialog's draft starts with an empty one.
        if (row.fieldId.isEmpty() || value.isEmpty()) continue;
        fields.append(QJsonObject { { u"field_definition_id"_s, row.fieldId },
            { u"value"_s, value }, { u"op"_s, fieldOperator(fieldTypes.value(row.fieldId)) } });
    }
    if (!fields.isEmpty())
        add(u"cf_filters"_s, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)));
    // The user's own breaches win over anyBreach. The else also keeps sla_breached from being
    // added twice when both flags are set.
    if (f.mySlaBreaches) {
        add(u"participant_only"_s, u"true"_s);
        add(u"sla_breached"_s, u"any"_s);
    } else if (f.anyBreach) {
        add(u"sla_breached"_s, u"any"_s);
    }
    return q;
}

QString cacheKey(InboxFilter filter, int page, const QueryItems &advanced)
{
    QJsonObject o;
    // QJsonObject keeps its keys sorted, so the same criteria give the same cache key whatever
    // order they were added in.
    for (const auto &[name, value] : advanced) o.insert(name, value.toString());
    return info(filter).key.toString() + u':' + QString::number(page) + u':'
        + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

namespace {
// Empty text, non-numbers, zero, negatives and numbers too big for int all give the fallback: for
// the page, "0" and "abc" both become 1.
int positive(const QVariant &value, int fallback)
{
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? n : fallback;
}
} // namespace

AddressState readAddress(const QVariantMap &query, const AdvancedFilter &current)
{
    AddressState s;
    // Starts from the current filter so that the policy and custom-field rows, which aren't read
    // from the address, are kept. The other criteria are overwritten below, and a parameter that
    // is absent clears its criterion.
    s.advanced = current;
    if (const auto f = parseFilter(query.value(u"filter"_s).toString())) s.filter = *f;
    s.page = positive(query.value(u"page"_s), 1);
    QString ids = query.value(u"ticket_status_ids"_s).toString();
    // The singular name is read only when the plural one is missing or empty.
    if (ids.isEmpty()) ids = query.value(u"ticket_status_id"_s).toString();
    s.advanced.statusIds.clear();
    for (const QString &id : ids.split(u',', Qt::SkipEmptyParts)) {
        // Skips parts that are only spaces: "3, ,5" gives "3" and "5".
        if (!id.trimmed().isEmpty()) s.advanced.statusIds.append(id.trimmed());
    }
    const QString breached = query.value(u"sla_breached"_s).toString().trimmed().toLower();
    // The address uses other words than advancedQuery: here "any" means the user's own breaches,
    // and "all" sets anyBreach, which advancedQuery then sends as "any".
    s.advanced.mySlaBreaches = breached == u"1" || breached == u"true" || breached == u"any";
    s.advanced.anyBreach = breached == u"all";
    s.advanced.systemStatus = query.value(u"system_status"_s).toString();
    s.advanced.assigneeId = query.value(u"assigned_agent_id"_s).toString();
    s.advanced.slaNearing = query.value(u"sla_nearing"_s).toString();
    s.advanced.slaNearingMinutes = positive(query.value(u"sla_nearing_minutes"_s), 60);
    return s;
}

QueryItems addressQuery(InboxFilter filter, int page, const QStringList &statusIds)
{
    QueryItems q { { u"filter"_s, info(filter).key.toString() }, { u"page"_s, page } };
    if (!statusIds.isEmpty()) q.append({ u"ticket_status_ids"_s, statusIds.join(u',') });
    return q;
}

QString statusText(const TicketRowView &row, bool showingOpen)
{
    const QString name = row.ticketStatusName.trimmed();
    // An open ticket that has an agent reads "In Progress", unless the user is viewing open
    // tickets, where that wording would seem to contradict the list.
    if (name.compare(u"open"_s, Qt::CaseInsensitive) == 0 && row.isAssigned() && !showingOpen)
        return u"In Progress"_s;
    return name.isEmpty() ? u"Open"_s : name;
}

QString slaChip(const TicketRowView &row)
{
    using State = SlaClockState::State;
    const SlaClockState &sla = row.slaResolution;
    if (row.slaPolicyName.isEmpty() || !row.showsSla() || sla.state == State::None
        || sla.state == State::Met)
        return {};
    QString text = u"SLA "_s + row.slaPolicyName + u" • "_s;
    if (sla.state == State::Breached) {
        const auto over = sla.minutesOver();
        // Without a minute count the chip still states the breach, just with no duration.
        return text + (over ? formatSlaDuration(*over) + u" over"_s : u"Breached"_s);
    }
    const auto left = sla.minutesLeft();
    return text + (left ? formatSlaDuration(*left) + u" left"_s : u"Running"_s);
}

QString relativeTime(qint64 seconds)
{
    struct Unit {
        qint64 seconds;
        QStringView word;
    };
    static constexpr Unit units[] = { { 31536000, u"year" }, { 2592000, u"month" },
        { 86400, u"day" }, { 3600, u"hour" }, { 60, u"minute" } };
    // Units run from largest to smallest and the first that fits at least once wins, so the order
    // matters. 7200 seconds gives 0 years, months and days, then "2 hours ago"; 59 seconds fits
    // none and reads "Just now".
    for (const Unit &u : units) {
        const qint64 n = seconds / u.seconds;
        if (n >= 1)
            return QString::number(n) + u' ' + u.word.toString() + (n > 1 ? u"s"_s : QString()) + u" ago"_s;
    }
    return u"Just now"_s;
}

QString cardTime(const TicketRowView &row)
{
    // The first timestamp present wins, with the last message ahead of other activity.
    // compactCardTime has a different order, so one row can show different times in different
    // layouts.
    for (const QString *t : { &row.lastMessageAt, &row.updatedAt, &row.activityAt, &row.createdAt }) {
        if (!t->isEmpty()) return *t;
    }
    return {};
}

Layout layoutForWidth(int width)
{
    // The bounds are inclusive: a width of exactly TabletMinWidth is already a tablet. The smaller
    // bound has to be tested first.
    if (width < TabletMinWidth) return Layout::Phone;
    if (width < DesktopMinWidth) return Layout::Tablet;
    return Layout::Desktop;
}

QString layoutName(Layout layout)
{
    switch (layout) {
    case Layout::Phone: return u"phone"_s;
    case Layout::Tablet: return u"tablet"_s;
    case Layout::Desktop: break;
    }
    return u"desktop"_s;
}

Layout layoutFromName(const QString &name)
{
    if (name == "phone"_L1) return Layout::Phone;
    if (name == "tablet"_L1) return Layout::Tablet;
    // An unknown or empty name falls back to desktop, as layoutName does for values it doesn't
    // list.
    return Layout::Desktop;
}

QString compactStatusText(const TicketRowView &row)
{
    return row.ticketStatusName.trimmed().isEmpty() ? u"—"_s : row.ticketStatusName;
}

QString compactSlaChip(const TicketRowView &row)
{
    using State = SlaClockState::State;
    const SlaClockState &sla = row.slaResolution;
    if (row.slaPolicyName.isEmpty() || !row.showsSla() || sla.state == State::None
        || sla.state == State::Met)
        return {};
    if (sla.state == State::Breached) {
        const auto over = sla.minutesOver();
        return over ? u"SLA "_s + formatSlaDuration(*over) + u" over"_s : u"SLA breached"_s;
    }
    const auto left = sla.minutesLeft();
    return left ? u"SLA "_s + formatSlaDuration(*left) + u" left"_s : u"SLA running"_s;
}

namespace {
struct Step {
    double limit; // 0: no limit
    QStringView suffix;
    QStringView word;
};
// Each limit is how many of the unit make one of the next, so dividing by it moves up a unit: 60
// seconds to a minute, 4.34 weeks to a month. The last entry's 0 ends the walk.
constexpr Step kSteps[] = { { 60, u"s", u"second" }, { 60, u"m", u"minute" }, { 24, u"h", u"hour" },
    { 7, u"d", u"day" }, { 4.34, u"w", u"week" }, { 12, u"mo", u"month" }, { 0, u"y", u"year" } };

// Walks the steps until the value fits under one; the step it stops at.
std::pair<qint64, const Step *> walk(qint64 seconds)
{
    // Kept as a double because 4.34 isn't whole and the fractions must carry through the
    // divisions; they are cut off only in the result.
    double value = double(qMax<qint64>(0, seconds));
    for (const Step &step : kSteps) {
        // 7200 seconds becomes 120 minutes, then 2 hours, which is under 24, so it stops at 2 and
        // "h". The minimum of 1 turns 0 seconds into "1s" instead of "0s".
        if (step.limit == 0 || value < step.limit) return { qMax<qint64>(1, qint64(value)), &step };
        value /= step.limit;
    }
    return { 1, &kSteps[std::size(kSteps) - 1] };
}
} // namespace

QString shortRelativeTime(qint64 seconds)
{
    const auto [n, step] = walk(seconds);
    return QString::number(n) + step->suffix.toString();
}

QString wordRelativeTime(qint64 seconds)
{
    const auto [n, step] = walk(seconds);
    return QString::number(n) + u' ' + step->word.toString() + (n > 1 ? u"s"_s : QString()) + u" ago"_s;
}

QString compactCardTime(const TicketRowView &row)
{
    for (const QString *t : { &row.activityAt, &row.lastMessageAt, &row.updatedAt, &row.createdAt }) {
        if (!t->isEmpty()) return *t;
    }
    return {};
}

QString firstRowTime(const QList<TicketRowView> &rows)
{
    return rows.isEmpty() ? QString() : cardTime(rows.first());
}

bool mergeMessageEvent(QList<TicketRowView> &rows, const QJsonObject &data, qint64 nowMs)
{
    // Going through QVariant accepts an id sent as a number as well as one sent as text;
    // QJsonValue::toString would give an empty string for a number.
    const QString id = data.value(u"ticket_id"_s).toVariant().toString();
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id) at = i;
    }
    // False tells the caller that the ticket isn't in this list and that the rows are untouched.
    if (id.isEmpty() || at < 0) return false;
    // The row is out of the list from here until the prepend at the end, which moves it to the
    // top. A return in between would lose it.
    TicketRowView row = rows.takeAt(at);
    QString when = data.value(u"last_message_at"_s).toString();
    // An event without a time counts as happening now, written in UTC in the same ISO form the row
    // model parses.
    if (when.isEmpty())
        when = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC).toString(Qt::ISODateWithMs);
    row.lastMessageAt = when;
    // Both are set so that cardTime and compactCardTime, which look at them in a different order,
    // show the same new time.
    row.activityAt = when;
    const QString preview = data.value(u"preview"_s).toString();
    const QString content = data.value(u"content"_s).toString();
    // The event's preview is preferred, then the first 80 characters of its content. With neither,
    // the old preview stays.
    if (!preview.isEmpty())
        row.lastMessagePreview = preview;
    else if (!content.isEmpty())
        row.lastMessagePreview = content.left(80);
    if (!data.value(u"is_own_message"_s).toBool()) {
        const QJsonValue count = data.value(u"unread_count"_s);
        // A count in the event replaces the row's own and is bounded before the cast, so it can't
        // overflow int: -3 becomes 0. Without one, the row's count goes up by one, say from 2 to
        // 3.
        row.unreadCount = count.isDouble() ? int(qBound(0.0, count.toDouble(), 1e9)) : row.unreadCount + 1;
    }
    rows.prepend(row);
    return true;
}

} // namespace Inbox
