// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/Request.h"
#include "tickets/records/TicketRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The inbox's rules that do not need a screen: its filters, the advanced
// filter and the query it sends, the address it keeps, and how a row reads.

/// The inbox filters, in the order they are offered.
enum class InboxFilter {
    MyTickets,
    ParticipantTickets,
    New,
    Open,
    Unread,
    Recently,
    Pending,
    High,
    Urgent,
    Resolved,
    Closed,
    WaitingCustomer,
    AllActive,
    AllTickets,
};

namespace Inbox {

struct FilterInfo {
    InboxFilter filter;
    QStringView key; // "MyTickets", as the address writes it
    QStringView label;
    QStringView filterType; // sent as filter_type
    QStringView emptyText;
    QStringView countKey; // the counter's name in TicketCounts::value
};

/// Every filter, in the order they are offered.
const QList<FilterInfo> &filters();
const FilterInfo &info(InboxFilter filter);
/// The filter of an address key; nothing for anything else.
std::optional<InboxFilter> parseFilter(QStringView key);
/// The two organisation-wide filters, offered only with the insights permission.
bool isOrganisationWide(InboxFilter filter);

constexpr int PageSize = 10;

/// One custom-field row of the advanced filter.
struct FieldRow {
    QString fieldId;
    QString value;
    bool operator==(const FieldRow &) const = default;
};

/// The advanced filter of the "Filters" dialog plus what only the address sets.
class AdvancedFilter {
public:
    AdvancedFilter() = default;

    QStringList statusIds;
    QString slaPolicyId;
    QString assigneeId;
    QList<FieldRow> fieldRows { FieldRow() };
    bool mySlaBreaches = false;
    bool anyBreach = false; // address only
    QString systemStatus; // address only
    QString slaNearing; // address only
    int slaNearingMinutes = 60;

    bool operator==(const AdvancedFilter &) const = default;
};

/// A field's type decides how its value is compared: "eq" for select, radio,
/// checkbox, number, date and datetime, "ilike" for the rest.
QString fieldOperator(const QString &fieldType);

/// The query the advanced filter adds to a list request, in the order the
/// service reads it, each only when set. \a fieldTypes maps a custom
/// field's id to its type.
QueryItems advancedQuery(const AdvancedFilter &filter, const QHash<QString, QString> &fieldTypes);

/// The key of a cached page: filter key, page and the advanced query's JSON.
QString cacheKey(InboxFilter filter, int page, const QueryItems &advanced);

/// What the inbox reads from its address.
class AddressState {
public:
    AddressState() = default;
    InboxFilter filter = InboxFilter::MyTickets;
    int page = 1;
    AdvancedFilter advanced;
    bool operator==(const AddressState &) const = default;
};

/// Reads `filter`, `page`, `ticket_status_ids` (or `ticket_status_id`),
/// `sla_breached`, `system_status`, `assigned_agent_id`, `sla_nearing` and
/// `sla_nearing_minutes`; anything unreadable keeps its default. The advanced
/// filter's dialog-only fields start from \a current.
AddressState readAddress(const QVariantMap &query, const AdvancedFilter &current = {});
/// The query the inbox writes: filter, page and the chosen statuses.
QueryItems addressQuery(InboxFilter filter, int page, const QStringList &statusIds);

/// The card's status text: "In Progress" for an assigned ticket whose status
/// is "open", unless the user is looking at open tickets on purpose.
QString statusText(const TicketRowView &row, bool showingOpen);
/// The SLA chip of a desktop card; empty when there is none.
QString slaChip(const TicketRowView &row);
/// "Just now", "5 minutes ago", "1 day ago" ...
QString relativeTime(qint64 elapsedSeconds);
/// The time a desktop card is dated by: last message, update, activity, creation.
QString cardTime(const TicketRowView &row);
/// The time the poll compares: last message, update, activity, creation.
QString firstRowTime(const QList<TicketRowView> &rows);

/// The three arrangements of the inbox, by window width.
enum class Layout { Phone, Tablet, Desktop };
inline constexpr int TabletMinWidth = 768;
inline constexpr int DesktopMinWidth = 1400;
Layout layoutForWidth(int width);
QString layoutName(Layout layout);
Layout layoutFromName(const QString &name);

/// Tablet and phone cards: the status name, else "—".
QString compactStatusText(const TicketRowView &row);
/// The SLA chip of a tablet or phone card; empty when there is none.
QString compactSlaChip(const TicketRowView &row);
/// Tablet: "45s", "3m", "2h", "5d", "3w", "2mo", "1y".
QString shortRelativeTime(qint64 elapsedSeconds);
/// Phone: "45 seconds ago", "1 minute ago", ... "2 years ago".
QString wordRelativeTime(qint64 elapsedSeconds);
/// The time tablet and phone cards are dated by: activity, last message, update, creation.
QString compactCardTime(const TicketRowView &row);

/// The live-event merge for page 1: moves the row of \a ticketId to the top
/// with the event's time, preview and unread count. False when the row is
/// not there.
bool mergeMessageEvent(QList<TicketRowView> &rows, const QJsonObject &data, qint64 nowMs);

} // namespace Inbox
