// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Auth.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::devserver {

struct Services;

struct NewAttachment {
    QString storageKey;
    QString fileName;
    QString mimeType;
    qint64 sizeBytes = 0;
};

/// What happens when something changes on a ticket: the stored side effects (messages,
/// notifications) and the live events on the ticket hub and conversation sockets.
class Events {
public:
    explicit Events(Services &services);

    /// Stores one message (with its attachments), updates the ticket's activity and SLA clock,
    /// sends it to every open conversation of the ticket and announces it on the hub.
    QJsonObject postMessage(const OrgContext &ctx, const QString &ticketId, const QString &content,
        int viewType, const QList<NewAttachment> &attachments = {});
    /// A system line (type 5) such as a status change; shown in the conversation.
    QJsonObject postSystemLine(const QString &ticketId, const QString &content,
        const QString &senderId, const QString &senderName);

    void ticketCreated(const OrgContext &ctx, const QJsonObject &ticket);
    void statusChanged(
        const OrgContext &ctx, const QJsonObject &ticket, const QString &previousName);
    void assigned(const OrgContext &ctx, const QJsonObject &ticket);
    /// The ticket's fields were edited: the open views reload it.
    void ticketUpdated(const OrgContext &ctx, const QJsonObject &ticket);
    void participantAdded(const OrgContext &ctx, const QJsonObject &ticket, const QString &userId);
    void sla(const QString &orgId, const QJsonObject &ticket, bool breached, const QString &clock,
        int minutesLeft);
    void customerEnquiry(const QString &orgId, const QJsonObject &ticket);

    /// What a customer's own message causes.
    struct CustomerMessage {
        QJsonObject message; // as sent on the conversation sockets
        QJsonObject event; // as sent on the ticket hub
    };
    /// Stores a message written by the ticket's contact, sends it to the open conversations and
    /// announces it on the hub: as NEW_MESSAGE, or as CUSTOMER_ENQUIRY when the customer asks
    /// for an update.
    CustomerMessage customerMessage(const QString &orgId, const QString &ticketId,
        const QString &contactId, const QString &contactName, const QString &content, bool enquiry);
    /// Announces a ticket that a customer opened; returns the hub event.
    QJsonObject customerTicket(
        const QString &orgId, const QJsonObject &ticket, const QString &contactId);

    void notify(const QString &orgId, const QStringList &userIds, const QString &type,
        const QString &title, const QString &body, const QString &ticketId);

private:
    QStringList ticketWatchers(const QJsonObject &ticket) const; // assignee + agent participants
    QJsonObject hub(const QString &orgId, const QString &type, const QJsonObject &data);
    QStringList orgAgents(const QString &orgId) const;
    Services &m_s;
};

} // namespace ombrel::devserver
