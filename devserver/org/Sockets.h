// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Auth.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QWebSocket;

namespace ombrel::devserver {

struct Services;

/// The open WebSockets: ticket hubs (one per signed-in agent and organisation) and
/// conversations (one per open ticket view). Tokens are checked after the upgrade, and a
/// refused socket is closed with the policy-violation code.
class Sockets : public QObject {
    Q_OBJECT
public:
    explicit Sockets(Services &services);
    ~Sockets() override;

    void accept(QWebSocket *socket);

    void sendToOrg(const QString &orgId, const QJsonObject &event);
    void sendToTicket(const QString &ticketId, const QJsonObject &message);

    enum class Kind { Hub, Chat, All };
    /// Drops the open sockets of a kind: abort cuts the connection, otherwise a close frame
    /// (going away) is sent. Returns how many were dropped.
    int drop(Kind kind, bool abort);
    int count(Kind kind) const;
    /// Whether the user has a ticket hub of the organisation open (the program is running).
    bool hasHub(const QString &orgId, const QString &userId) const;

    /// Called for each valid frame of a conversation socket: content and view type.
    std::function<void(
        const OrgContext &, const QString &ticketId, const QString &content, int viewType)>
        onChatMessage;

private:
    struct Client {
        bool hub = false;
        OrgContext ctx;
        QString ticketId;
    };
    void refuse(QWebSocket *socket, const QString &reason);
    void handleFrame(QWebSocket *socket, const QString &text);
    /// Sends to the clients `to` picks; closes those whose unsent output is over the cap.
    void send(const std::function<bool(const Client &)> &to, const QJsonObject &payload);

    Services &m_services;
    QHash<QWebSocket *, Client> m_clients;
};

} // namespace ombrel::devserver
