// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/inbox/InboxRules.h"
#include "tickets/records/TicketRecords.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

class Clock;

/// One page of inbox rows, for the card list.
class InboxRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the inbox")
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NumberRole,
        TitleRole,
        StatusRole,
        PreviewRole,
        AssigneeRole,
        CustomerRole,
        ContactRole,
        PriorityRole, // 0..3, -1 unknown
        PriorityLabelRole,
        SlaRole, // the chip's text, empty for none
        SlaBreachedRole,
        FieldsRole, // list of { label, value, color }
        TimeRole, // "5 minutes ago"
        UnreadRole,
    };

    explicit InboxRowModel(Clock &clock, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TicketRowView> &rows() const { return m_rows; }
    void reset(QList<TicketRowView> rows);
    /// Whether the user is looking at open tickets on purpose (no "In Progress").
    void setShowingOpen(bool showingOpen);
    /// Status, SLA chip and time are worded per layout.
    void setLayout(Inbox::Layout layout);
    void setUnread(const QString &ticketId, int count);
    /// Times are relative: call now and then so that "Just now" ages.
    void refreshTimes();

private:
    Clock &m_clock;
    QList<TicketRowView> m_rows;
    bool m_showingOpen = false;
    Inbox::Layout m_layout = Inbox::Layout::Desktop;
};
