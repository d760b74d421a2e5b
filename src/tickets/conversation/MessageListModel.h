// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QAbstractListModel>
#include <QSet>
#include <qqmlintegration.h>

/// The messages of one conversation, oldest first, for the list view.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the conversation")
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        HtmlRole, // rendered light markup, or the system line with its bold parts
        SystemRole,
        NoteRole,
        OwnRole,
        SenderRole,
        InitialRole,
        EditedRole,
        CreatedAtRole,
        TimeRole, // "31 Dec 2026, 10:04" in the user's locale
        DaySeparatorRole, // "Today", "Yesterday" or a date before the first message of a day, else
                          // empty
        AttachmentsRole, // list of { kind: "image"|"audio"|"video"|"file", url, name, mime }
        BlocksRole, // list of { kind: "paragraph"|"quote"|"code", html, text }
        ContentRole, // the raw text, for editing
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TicketMessage> &messages() const { return m_messages; }
    bool contains(const QString &id) const;
    void setCurrentUser(const QString &id) { m_currentUserId = id; }
    /// Relative file links are resolved against the organisation's service.
    void setServerUrl(const QString &url) { m_serverUrl = url; }
    QString currentUserId() const { return m_currentUserId; }

    void reset(QList<TicketMessage> messages);
    /// Adds \a message at the end unless one with its id is there already.
    bool append(const TicketMessage &message);
    /// Puts older messages in front, skipping those already shown.
    void prepend(const QList<TicketMessage> &older);
    /// Merges a newest page: messages not shown yet are added in time order.
    int merge(const QList<TicketMessage> &newest);
    void update(const QString &id, const QString &content);
    void remove(const QString &id);

private:
    QList<TicketMessage> m_messages;
    QSet<QString> m_ids; // the ids of m_messages, for the duplicate checks
    QString m_currentUserId;
    QString m_serverUrl;
};
