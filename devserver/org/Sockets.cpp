// SPDX-License-Identifier: GPL-3.0-or-later
#include "org/Sockets.h"

#include "Database.h"
#include "DevServer.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {
// Checks incoming WebSockets, keeps the accepted ones in m_clients and passes JSON messages to and
// from them. accept sorts a socket by its path into hub or conversation, checks token and ticket,
// and only then registers it. Text from conversation sockets goes through handleFrame to
// onChatMessage, while sendToOrg and sendToTicket share send, which picks the receivers by a
// predicate. Code that takes an entry out of the map must also see that the socket is deleted,
// since the map holds plain pointers.
constexpr qint64 kMaxFrameBytes = 64 * 1024;
// Counted in UTF-8 bytes of the content alone. The frame cap has to be larger, because a frame
// also holds the JSON around the content and its escapes.
constexpr qint64 kMaxContentBytes = 16384;
/// Output a socket may have waiting before it counts as a reader that fell too far behind.
constexpr qint64 kMaxPendingBytes = 1024 * 1024;
/// Why a conversation frame cannot be taken, or empty when it can: "content" a non-empty string of at most 16 KiB, "type" the number 1, and "view_type", when
/// sent, the number 0 or 1.
QString chatFrameProblem(const QJsonObject &frame)
{
    const QJsonValue content = frame.value(u"content"_s);
    if (!content.isString() || content.toString().trimmed().isEmpty())
        return u"content must be a non-empty string"_s;
    // 10,000 Cyrillic letters take 20,000 bytes in UTF-8, so they are refused although the
    // character count is below the limit.
    if (content.toString().toUtf8().size() > kMaxContentBytes)
        return u"content is larger than 16384 bytes"_s;
    const QJsonValue type = frame.value(u"type"_s);
    if (!type.isDouble() || type.toDouble() != 1) return u"type must be 1"_s;
    const QJsonValue view = frame.value(u"view_type"_s);
    if (!view.isUndefined() && !(view.isDouble() && (view.toDouble() == 0 || view.toDouble() == 1)))
        return u"view_type must be 0 or 1"_s;
    return {};
}

} // namespace

Sockets::Sockets(Services &services)
    : m_services(services)
{ }

Sockets::~Sockets()
{
    // Signals are cut before abort, or the disconnected handler could remove entries from the map
    // while this loop walks it.
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
}

void Sockets::refuse(QWebSocket *socket, const QString &reason)
{
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
}

void Sockets::accept(QWebSocket *socket)
{
    socket->setParent(this);
    // Both limits are needed, since one message can arrive split over many frames.
    socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    const QUrl url = socket->requestUrl();

    Request request;
    request.path = url.path(QUrl::FullyEncoded);
    request.segments = splitPath(request.path);
    request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    request.peer = socket->peerAddress();
    const QStringList &seg = request.segments;

    Client client;
    if (seg.size() == 5 && seg[0] == u"o"_s && seg[2] == u"api"_s && seg[3] == u"tickets"_s
        && seg[4] == u"ws"_s) {
        client.hub = true;
    } else if (seg.size() == 6 && seg[0] == u"o"_s && seg[2] == u"api"_s && seg[3] == u"chat"_s
        && seg[5] == u"ws"_s) {
        client.ticketId = seg[4];
    } else {
        refuse(socket, u"Unknown channel"_s);
        return;
    }
    // The request is built by hand here, so the second path segment has to be put in before
    // requireMember gets it.
    request.params.insert(u"nick"_s, seg[1]);
    // Browser scripts cannot set headers on a WebSocket, so they need the query form; the header
    // is the fallback. Only the "bearer " prefix is compared without regard to case, the token
    // keeps its letters.
    QString token = request.queryValue(u"token"_s);
    if (token.isEmpty()) {
        const QByteArray h = socket->request().rawHeader("Authorization");
        if (h.toLower().startsWith("bearer ")) token = QString::fromLatin1(h.mid(7).trimmed());
    }
    try {
        client.ctx = m_services.auth->requireMember(request, token);
        if (!client.hub
            && !m_services.db->one(u"SELECT 1 FROM tickets WHERE id = ? AND org_id = ?"_s,
                { client.ticketId, client.ctx.orgId }))
            throw ApiError { 404, u"Ticket not found"_s };
    } catch (const ApiError &e) {
        refuse(socket, e.message);
        return;
    } catch (const std::exception &e) {
        refuse(socket, u"Internal error"_s);
        return;
    }

    // Reached only after the checks have passed, so send cannot pick a refused socket.
    m_clients.insert(socket, client);
    connect(socket, &QWebSocket::textMessageReceived, this,
        [this, socket](const QString &text) { handleFrame(socket, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        m_clients.remove(socket);
        socket->deleteLater();
    });
}

void Sockets::handleFrame(QWebSocket *socket, const QString &text)
{
    const auto it = m_clients.constFind(socket);
    if (it == m_clients.constEnd() || it->hub) return; // the hub channel only sends
    // The conversation channel carries message frames only, so a bad frame gets no answer on
    // it; it is dropped and logged.
    QJsonObject frame;
    QString problem;
    try {
        frame = parseJsonObject(text.toUtf8());
        problem = chatFrameProblem(frame);
    } catch (const ApiError &e) {
        problem = e.message;
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "ombrel-devserver: dropped chat frame for ticket %s: %s\n",
            qPrintable(it->ticketId), qPrintable(problem));
        return;
    }
    const QString content = frame.value(u"content"_s).toString();
    const int viewType = frame.value(u"view_type"_s).toInt(0);
    if (onChatMessage) {
        // A copy, because the handler may send and so remove entries from m_clients, which would
        // leave the iterator invalid.
        const Client client = *it;
        try {
            onChatMessage(client.ctx, client.ticketId, content, viewType);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "ombrel-devserver: chat frame failed: %s\n", e.what());
        } catch (const ApiError &e) {
            std::fprintf(
                stderr, "ombrel-devserver: chat frame refused: %s\n", qPrintable(e.message));
        }
    }
}

