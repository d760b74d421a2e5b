// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LiveTimers.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qcorotask.h>

#include <functional>

class ClientState;
class VisibilitySource;
class ReachabilitySource;
class QWebSocket;

/// Reconnect waits of the ticket hub: the counter is the retry about to be
/// made, so the first wait is 1 to 2 s and from the fifth on 15 to 30 s.
class HubBackoff {
public:
    static constexpr qint64 BaseDelayMs = 1000;
    static constexpr qint64 MaxDelayMs = 30000;
    /// Counts the retry and answers its wait, a random value in [d/2, d].
    qint64 next(RandomSource &random);
    void reset() { m_retries = 0; }
    int retries() const { return m_retries; }
    /// d for the retry numbered \a n.
    static qint64 ceilingFor(int n);

private:
    int m_retries = 0;
};

/// The organisation's live ticket channel: one WebSocket, reconnected with
/// back-off while the window is visible and the network reachable, at once
/// when either comes back. Frames are handed on as parsed JSON objects.
class TicketHubChannel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
public:
    /// Frames bigger than this are dropped without being parsed.
    static constexpr qint64 MaxFrameBytes = 1 << 20;

    TicketHubChannel(ClientState &state, VisibilitySource &visibility,
        ReachabilitySource &reachability, Scheduler &scheduler, RandomSource &random,
        QObject *parent = nullptr);
    ~TicketHubChannel() override;

    /// Renews the tokens (true when a fresh one is stored). The hub's token
    /// travels in its address, so nothing answers a 401 for it: without this
    /// an expired token would be offered on every retry.
    using TokenRenewal = std::function<QCoro::Task<bool>()>;
    /// A token this close to its `exp` is renewed before it is offered.
    static constexpr qint64 RenewMarginMs = 30'000;
    void setTokenRenewal(TokenRenewal renew, Clock &clock = Clock::system());

    /// Opens the channel of \a nickname (the current one when empty); nothing
    /// when its token or organisation record is missing.
    void open(const QString &nickname = {});
    /// Closes without reconnecting (shell left, organisation changed).
    void close();

    bool isConnected() const { return m_connected; }
    QString nickname() const { return m_nickname; }
    int retries() const { return m_backoff.retries(); }
    bool isRetryScheduled() const { return m_retryTimer != 0; }
    /// The wait of the scheduled retry, -1 when none.
    qint64 scheduledDelayMs() const { return m_retryTimer ? m_retryDelay : -1; }

    /// ws(s)://host/.../api/tickets/ws?token=&organization_id=
    static QUrl hubUrl(const QString &serverUrl, const QString &token, const QString &orgId);

Q_SIGNALS:
    void connectedChanged(bool connected);
    /// One frame that parsed as a JSON object.
    void messageReceived(const QJsonObject &message);

private:
    void connectNow(bool mayRenew = true);
    QCoro::Task<> renewThenConnect();
    void onClosed(QWebSocket *socket);
    void scheduleReconnect();
    void wake();
    void setConnected(bool connected);
    void dropSocket();
    void cancelRetry();

    ClientState &m_state;
    VisibilitySource &m_visibility;
    ReachabilitySource &m_reachability;
    Scheduler &m_scheduler;
    RandomSource &m_random;
    HubBackoff m_backoff;
    QPointer<QWebSocket> m_socket;
    QString m_nickname;
    bool m_wanted = false;
    bool m_connected = false;
    TokenRenewal m_renew;
    Clock *m_clock = &Clock::system();
    bool m_renewing = false;
    Scheduler::Id m_retryTimer = 0;
    qint64 m_retryDelay = -1;
};
