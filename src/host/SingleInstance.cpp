// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/SingleInstance.h"

#include "core/Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {
// Passes the command line of a later start to the process already running, over a local socket.
// listen() claims the server name once a probe finds nobody answering on it, while handOver() in
// the later process writes one encoded frame and blocks for the answer. On the running side
// accept() takes connections and read() gathers bytes until the frame is complete, then decodes
// it, answers and emits messageReceived. A half-received frame is kept in dynamic properties of
// its socket, so it disappears with the connection.
constexpr qsizetype HeaderBytes = 4;
// The running instance's answer to a message it took.
constexpr char Ack = 'K';
const char BufferProperty[] = "ombrelPending";
// Set once a complete frame has been handled, so that the timeout in accept() does not report a
// connection that is merely still closing.
const char DoneProperty[] = "ombrelDone";

QByteArray frame(const QByteArray &body)
{
    // The bytes may start uninitialised because the next line fills all four: a body of 300 bytes
    // gives 00 00 01 2C.
    QByteArray out(HeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    return out + body;
}

QByteArray body(const SingleInstance::Message &message)
{
    const QJsonObject object {
        { u"arguments"_s, QJsonArray::fromStringList(message.arguments) },
        { u"workingDirectory"_s, message.workingDirectory },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_name(serverName)
{ }

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::listen()
{
    // A repeated call has to end here: the probe below would reach this very server and report
    // another instance.
    if (isListening()) return true;
    // With socket options Qt binds in a private folder and renames the socket
    // into place, replacing whatever was there: a live instance must be
    // found before, by connecting to it. A socket left by a crashed instance
    // refuses the connection and is replaced.
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        // Connecting is proof enough, so nothing is sent. The block ends the probe's life before
        // the server binds the name.
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
    }
    // The server object outlives a failed attempt, so a later call reuses it and newConnection is
    // not connected twice.
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    }
    if (m_server->listen(m_name)) return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_name);
        if (m_server->listen(m_name)) return true;
    }
    qCWarning(lcHost).noquote() << "[host] single-instance server unavailable:"
                                << m_server->errorString();
    return false;
}

QByteArray SingleInstance::encode(const Message &message)
{
    QByteArray json = body(message);
    // The limit covers the JSON alone, without the four header bytes, just as read() checks it.
    if (json.size() > MaxMessageBytes) {
        Message shortened { message.arguments.mid(0, 1), message.workingDirectory };
        json = body(shortened);
        // The first argument or the working directory can be too long by itself. The empty message
        // that is sent instead still passes decode(), so messageReceived is emitted with an empty
        // list and an empty directory.
        if (json.size() > MaxMessageBytes) json = body({});
    }
    return frame(json);
}

std::optional<SingleInstance::Message> SingleInstance::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    const QJsonValue arguments = object.value(u"arguments"_s);
    const QJsonValue cwd = object.value(u"workingDirectory"_s);
    // A missing working directory is accepted and becomes an empty string below; a JSON null is
    // not, and the arguments array is required.
    if (!arguments.isArray() || !(cwd.isString() || cwd.isUndefined())) return std::nullopt;
    Message message;
    for (const QJsonValue &v : arguments.toArray()) {
        // One entry that is not a string rejects the whole message, since leaving it out would
        // shift the arguments after it.
        if (!v.isString()) return std::nullopt;
        message.arguments.append(v.toString());
    }
    message.workingDirectory = cwd.toString();
    return message;
}

bool SingleInstance::handOver(const QString &serverName, const Message &message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    // The timeout applies to each wait separately, so with 3000 ms the connection, the writing and
    // the answer together can take longer than 3 seconds.
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(encode(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) {
            qCWarning(lcHost).noquote()
                << "[host] could not hand the command line over:" << socket.errorString();
            return false;
        }
    }
    // The running instance confirms. An instance that is ending (a restart
    // after an update) closes the connection unread: then nobody took it.
    if (socket.waitForReadyRead(timeoutMs)) {
        const bool confirmed = socket.read(1) == QByteArray(1, Ack);
        socket.disconnectFromServer();
        return confirmed;
    }
    // The wait fails both on a closed connection and on a timeout; only the socket's state tells
    // the two apart.
    if (socket.state() != QLocalSocket::ConnectedState) return false;
    // Alive but busy: starting a second instance beside it would be worse.
    qCWarning(lcHost) << "[host] the running instance did not confirm the hand-over";
    socket.abort();
    return true;
}

void SingleInstance::accept()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied
    // each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // With the socket as context, the timer's function is not called once the socket has been
        // deleted.
        QTimer::singleShot(ReceiveTimeoutMs, socket, [socket] {
            if (socket->state() != QLocalSocket::ConnectedState
                || socket->property(DoneProperty).toBool())
                return;
            qCWarning(lcHost) << "[host] second-instance message dropped: incomplete";
            socket->abort();
        });
        // Data may already be waiting.
        if (socket->bytesAvailable() > 0) read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    // A socket closed by its peer can still hold unread bytes, so it is skipped only when it has
    // none.
    if (socket->state() != QLocalSocket::ConnectedState && socket->bytesAvailable() == 0) return;
    QByteArray pending = socket->property(BufferProperty).toByteArray();
    // Never buffer more than one frame can hold.
    const qsizetype room = HeaderBytes + MaxMessageBytes - pending.size();
    pending += socket->read(room);
    if (pending.size() < HeaderBytes) {
        socket->setProperty(BufferProperty, pending);
        return;
    }
    // Checked while still unsigned and before any use as a size: a prefix of FF FF FF FF is
    // dropped at once instead of waiting for data.
    const quint32 length = qFromBigEndian<quint32>(pending.constData());
    if (length > quint32(MaxMessageBytes)) {
        qCWarning(lcHost) << "[host] second-instance message dropped: too large";
        socket->abort();
        return;
    }
    // A length of 300 needs 304 bytes in the buffer; until then the part received waits for the
    // next readyRead.
    if (pending.size() < HeaderBytes + qsizetype(length)) {
        socket->setProperty(BufferProperty, pending);
        return;
    }
    const std::optional<Message> message = decode(pending.mid(HeaderBytes, length));
    // One message per connection: whatever follows is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->setProperty(BufferProperty, QVariant());
    socket->setProperty(DoneProperty, true);
    // A malformed message gets no answer byte, only the close, which handOver() reports as false.
    if (message) {
        socket->write(&Ack, 1);
        socket->flush();
    }
    socket->disconnectFromServer();
    if (!message) {
        qCWarning(lcHost) << "[host] second-instance message dropped: not well formed";
        return;
    }
    qCInfo(lcHost) << "[host] second start handed over" << message->arguments.size()
                   << "argument(s)";
    // Emitted last, so a slow receiver does not delay the confirmation the other process is
    // blocked on.
    Q_EMIT messageReceived(message->arguments, message->workingDirectory);
}
