// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/bridge/HostBridge.h"

#include "core/Logging.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs named commands and carries events, channel messages and resources between their callers and
// handlers. invoke() looks a command up by its full name and awaits the handler; listen() and
// unlisten() go through it too, to the core commands the constructor registers. A listener entry
// holds only the id of its callback, so emitEvent() needs both tables to deliver. Channels are
// addressed by a text made of the prefix and an id, and hand their messages on in the order of the
// index.
const QString ChannelPrefix = u"__CHANNEL__:"_s;

// The text "__CHANNEL__:7" gives 7; any other text, or a tail that is no number, gives 0.
int channelIdOf(const QJsonValue &arg)
{
    const QString text = arg.toString();
    if (!text.startsWith(ChannelPrefix)) return 0;
    bool ok = false;
    const int id = text.mid(ChannelPrefix.size()).toInt(&ok);
    return ok ? id : 0;
}
} // namespace

HostBridge::HostBridge(QObject *parent)
    : QObject(parent)
{
    registerCoreCommands();
}

HostBridge::~HostBridge() = default;

QString HostBridge::commandName(const QString &plugin, const QString &command)
{
    return u"plugin:"_s + plugin + u'|' + command;
}

void HostBridge::registerCommand(const QString &plugin, const QString &command, Handler handler)
{
    m_commands.insert(commandName(plugin, command), std::move(handler));
}

bool HostBridge::hasCommand(const QString &name) const
{
    return m_commands.contains(name);
}

QCoro::Task<BridgeResult> HostBridge::invoke(QString name, QJsonObject args)
{
    const auto it = m_commands.constFind(name);
    if (it == m_commands.constEnd())
        co_return BridgeResult::failure(u"Command %1 not found"_s.arg(name));
    const Handler handler = *it; // a copy: the command may replace itself while running
    co_return co_await handler(std::move(args));
}

int HostBridge::registerCallback(Callback callback)
{
    // One counter serves callbacks, channels and listeners, so an id is never shared between them.
    const int id = m_nextId++;
    m_callbacks.insert(id, std::move(callback));
    return id;
}

void HostBridge::unregisterCallback(int id)
{
    m_callbacks.remove(id);
}

QString HostBridge::createChannel(Callback onMessage)
{
    const int id = m_nextId++;
    // Counting starts at index 0: a sender that began at 1 would have its messages held and not
    // delivered.
    m_channels.insert(id, Channel { std::move(onMessage), 0, std::nullopt, {} });
    return ChannelPrefix + QString::number(id);
}

QCoro::Task<int> HostBridge::listen(QString event, Callback handler)
{
    // On success the callback stays registered and the result is the event id that unlisten()
    // takes; 0 means the command failed.
    const int callbackId = registerCallback(std::move(handler));
    // Arguments are built before co_await: gcc 12 mishandles initializer lists inside it.
    QJsonObject args;
    args.insert(u"event"_s, event);
    args.insert(u"target"_s, QJsonObject { { u"kind"_s, u"Any"_s } });
    args.insert(u"handler"_s, callbackId);
    const BridgeResult r = co_await invoke(u"plugin:event|listen"_s, args);
    if (!r.ok) {
        unregisterCallback(callbackId);
        co_return 0;
    }
    co_return r.value.toInt();
}

QCoro::Task<> HostBridge::unlisten(QString event, int eventId)
{
    QJsonObject args;
    args.insert(u"event"_s, event);
    args.insert(u"eventId"_s, eventId);
    co_await invoke(u"plugin:event|unlisten"_s, args);
}

void HostBridge::emitEvent(const QString &event, const QJsonValue &payload)
{
    // Collect first: a handler may unlisten while we deliver.
    QList<int> targets;
    for (auto it = m_listeners.cbegin(); it != m_listeners.cend(); ++it)
        if (it->event == event) targets << it->callbackId;
    // Ids only grow, so sorting gives the order in which the callbacks were registered.
    std::sort(targets.begin(), targets.end());
    // Each callback is looked up just before its call: one removed by an earlier handler is
    // skipped, and the copy lets a handler remove itself.
    for (const int id : targets)
        if (const auto cb = m_callbacks.value(id)) cb(payload);
}

// If message 1 arrives before message 0 it is held; the arrival of 0 then delivers both.
void HostBridge::sendOnChannel(
    const QJsonValue &channelArg, qint64 index, const QJsonValue &message, bool end)
{
    const int id = channelIdOf(channelArg);
    auto it = m_channels.find(id);
    if (it == m_channels.end() || index < it->next) return; // unknown, already ended, or a repeat
    it->held.insert(index, message);
    // The end may arrive early; it is only noted here, and the channel goes once that message's
    // turn has come.
    if (end) it->endIndex = index;
    // Deliver what is due, in order; early messages wait for the ones before them.
    while (true) {
        // The callback of the last round may have created or removed channels, so the iterator is
        // fetched anew.
        it = m_channels.find(id);
        if (it == m_channels.end() || !it->held.contains(it->next)) return;
        const qint64 current = it->next++;
        const QJsonValue due = it->held.take(current);
        const bool last = it->endIndex && *it->endIndex == current;
        const Callback cb = it->onMessage;
        if (last) m_channels.erase(it);
        if (cb) cb(due);
        if (last) return;
    }
}

qint64 HostBridge::addResource(std::any object)
{
    const qint64 rid = m_nextRid++;
    m_resources.insert(rid, std::move(object));
    return rid;
}

std::any HostBridge::resource(qint64 rid) const
{
    return m_resources.value(rid);
}

bool HostBridge::closeResource(qint64 rid)
{
    return m_resources.remove(rid) > 0;
}

void HostBridge::registerCoreCommands()
{
    registerCommand(u"event"_s, u"listen"_s, [this](QJsonObject args) -> QCoro::Task<BridgeResult> {
        const QString event = args.value(u"event").toString();
        const int callbackId = args.value(u"handler").toInt();
        if (event.isEmpty() || !m_callbacks.contains(callbackId))
            co_return BridgeResult::failure(u"listen needs an event and a handler"_s);
        const int eventId = m_nextId++;
        m_listeners.insert(eventId, Listener { event, callbackId });
        co_return BridgeResult::answer(eventId);
    });
    registerCommand(
        u"event"_s, u"unlisten"_s, [this](QJsonObject args) -> QCoro::Task<BridgeResult> {
            const int eventId = args.value(u"eventId").toInt();
            const auto it = m_listeners.constFind(eventId);
            // The event name must match as well as the id; otherwise nothing is removed, yet the
            // answer is still a success.
            if (it != m_listeners.constEnd() && it->event == args.value(u"event").toString()) {
                m_callbacks.remove(it->callbackId);
                m_listeners.erase(it);
            }
            co_return BridgeResult::answer();
        });
    registerCommand(
        u"resources"_s, u"close"_s, [this](QJsonObject args) -> QCoro::Task<BridgeResult> {
            // Closing an id that is not there is no error: the result is dropped and the command
            // succeeds.
            closeResource(args.value(u"rid").toInteger());
            co_return BridgeResult::answer();
        });
}
