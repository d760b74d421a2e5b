// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <qcorotask.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>

/// The answer of a host command: a JSON value, or an error message.
struct BridgeResult {
    BridgeResult()
        = default; // not an aggregate: gcc 12 mishandles aggregate temporaries in co_await
    bool ok = true;
    QJsonValue value; // null when the command answers nothing
    QString error;

    static BridgeResult answer(QJsonValue v = QJsonValue())
    {
        BridgeResult r;
        r.value = std::move(v);
        return r;
    }
    static BridgeResult failure(QString message)
    {
        BridgeResult r;
        r.ok = false;
        r.error = std::move(message);
        return r;
    }
};

/// The command surface between the user interface and the host. Commands are
/// named "plugin:<plugin>|<command>", take a JSON object and answer a JSON
/// value or fail with a message. The host pushes events to listeners, streams
/// progress over channels (messages delivered strictly in index order), and
/// keeps host-side objects as resources named by a rid.
///
/// Callbacks and channels are passed in arguments as numbers and
/// "__CHANNEL__:<id>" strings, so every command keeps a plain JSON signature.
class HostBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<BridgeResult>(QJsonObject args)>;
    using Callback = std::function<void(const QJsonValue &payload)>;

    explicit HostBridge(QObject *parent = nullptr);
    ~HostBridge() override;

    static QString commandName(const QString &plugin, const QString &command);

    /// Registers plugin:<plugin>|<command>; a later registration replaces it.
    void registerCommand(const QString &plugin, const QString &command, Handler handler);
    bool hasCommand(const QString &name) const;
    QCoro::Task<BridgeResult> invoke(QString name, QJsonObject args = {});

    // --- the user interface's side
    /// A callback the host can call by id (event handlers).
    int registerCallback(Callback callback);
    void unregisterCallback(int id);
    /// A channel for a command argument: its messages reach \a onMessage in
    /// index order; the channel is freed after the message marked as the end.
    QString createChannel(Callback onMessage);
    /// Listens to a host event through plugin:event|listen; returns the listener id.
    QCoro::Task<int> listen(QString event, Callback handler);
    QCoro::Task<> unlisten(QString event, int eventId);

    // --- the host's side
    /// Calls every listener of \a event with \a payload.
    void emitEvent(const QString &event, const QJsonValue &payload);
    /// Sends one numbered message on the channel named by \a channelArg.
    void sendOnChannel(
        const QJsonValue &channelArg, qint64 index, const QJsonValue &message, bool end = false);
    /// Keeps \a object in the host; plugin:resources|close frees it.
    qint64 addResource(std::any object);
    std::any resource(qint64 rid) const;
    bool closeResource(qint64 rid);
    qsizetype openChannels() const { return m_channels.size(); }

private:
    struct Channel {
        Callback onMessage;
        qint64 next = 0;
        std::optional<qint64> endIndex;
        QMap<qint64, QJsonValue> held;
    };
    struct Listener {
        QString event;
        int callbackId;
    };

    void registerCoreCommands();

    QHash<QString, Handler> m_commands;
    QHash<int, Callback> m_callbacks;
    QHash<int, Channel> m_channels;
    QHash<int, Listener> m_listeners;
    QHash<qint64, std::any> m_resources;
    int m_nextId = 1;
    qint64 m_nextRid = 1;
};
