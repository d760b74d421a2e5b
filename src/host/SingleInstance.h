// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

/// One running instance per user and application-data folder.
///
/// The first process listens on a local server that only its user may
/// connect to. A later process hands its arguments and working directory over
/// as one message and ends. The message is a 4-byte big-endian length and a
/// UTF-8 JSON object {"arguments": [...], "workingDirectory": "..."} of at most
/// MaxMessageBytes; anything longer, shorter or not of that shape is dropped.
/// A message taken is confirmed with one byte, so a later start can tell a
/// running instance from one that is ending.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxMessageBytes = 64 * 1024;
    /// A connection that has not delivered its message by then is closed.
    static constexpr int ReceiveTimeoutMs = 5000;

    struct Message {
        QStringList arguments;
        QString workingDirectory;
    };

    explicit SingleInstance(const QString &serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    QString serverName() const { return m_name; }
    bool isListening() const;

    /// Becomes the running instance. A socket left behind by a crashed
    /// instance is cleared. False when a live instance already listens, or
    /// the server cannot be created (see the log).
    bool listen();

    /// Hands \a message to the instance listening on \a serverName. True when
    /// it confirmed the message, or is alive but did not answer within
    /// \a timeoutMs; false when no instance listens or the one listening is
    /// ending. A message over the size limit is sent with the program path
    /// only, so the running window still comes forward.
    static bool handOver(const QString &serverName, const Message &message, int timeoutMs = 3000);

    /// The wire form of \a message (length prefix and JSON).
    static QByteArray encode(const Message &message);
    /// The message in a frame's JSON body; nothing when it is not well formed.
    static std::optional<Message> decode(const QByteArray &json);

Q_SIGNALS:
    /// A later start handed over its command line.
    void messageReceived(const QStringList &arguments, const QString &workingDirectory);

private:
    void accept();
    void read(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
};
