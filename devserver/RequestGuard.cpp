// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequestGuard.h"

#include "Envelope.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

/// How long a refused connection keeps swallowing what the client still sends, so that the
/// answer reaches it before the connection closes (closing with unread input resets it).
constexpr int kLingerMs = 1000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Error";
    }
}

/// Index just past the blank line that ends a head ("\n\n" or "\n\r\n"), or -1.
qsizetype headEnd(const QByteArray &buffer, qsizetype from)
{
    for (qsizetype i = buffer.indexOf('\n', from); i >= 0; i = buffer.indexOf('\n', i + 1)) {
        if (i + 1 < buffer.size() && buffer.at(i + 1) == '\n') return i + 2;
        if (i + 2 < buffer.size() && buffer.at(i + 1) == '\r' && buffer.at(i + 2) == '\n')
            return i + 3;
    }
    return -1;
}

bool isToken(const QByteArray &text)
{
    if (text.isEmpty()) return false;
    for (const char c : text) {
        if (c <= ' ' || c >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

/// Frames one connection's requests ahead of Qt's parser. Connected to readyRead before the
/// HTTP server is, so it sees every chunk first; the parser then reads the same bytes.
class ConnectionGuard : public QObject {
public:
    ConnectionGuard(QTcpSocket *socket, GuardedTcpServer::HeadCheck check)
        : QObject(socket)
        , m_socket(socket)
        , m_check(std::move(check))
    {
        connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::inspect);
    }

private:
    enum class State { Head, Body, Passthrough, Refused };

    void inspect()
    {
        if (m_state == State::Passthrough || m_state == State::Refused) return;
        // What the parser has not read yet: it reads everything on each readyRead.
        const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        qsizetype i = 0;
        while (i < fresh.size() && (m_state == State::Head || m_state == State::Body)) {
            if (m_state == State::Body) {
                const qint64 take = std::min<qint64>(m_bodyLeft, fresh.size() - i);
                i += take;
                m_bodyLeft -= take;
                if (m_bodyLeft == 0) m_state = State::Head;
                continue;
            }
            if (m_head.isEmpty()) { // blank lines between requests are allowed
                while (i < fresh.size() && (fresh.at(i) == '\r' || fresh.at(i) == '\n'))
                    ++i;
                if (i == fresh.size()) break;
            }
            const qsizetype before = m_head.size();
            m_head.append(fresh.mid(i, limits::kMaxHeaderBytes + 1 - before));
            const qsizetype end = headEnd(m_head, std::max<qsizetype>(0, before - 2));
            if (end < 0 || end > limits::kMaxHeaderBytes) {
                if (m_head.size() > limits::kMaxHeaderBytes)
                    return refuse(failure(431, u"The request headers are too large"_s));
                return; // the rest of the head is still to come
            }
            i += end - before;
            const QByteArray head = m_head.left(end);
            m_head.clear();
            takeHead(head);
        }
    }

    void takeHead(const QByteArray &head)
    {
        QList<QByteArray> lines = head.split('\n');
        for (QByteArray &line : lines) {
            if (line.endsWith('\r')) line.chop(1);
        }
        const QList<QByteArray> requestLine = lines.value(0).split(' ');
        if (requestLine.size() != 3 || !isToken(requestLine.at(0))
            || !requestLine.at(2).startsWith("HTTP/1."))
            return refuse(failure(400, u"Malformed request line"_s));
        Request r;
        r.method = requestLine.at(0);
        const QByteArray &target = requestLine.at(1);
        const QUrl url = QUrl::fromEncoded(target.startsWith('/') ? "http://host" + target : target);
        if (!url.isValid()) return refuse(failure(400, u"Malformed request target"_s));
        r.path = url.path(QUrl::FullyEncoded);
        r.segments = splitPath(r.path);
        r.query = QUrlQuery(url.query(QUrl::FullyEncoded));
        r.peer = m_socket->peerAddress();

        std::optional<qint64> length;
        for (qsizetype n = 1; n < lines.size(); ++n) {
            const QByteArray &line = lines.at(n);
            if (line.isEmpty()) continue;
            const qsizetype colon = line.indexOf(':');
            // Folded lines and blanks before the colon are read differently by different
            // parsers; refusing them keeps the framing unambiguous.
            if (line.front() == ' ' || line.front() == '\t' || colon <= 0
                || !isToken(line.left(colon)))
                return refuse(failure(400, u"Malformed header line"_s));
            const QByteArray name = line.left(colon).toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "transfer-encoding")
                return refuse(failure(411, u"Send the body with a Content-Length"_s));
            if (name == "content-length") {
                bool okay = value.size() <= 18 && !value.isEmpty();
                for (const char c : value)
                    okay = okay && c >= '0' && c <= '9';
                if (!okay || (length && *length != value.toLongLong()))
                    return refuse(failure(400, u"Malformed Content-Length"_s));
                length = value.toLongLong();
            }
            r.headers.insert(name, r.headers.contains(name) ? r.headers[name] + ", " + value : value);
        }
        const qint64 bodyBytes = length.value_or(0);
        if (std::optional<Response> answer = m_check(r, bodyBytes)) return refuse(*answer);

        // An upgrade (the WebSocket handshake) ends HTTP on this connection: the parser hands
        // the socket over or closes it.
        if (r.method == "CONNECT"
            || (r.headers.contains("upgrade")
                && r.header("connection").toLower().contains("upgrade"))) {
            m_state = State::Passthrough;
            return;
        }
        m_bodyLeft = bodyBytes;
        m_state = bodyBytes > 0 ? State::Body : State::Head;
    }

    void refuse(const Response &response)
    {
        m_state = State::Refused;
        // Qt's parser must not read another byte of this connection.
        QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted()) m_socket->commitTransaction();
        connect(m_socket, &QIODevice::readyRead, this, [this] { m_socket->skip(m_socket->bytesAvailable()); });
        m_socket->skip(m_socket->bytesAvailable());
        m_socket->write(serializeClosingResponse(response));
        QTimer::singleShot(kLingerMs, this, [this] { m_socket->disconnectFromHost(); });
    }

    QTcpSocket *m_socket;
    GuardedTcpServer::HeadCheck m_check;
    State m_state = State::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
};

} // namespace

QByteArray serializeClosingResponse(const Response &response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\nCache-Control: no-store\r\n\r\n";
    return out + response.body;
}

GuardedTcpServer::GuardedTcpServer(HeadCheck check, QObject *parent)
    : QTcpServer(parent)
    , m_check(std::move(check))
{ }

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    new ConnectionGuard(socket, m_check);
    addPendingConnection(socket);
}

} // namespace ombrel::devserver
