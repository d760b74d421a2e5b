// SPDX-License-Identifier: GPL-3.0-or-later
#include "TicketHubChannel.h"

#include "LiveLogging.h"
#include "LiveSources.h"
#include "core/ClientState.h"
#include "core/TokenClaims.h"
#include "service/Request.h"

#include <QJsonDocument>
#include <QWebSocket>

using namespace Qt::Literals::StringLiterals;

// Keeps one WebSocket to the ticket hub open for as long as m_wanted is set. open() and wake()
// lead to connectNow(), which renews an ageing token first or opens a socket; a lost socket passes
// through onClosed() to scheduleReconnect(), whose timer calls connectNow() again. HubBackoff
// supplies the waits and starts over once a connection succeeds. While the window is hidden or the
// network is down no retry is scheduled, and wake() resumes the work. At most one socket, one
// retry timer and one renewal exist at a time.
qint64 HubBackoff::ceilingFor(int n)
{
    // Bounds the shift count. The cap applies well before that: n = 4 gives 16000 ms, n = 5 gives
    // 32000 and is cut to 30000.
    if (n >= 15) return MaxDelayMs;
    return qMin<qint64>(BaseDelayMs << n, MaxDelayMs);
}

qint64 HubBackoff::next(RandomSource &random)
{
    ++m_retries;
    const qint64 d = ceilingFor(m_retries);
    return random.between(d / 2, d);
}

TicketHubChannel::TicketHubChannel(ClientState &state, VisibilitySource &visibility,
    ReachabilitySource &reachability, Scheduler &scheduler, RandomSource &random, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_visibility(visibility)
    , m_reachability(reachability)
    , m_scheduler(scheduler)
    , m_random(random)
{
    connect(&visibility, &VisibilitySource::visibleChanged, this, [this](bool visible) {
        if (visible) wake();
    });
    connect(&reachability, &ReachabilitySource::onlineChanged, this, [this](bool online) {
        if (online) wake();
    });
    // Signed out, or the identity server refused to renew the tokens: the
    // channel is the session's and goes with it.
    connect(&state, &ClientState::sessionCleared, this, &TicketHubChannel::close);
}

TicketHubChannel::~TicketHubChannel()
{
    // The scheduled callback captures a bare this, so it must not outlive the channel.
    cancelRetry();
    dropSocket();
}

QUrl TicketHubChannel::hubUrl(const QString &serverUrl, const QString &token, const QString &orgId)
{
    QString rest = serverUrl;
    QString scheme = u"ws"_s;
    if (rest.startsWith(u"https://"_s, Qt::CaseInsensitive)) {
        scheme = u"wss"_s;
        rest = rest.mid(8);
    } else if (rest.startsWith(u"http://"_s, Qt::CaseInsensitive)) {
        rest = rest.mid(7);
    }
    while (rest.endsWith(u'/'))
        rest.chop(1);
    const QUrl base(scheme + u"://"_s + rest + u"/api/tickets/ws"_s);
    return UrlTools::withQuery(base, { { u"token"_s, token }, { u"organization_id"_s, orgId } });
}

void TicketHubChannel::open(const QString &nickname)
{
    m_nickname = nickname.isEmpty() ? m_state.currentNickname() : nickname;
    m_wanted = true;
    m_backoff.reset();
    connectNow();
}

void TicketHubChannel::close()
{
    m_wanted = false;
    cancelRetry();
    dropSocket();
    setConnected(false);
}

void TicketHubChannel::cancelRetry()
{
    if (m_retryTimer) m_scheduler.cancel(m_retryTimer);
    m_retryTimer = 0;
    m_retryDelay = -1;
}

void TicketHubChannel::dropSocket()
{
    if (!m_socket) return;
    QWebSocket *old = m_socket;
    // Cleared before abort(), so nothing reached from there still sees the old socket as the
    // current one.
    m_socket = nullptr;
    old->disconnect(this); // its close must not schedule a reconnect
    old->abort();
    old->deleteLater();
}

void TicketHubChannel::setTokenRenewal(TokenRenewal renew, Clock &clock)
{
    m_renew = std::move(renew);
    m_clock = &clock;
}

void TicketHubChannel::connectNow(bool mayRenew)
{
    cancelRetry();
    setConnected(false);
    const QString token = m_state.orgTokenForRequest();
    const auto org = m_nickname.isEmpty() ? std::nullopt : m_state.organisation(m_nickname);
    // No retry is scheduled here. m_wanted stays set, so a later wake() or open() tries again.
    if (token.isEmpty() || !org || org->serverUrl.isEmpty() || org->id.isEmpty()) {
        dropSocket();
        return;
    }
    dropSocket();
    if (mayRenew && m_renew
        && TokenClaims::expiresBefore(token, m_clock->nowMs(), RenewMarginMs)) {
        // A renewal already running will call connectNow() itself when it ends, and by then uses
        // the latest m_nickname.
        if (!m_renewing) renewThenConnect();
        return;
    }

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Qt disconnects a peer that exceeds either limit, which ends in onClosed() and a retry. The
    // message limit is needed as well because one message may span many frames.
    socket->setMaxAllowedIncomingFrameSize(MaxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(MaxFrameBytes);
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, [this] {
        m_backoff.reset();
        setConnected(true);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) return; // not an event
        Q_EMIT messageReceived(doc.object());
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onClosed(socket); });
    // Only closes the socket. The retry is left to onClosed(), so that one failure is not counted
    // twice by the back-off.
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
        [socket](QAbstractSocket::SocketError) {
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->abort(); // leads to disconnected()
        });
    const QUrl url = hubUrl(org->serverUrl, token, org->id);
    socket->open(url);
}

