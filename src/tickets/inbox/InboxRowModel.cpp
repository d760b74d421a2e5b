// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/inbox/InboxRowModel.h"

#include "core/Clock.h"
#include "tickets/inbox/InboxRules.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

// Presents a list of ticket rows to QML, wording status, SLA chip and time by the current layout
// at the moment a view asks. The rows are replaced as a whole by reset, while the other setters
// change one piece of state and announce only the roles that depend on it. Relative times come
// from the clock passed in, which must outlive the model.
InboxRowModel::InboxRowModel(Clock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
{ }

int InboxRowModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InboxRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const TicketRowView &t = m_rows.at(index.row());
    switch (role) {
    case IdRole: return t.id;
    case NumberRole: return t.ticketNumber;
    case TitleRole: return t.displayTitle();
    case StatusRole:
        return m_layout == Inbox::Layout::Desktop ? Inbox::statusText(t, m_showingOpen) : Inbox::compactStatusText(t);
    case PreviewRole: return t.lastMessagePreview;
    case AssigneeRole: return t.assignedAgentName;
    case CustomerRole: return t.customerLabel();
    case ContactRole: return t.contactName;
    case PriorityRole: return t.priority;
    case PriorityLabelRole: return TicketPriority::cardLabel(t.priority);
    case SlaRole: return m_layout == Inbox::Layout::Desktop ? Inbox::slaChip(t) : Inbox::compactSlaChip(t);
    case SlaBreachedRole: return t.slaResolution.state == SlaClockState::State::Breached;
    case FieldsRole: {
        QVariantList chips;
        for (const TicketFieldValue &f : t.fieldChips()) {
            chips.append(QVariantMap { { u"label"_s, f.fieldLabel }, { u"value"_s, f.displayValue },
                { u"color"_s, f.displayColor } });
        }
        return chips;
    }
    case TimeRole: {
        const bool desktop = m_layout == Inbox::Layout::Desktop;
        const QDateTime when
            = QDateTime::fromString(desktop ? Inbox::cardTime(t) : Inbox::compactCardTime(t), Qt::ISODateWithMs);
        // A missing or unreadable timestamp shows as no time at all.
        if (!when.isValid()) return QString();
        // A timestamp ahead of the local clock counts as zero seconds, which reads "Just now" on
        // desktop, "1s" on tablet and "1 second ago" on phone.
        const qint64 seconds = qMax<qint64>(0, (m_clock.nowMs() - when.toMSecsSinceEpoch()) / 1000);
        switch (m_layout) {
        case Inbox::Layout::Phone: return Inbox::wordRelativeTime(seconds);
        case Inbox::Layout::Tablet: return Inbox::shortRelativeTime(seconds);
        case Inbox::Layout::Desktop: break;
        }
        return Inbox::relativeTime(seconds);
    }
    case UnreadRole: return t.unreadCount;
    }
    return {};
}

QHash<int, QByteArray> InboxRowModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a C++ error.
    return { { IdRole, "ticketId" }, { NumberRole, "number" }, { TitleRole, "title" },
        { StatusRole, "status" }, { PreviewRole, "preview" }, { AssigneeRole, "assignee" },
        { CustomerRole, "customer" }, { ContactRole, "contact" }, { PriorityRole, "priority" },
        { PriorityLabelRole, "priorityLabel" }, { SlaRole, "sla" },
        { SlaBreachedRole, "slaBreached" }, { FieldsRole, "fields" }, { TimeRole, "time" },
        { UnreadRole, "unread" } };
}

void InboxRowModel::reset(QList<TicketRowView> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void InboxRowModel::setShowingOpen(bool showingOpen)
{
    if (m_showingOpen == showingOpen) return;
    m_showingOpen = showingOpen;
    // With no rows the last index would be -1, hence the check.
    if (!m_rows.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { StatusRole });
}

void InboxRowModel::setLayout(Inbox::Layout layout)
{
    if (m_layout == layout) return;
    m_layout = layout;
    // These are the roles whose case in data() reads m_layout. A further role worded per layout
    // has to be added here, or views keep its old text.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { StatusRole, SlaRole, TimeRole });
}

void InboxRowModel::setUnread(const QString &ticketId, int count)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // Rows already at this count are skipped, so views aren't told of a change that didn't
        // happen.
        if (m_rows[i].id != ticketId || m_rows[i].unreadCount == count) continue;
        m_rows[i].unreadCount = count;
        Q_EMIT dataChanged(index(i), index(i), { UnreadRole });
    }
}

void InboxRowModel::refreshTimes()
{
    // The stored rows don't change; the signal alone makes views ask for TimeRole again, and
    // data() computes it from the current clock.
    if (!m_rows.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { TimeRole });
}
