// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>

namespace ombrel::devserver {

struct Services;

/// Customers of the demo organisations who write on their own: now and then one of them adds a
/// message to an open ticket, asks for an update, or opens a new ticket, with the same stored
/// effects and live events as if it had come in through the customer channel.
class CustomerSimulator : public QObject {
    Q_OBJECT
public:
    explicit CustomerSimulator(Services &services, QObject *parent = nullptr);

    /// Acts about every `seconds` (between half and one and a half times that); 0 stops.
    void start(int seconds);

    /// One step now. `kind` is "message", "enquiry" or "ticket" (empty: a random one), `nick`
    /// picks the organisation and `ticketId` the ticket (empty: random ones). Returns what was
    /// done; throws ApiError for choices that cannot be honoured.
    QJsonObject step(
        const QString &kind = {}, const QString &nick = {}, const QString &ticketId = {});

    /// POST /__dev/simulate-customer (loopback only).
    void registerRoutes(Router &router);

private:
    void scheduleNext();
    QJsonObject newTicket(const QVariantMap &org);

    Services &m_s;
    QTimer m_timer;
    int m_seconds = 0;
};

} // namespace ombrel::devserver
