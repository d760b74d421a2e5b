// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class ClientState;
class RandomSource;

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
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TicketMessage> &messages() const { return m_messages; }
    bool contains(const QString &id) const;
    void setCurrentUser(const QString &id) { m_currentUserId = id; }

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
    QString m_currentUserId;
};

/// The conversation of one ticket: history, its live channel, sending.
/// A sent message is not added locally; it appears when the service echoes
/// it on the channel. After every reconnect the newest page is fetched and
/// merged, so messages that arrived while the channel was down are shown.
class ChatViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the ticket view")
    Q_PROPERTY(MessageListModel *messages READ messages CONSTANT)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY historyChanged)
    Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY historyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY connectedChanged)
public:
    ChatViewModel(
        ApiClient &api, ClientState &state, RandomSource &random, QObject *parent = nullptr);
    ~ChatViewModel() override;

    MessageListModel *messages() { return &m_model; }
    bool connected() const { return m_connected; }
    bool hasMore() const { return m_hasMore; }
    bool loadingOlder() const { return m_loadingOlder; }
    QString errorText() const { return m_errorText; }
    QString sendTitle() const;
    int reconnectAttempt() const { return m_reconnectAttempt; }

    /// Opens the conversation of \a ticketId in the organisation \a nickname.
    QCoro::Task<> open(QString nickname, QString ticketId);
    /// Closes the channel and stops reconnecting.
    void stop();
    QCoro::Task<> loadOlder();
    /// Sends a reply (or, with \a note, an internal note). False when nothing was sent.
    Q_INVOKABLE bool send(const QString &text, bool note);
    Q_INVOKABLE void dismissError();

    /// The channel's URL for an organisation service and a ticket.
    static QUrl channelUrl(const QString &serverUrl, const QString &ticketId, const QString &token);

Q_SIGNALS:
    void connectedChanged();
    void historyChanged();
    void errorTextChanged();
    /// A message came in on the channel.
    void messageArrived(const QString &id);

private:
    QCoro::Task<> loadNewest(bool merge);
    void connectChannel();
    void onClosed();
    void setConnected(bool connected);
    void showError(const QString &text);

    ApiClient &m_api;
    ClientState &m_state;
    RandomSource &m_random;
    MessageListModel m_model;
    QString m_nick;
    QString m_ticketId;
    QString m_token;
    std::unique_ptr<QWebSocket> m_socket;
    QTimer m_reconnect;
    QTimer m_errorTimer;
    bool m_stopped = true;
    bool m_connected = false;
    bool m_hasMore = false;
    bool m_loadingOlder = false;
    bool m_everConnected = false;
    int m_historyPage = 1;
    int m_total = 0;
    int m_reconnectAttempt = 0;
    QString m_errorText;
};