QCoro::Task<> TicketHubChannel::renewThenConnect()
{
    const QPointer<TicketHubChannel> self(this);
    m_renewing = true;
    auto renewing = m_renew();
    const bool renewed = co_await renewing;
    if (!self) co_return;
    m_renewing = false;
    // close() may have been called during the renewal.
    if (!m_wanted) co_return;
    // A renewed token is offered even if our clock thinks it old already:
    // the hub's clock decides.
    if (renewed)
        connectNow(false);
    else
        scheduleReconnect();
}

void TicketHubChannel::onClosed(QWebSocket *socket)
{
    // A late signal from a socket that has since been replaced must not disturb the current one.
    if (socket != m_socket) return;
    m_socket = nullptr;
    socket->disconnect(this);
    // Deletion waits for the event loop, since this runs inside the socket's own signal and the
    // log line below still reads from it.
    socket->deleteLater();
    setConnected(false);
    qCWarning(lcHub).noquote() << "[hub] closed" << int(socket->closeCode())
                               << socket->closeReason() << "next retry"
                               << (m_backoff.retries() + 1);
    scheduleReconnect();
}

void TicketHubChannel::scheduleReconnect()
{
    cancelRetry();
    // Returning before next() leaves the retry count alone while hidden or offline.
    if (!m_wanted || !m_visibility.isVisible() || !m_reachability.isOnline()) return;
    m_retryDelay = m_backoff.next(m_random);
    m_retryTimer = m_scheduler.schedule(m_retryDelay, [this] {
        // Cleared first, because connectNow() calls cancelRetry(), which would otherwise cancel a
        // timer that has already fired.
        m_retryTimer = 0;
        m_retryDelay = -1;
        connectNow();
    });
}

void TicketHubChannel::wake()
{
    if (!m_wanted || !m_visibility.isVisible() || !m_reachability.isOnline()) return;
    // A live or still opening connection is left alone; in any other state it is replaced at once,
    // along with a pending retry.
    if (m_socket
        && (m_socket->state() == QAbstractSocket::ConnectedState
            || m_socket->state() == QAbstractSocket::ConnectingState
            || m_socket->state() == QAbstractSocket::HostLookupState))
        return;
    m_backoff.reset();
    connectNow();
}

void TicketHubChannel::setConnected(bool connected)
{
    if (m_connected == connected) return;
    m_connected = connected;
    Q_EMIT connectedChanged(connected);
}
