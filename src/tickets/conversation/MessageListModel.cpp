// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/conversation/MessageListModel.h"

#include "tickets/conversation/ConversationRules.h"
#include "tickets/conversation/MessageMarkup.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// A time that cannot be parsed gives an invalid QDateTime, not an error. The day separator and
// merge() test for that.
QDateTime timeOf(const TicketMessage &m)
{
    return QDateTime::fromString(m.createdAt, Qt::ISODateWithMs);
}
} // namespace

int MessageListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a message, and messages have no child rows.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size()) return {};
    const TicketMessage &m = m_messages.at(index.row());
    switch (role) {
    case IdRole:
        return m.id;
    case HtmlRole:
        return m.isSystem() ? ConversationRules::systemLineHtml(m.content, m.senderName)
                            : MessageMarkup::toHtml(m.content);
    case SystemRole:
        return m.isSystem();
    case NoteRole:
        return m.isInternalNote();
    case OwnRole:
        // While the current user is unknown no message is own; without this test an empty sender
        // id would match the empty user id.
        return !m_currentUserId.isEmpty() && m.senderId == m_currentUserId;
    case SenderRole:
        return m.displaySenderName();
    case InitialRole:
        return m.senderName.isEmpty() ? u"U"_s : m.senderName.left(1).toUpper();
    case EditedRole:
        return m.isEdited;
    case CreatedAtRole:
        return timeOf(m);
    case TimeRole:
        return QLocale().toString(timeOf(m).toLocalTime(), u"d MMM yyyy, HH:mm"_s);
    case DaySeparatorRole: {
        const QDateTime at = timeOf(m);
        // The separator depends on the row above, so it is not a property of the message alone.
        // Code that puts rows in front of an existing one must announce this role for that row, as
        // prepend() and merge() do.
        const bool first = index.row() == 0
            || ConversationRules::differentDay(timeOf(m_messages.at(index.row() - 1)), at);
        return first && at.isValid()
            ? ConversationRules::daySeparator(at, QDateTime::currentDateTime(), QLocale())
            : QString();
    }
    case ContentRole:
        return m.content;
    case BlocksRole: {
        QVariantList list;
        for (const MessageMarkup::Block &b : MessageMarkup::parse(m.content)) {
            const QString kind = b.kind == MessageMarkup::Block::Code ? u"code"_s
                : b.kind == MessageMarkup::Block::Quote               ? u"quote"_s
                                                                      : u"paragraph"_s;
            list << QVariantMap { { u"kind"_s, kind }, { u"html"_s, b.html },
                { u"text"_s, b.text } };
        }
        return list;
    }
    case AttachmentsRole: {
        QVariantList list;
        for (const MessageAttachment &a : m.attachments) {
            QString kind = u"file"_s;
            switch (a.kind()) {
            case MessageAttachment::Kind::Image:
                kind = u"image"_s;
                break;
            case MessageAttachment::Kind::Audio:
                kind = u"audio"_s;
                break;
            case MessageAttachment::Kind::Video:
                // The Video kind alone is not enough: without a MIME type starting with "video/"
                // the attachment is offered as a plain file.
                kind = a.mimeType.startsWith(u"video/") ? u"video"_s : u"file"_s;
                break;
            case MessageAttachment::Kind::File:
                break;
            }
            list << QVariantMap { { u"kind"_s, kind }, { u"url"_s, a.resolvedUrl(m_serverUrl) },
                { u"name"_s, a.fileName },
                { u"mime"_s,
                    a.mimeType.isEmpty() && kind == u"audio" ? u"audio/webm"_s : a.mimeType } };
        }
        return list;
    }
    }
    return {};
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    // QML delegates bind to these names as strings, so renaming one breaks them without a compile
    // error.
    return { { IdRole, "messageId" }, { HtmlRole, "html" }, { SystemRole, "system" },
        { NoteRole, "note" }, { OwnRole, "own" }, { SenderRole, "sender" },
        { InitialRole, "initial" }, { EditedRole, "edited" }, { CreatedAtRole, "createdAt" },
        { TimeRole, "time" }, { DaySeparatorRole, "daySeparator" },
        { AttachmentsRole, "attachments" }, { BlocksRole, "blocks" }, { ContentRole, "content" } };
}