void Sockets::send(const std::function<bool(const Client &)> &to, const QJsonObject &payload)
{
    const QString text = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    // Collected first, as removing entries during the walk would invalidate the iterator.
    QList<QWebSocket *> behind;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (!to(*it)) continue;
        // Tested before sending, so the queue can pass the cap by one message before a later call
        // closes the socket.
        if (it.key()->bytesToWrite() > kMaxPendingBytes)
            behind.append(it.key());
        else
            it.key()->sendTextMessage(text);
    }
    // A reader that stopped reading would otherwise hold every later frame in memory.
    for (QWebSocket *socket : std::as_const(behind)) {
        std::fprintf(stderr, "ombrel-devserver: closing a socket that fell %lld bytes behind\n",
            static_cast<long long>(socket->bytesToWrite()));
        m_clients.remove(socket);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void Sockets::sendToOrg(const QString &orgId, const QJsonObject &event)
{
    send([&orgId](const Client &c) { return c.hub && c.ctx.orgId == orgId; }, event);
}

void Sockets::sendToTicket(const QString &ticketId, const QJsonObject &message)
{
    send([&ticketId](const Client &c) { return !c.hub && c.ticketId == ticketId; }, message);
}

int Sockets::count(Kind kind) const
{
    int n = 0;
    for (const Client &c : m_clients) {
        // For Chat the right side is false, so the sockets that are not hubs match.
        if (kind == Kind::All || c.hub == (kind == Kind::Hub)) ++n;
    }
    return n;
}

bool Sockets::hasHub(const QString &orgId, const QString &userId) const
{
    for (const Client &c : m_clients) {
        if (c.hub && c.ctx.orgId == orgId && c.ctx.user.id == userId) return true;
    }
    return false;
}

int Sockets::drop(Kind kind, bool abort)
{
    QList<QWebSocket *> victims;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (kind == Kind::All || it->hub == (kind == Kind::Hub)) victims.append(it.key());
    }
    for (QWebSocket *s : victims) {
        // The entry goes at once, so count and send leave the socket out while a close handshake
        // is still under way. Cutting its signals also keeps frames that arrive meanwhile from
        // reaching handleFrame.
        m_clients.remove(s);
        s->disconnect(this);
        if (abort) {
            s->abort();
            s->deleteLater();
        } else {
            s->close(QWebSocketProtocol::CloseCodeGoingAway, u"Dropped by the dev server"_s);
            // The handler set in accept was cut above, so a new connection has to delete the
            // socket once it is closed.
            connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        }
    }
    return int(victims.size());
}

} // namespace ombrel::devserver