bool MessageListModel::contains(const QString &id) const
{
    // A message without an id never counts as known. Such messages are not recognised as
    // duplicates and can appear more than once.
    return !id.isEmpty() && m_ids.contains(id);
}

void MessageListModel::reset(QList<TicketMessage> messages)
{
    beginResetModel();
    m_messages.clear();
    m_ids.clear();
    m_messages.reserve(messages.size());
    for (const TicketMessage &m : messages) {
        // The ids are collected while copying, so a repeated id within the new list is skipped too
        // and its first occurrence stays.
        if (contains(m.id)) continue;
        m_messages.append(m);
        if (!m.id.isEmpty()) m_ids.insert(m.id);
    }
    endResetModel();
}

bool MessageListModel::append(const TicketMessage &message)
{
    // The caller learns from false that the message was already shown. A new one goes to the end
    // whatever its time; merge() is the one that places by time.
    if (contains(message.id)) return false;
    beginInsertRows({}, int(m_messages.size()), int(m_messages.size()));
    m_messages.append(message);
    if (!message.id.isEmpty()) m_ids.insert(message.id);
    endInsertRows();
    return true;
}

void MessageListModel::prepend(const QList<TicketMessage> &older)
{
    // The new messages are gathered first because beginInsertRows() needs their final number
    // before the list changes. Recording each id at once also filters duplicates within the page.
    QList<TicketMessage> fresh;
    for (const TicketMessage &m : older) {
        if (contains(m.id)) continue;
        fresh.append(m);
        if (!m.id.isEmpty()) m_ids.insert(m.id);
    }
    // With nothing new the range below would run from 0 to -1, which is not a valid insertion.
    if (fresh.isEmpty()) return;
    beginInsertRows({}, 0, int(fresh.size()) - 1);
    // The page goes in front as it stands, without sorting, so it must come oldest first and be
    // older than what is shown.
    m_messages = fresh + m_messages;
    endInsertRows();
    // The first message that was shown may have lost its day separator.
    if (m_messages.size() > fresh.size())
        Q_EMIT dataChanged(
            index(int(fresh.size())), index(int(fresh.size())), { DaySeparatorRole });
}

int MessageListModel::merge(const QList<TicketMessage> &newest)
{
    int added = 0;
    for (const TicketMessage &m : newest) {
        // A known message is skipped, not refreshed: its text and edited mark stay as they are in
        // the list.
        if (contains(m.id)) continue;
        // After the last message that is not newer, so the list stays in time order.
        const QDateTime at = timeOf(m);
        // Searches from the end, where the newest page mostly belongs. With 10:00, 10:05 and 10:10
        // shown, a message of 10:07 steps over one row and lands at row 2. An equal time goes
        // behind the existing message, and an invalid one stays at the end.
        qsizetype row = m_messages.size();
        while (row > 0 && at.isValid() && timeOf(m_messages.at(row - 1)) > at)
            --row;
        beginInsertRows({}, int(row), int(row));
        m_messages.insert(row, m);
        if (!m.id.isEmpty()) m_ids.insert(m.id);
        endInsertRows();
        // The row after the new one now has another neighbour above and may gain or lose its
        // separator. Added at the end, there is no such row.
        if (row + 1 < m_messages.size())
            Q_EMIT dataChanged(index(int(row) + 1), index(int(row) + 1), { DaySeparatorRole });
        ++added;
    }
    return added;
}

void MessageListModel::update(const QString &id, const QString &content)
{
    for (qsizetype i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id == id) {
            m_messages[i].content = content;
            m_messages[i].isEdited = true;
            // No roles are named, which tells views to read them all again: the content feeds the
            // HTML, the blocks and the plain text. An id that is not in the list changes nothing.
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
            return;
        }
    }
}

void MessageListModel::remove(const QString &id)
{
    for (qsizetype i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id == id) {
            beginRemoveRows({}, int(i), int(i));
            // The id is read before removeAt(), while the row still holds this message. Forgetting
            // it lets the same message be added again by a later append(), prepend() or merge().
            m_ids.remove(m_messages.at(i).id);
            m_messages.removeAt(i);
            endRemoveRows();
            return;
        }
    }
}

