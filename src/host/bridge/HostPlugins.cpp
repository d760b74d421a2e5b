// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/bridge/HostPlugins.h"

#include "core/Logging.h"
#include "host/DeepLinkDispatcher.h"
#include "host/bridge/HostBridge.h"
#include "host/updater/Updater.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QJsonArray>
#include <QPointer>
#include <QProcess>
#include <qcorosignal.h>

using namespace Qt::Literals::StringLiterals;

namespace HostPlugins {

// Registers the host's own commands on a HostBridge and supplies the desktop defaults behind them.
// Handlers take a JSON object and answer a BridgeResult; what they need from the process comes
// from HostPluginDeps, where an empty function falls back to a default defined here. The bridge,
// the dispatcher and the updater are held through QPointer, because stored handlers may run after
// one of them has gone. The two updater commands share state kept in the bridge: the check stores
// the offered update as a resource and answers its rid, and the install looks that rid up again,
// so a check has to come first.
bool isOpenableUrl(const QUrl &url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // A mailto URL has no host and carries its recipient in the path, so "mailto:" and
    // "mailto:?subject=x" are both refused.
    if (scheme == u"mailto") return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void restartProcess()
{
    // The new process starts before this one ends; the single-instance server
    // is gone by the time it asks, because it waits for our exit below.
    const QStringList args = QCoreApplication::arguments().mid(1);
    // The program path is passed separately, so the arguments start after index 0: "desk --a b"
    // hands on "--a" and "b".
    QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
    // exit() only tells the event loop to stop and then returns, so the caller still runs to its
    // end.
    QCoreApplication::exit(0);
}

namespace {
// One call to the bus daemon (not a coroutine: gcc 12 mishandles temporaries
// inside co_await).
QDBusPendingCall askBus(const QDBusConnection &bus, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s,
        u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, method);
    call.setArguments(args);
    // After 5000 ms without a reply the call finishes with an error, which bounds the wait in
    // answerOf.
    return bus.asyncCall(call, 5000);
}

// The first argument of the answer, once it came, without blocking the event loop.
QCoro::Task<QVariant> answerOf(QDBusPendingCall call)
{
    // The watcher lives in the coroutine frame, so it survives the suspension on the next line.
    QDBusPendingCallWatcher watcher(call);
    if (!watcher.isFinished()) co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    // Errors, timeouts and empty replies all become an invalid QVariant. It reads as false through
    // toBool() and as an empty list through toStringList(), so callers need no error path of their
    // own.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return QVariant();
    co_return reply.arguments().constFirst();
}
} // namespace

QCoro::Task<bool> notificationServerAvailable()
{
#ifdef Q_OS_LINUX
    const QString name = u"org.freedesktop.Notifications"_s;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus neither question below can be answered, so the result is no.
    if (!bus.isConnected()) co_return false;
    const QVariantList nameArgs { name };
    const QDBusPendingCall ownerCall = askBus(bus, u"NameHasOwner"_s, nameArgs);
    const QVariant owned = co_await answerOf(ownerCall);
    // A running server settles the question; the second call is made only when the name has no
    // owner yet.
    if (owned.toBool()) co_return true;
    // A server the bus starts on the first notification counts as there.
    const QDBusPendingCall listCall = askBus(bus, u"ListActivatableNames"_s, QVariantList());
    const QVariant startable = co_await answerOf(listCall);
    co_return startable.toStringList().contains(name);
#else
    co_return true;
#endif
}

namespace {
// An empty date or note text is sent as JSON null, which OfferedUpdate::fromJson reads back as an
// empty string.
QJsonObject updateJson(const UpdateInfo &u, qint64 rid)
{
    return { { u"rid"_s, rid }, { u"currentVersion"_s, u.currentVersion },
        { u"version"_s, u.version },
        { u"date"_s, u.date.isEmpty() ? QJsonValue() : QJsonValue(u.date) },
        { u"body"_s, u.notes.isEmpty() ? QJsonValue() : QJsonValue(u.notes) },
        { u"rawJson"_s, u.raw } };
}

// The handler keeps the pointer, not a copy of the text, so the message must outlive it. String
// constants, as passed below, do.
HostBridge::Handler fails(const char *message)
{
    return [message](QJsonObject) -> QCoro::Task<BridgeResult> {
        co_return BridgeResult::failure(QString::fromLatin1(message));
    };
}
} // namespace

void registerAll(HostBridge &bridge, const HostPluginDeps &deps)
{
    // The handlers are stored in the bridge itself; this pointer turns null when the bridge is
    // destroyed, where a captured reference would dangle.
    QPointer<HostBridge> b(&bridge);

    // deep-link
    if (deps.deepLinks) {
        QPointer<DeepLinkDispatcher> links(deps.deepLinks);
        bridge.registerCommand(
            u"deep-link"_s, u"get_current"_s, [links](QJsonObject) -> QCoro::Task<BridgeResult> {
                // No link is answered as null, not as an empty array.
                if (!links || links->current().isEmpty()) co_return BridgeResult::answer();
                co_return BridgeResult::answer(QJsonArray::fromStringList(links->current()));
            });
        // With the bridge as context object, the connection ends when either side is destroyed.
        QObject::connect(deps.deepLinks, &DeepLinkDispatcher::event, &bridge,
            [b](const QString &name, const QVariant &payload) {
                if (b) b->emitEvent(name, QJsonValue::fromVariant(payload));
            });
    }

    // opener
    const auto openUrl = deps.openUrl ? deps.openUrl : openWithDesktop;
    // The handler owns a copy of the chosen opener, since deps is only borrowed for the length of
    // this call.
    bridge.registerCommand(
        u"opener"_s, u"open_url"_s, [openUrl](QJsonObject args) -> QCoro::Task<BridgeResult> {
            // StrictMode rejects a malformed URL instead of repairing it. A missing argument
            // becomes an empty, invalid URL and is refused the same way.
            const QUrl url(args.value(u"url").toString(), QUrl::StrictMode);
            if (!isOpenableUrl(url))
                co_return BridgeResult::failure(u"Not allowed to open this URL"_s);
            if (!openUrl(url)) co_return BridgeResult::failure(u"Failed to open the URL"_s);
            co_return BridgeResult::answer();
        });

    // web-auth and push exist on mobile builds only
    bridge.registerCommand(u"web-auth"_s, u"authenticate"_s, fails(WebAuthUnavailable));
    // The listener registration appears in two spellings, and both get the same failing answer.
    for (const auto *command : { "request_permission", "get_token", "take_pending_link",
             "register_listener", "registerListener", "remove_listener" })
        bridge.registerCommand(u"push"_s, QString::fromLatin1(command), fails(PushUnavailable));

    // notification, app, process
    const auto allowed
        = deps.notificationsAllowed ? deps.notificationsAllowed : notificationServerAvailable;
    bridge.registerCommand(u"notification"_s, u"is_permission_granted"_s,
        [allowed](QJsonObject) -> QCoro::Task<BridgeResult> {
            const bool granted = co_await allowed();
            co_return BridgeResult::answer(granted);
        });
    const QString version = deps.version;
    bridge.registerCommand(
        u"app"_s, u"version"_s, [version](QJsonObject) -> QCoro::Task<BridgeResult> {
            co_return BridgeResult::answer(version);
        });
    const auto restart = deps.restart ? deps.restart : restartProcess;
    bridge.registerCommand(
        u"process"_s, u"restart"_s, [restart](QJsonObject) -> QCoro::Task<BridgeResult> {
            // The default restart returns after asking the event loop to stop, so the answer below
            // is still produced.
            restart();
            co_return BridgeResult::answer();
        });

    // updater
    if (deps.updater) {
        QPointer<Updater> updater(deps.updater);
        bridge.registerCommand(
            u"updater"_s, u"check"_s, [b, updater](QJsonObject args) -> QCoro::Task<BridgeResult> {
                if (!updater) co_return BridgeResult::failure(u"The updater is not available"_s);
                // A missing or non-numeric timeout gives 15000, and so do 0 and negative values;
                // 3000 passes unchanged.
                const int timeout = args.value(u"timeout").toInt(15000);
                const UpdateCheck check = co_await updater->check(timeout > 0 ? timeout : 15000);
                // The bridge may have been destroyed during the wait, and the resource below needs
                // it.
                if (!b) co_return BridgeResult::failure(u"The host has gone"_s);
                if (check.failed()) co_return BridgeResult::failure(check.error);
                // A null answer means there is no newer version; UpdateFlow::check relies on this.
                if (!check.update) co_return BridgeResult::answer();
                // The install command takes the update from this stored copy, not from the JSON,
                // so the caller only has to hand back the rid.
                const qint64 rid = b->addResource(*check.update);
                co_return BridgeResult::answer(updateJson(*check.update, rid));
            });
        bridge.registerCommand(u"updater"_s, u"download_and_install"_s,
            [b, updater](QJsonObject args) -> QCoro::Task<BridgeResult> {
                if (!updater || !b)
                    co_return BridgeResult::failure(u"The updater is not available"_s);
                const std::any held = b->resource(args.value(u"rid").toInteger());
                // The pointer form of any_cast gives null for an empty value or another type
                // instead of throwing. It points into held, which must therefore stay in scope.
                const auto *update = std::any_cast<UpdateInfo>(&held);
                if (!update)
                    co_return BridgeResult::failure(u"The update is no longer available"_s);
                const QJsonValue channel = args.value(u"onEvent");
                // The callback captures this counter by reference, so events may arrive only while
                // this coroutine is still running.
                qint64 index = 0;
                // Named, not a temporary inside co_await (gcc 12 destroys those twice).
                const std::function<void(const Updater::Event &)> onEvent =
                    [b, channel, &index](const Updater::Event &e) {
                        if (!b) return;
                        QJsonObject msg;
                        switch (e.kind) {
                        case Updater::Event::Started:
                            // A negative length means the size is unknown; contentLength is then
                            // left out, and the receiver reads it as 0.
                            msg = { { u"event"_s, u"Started"_s },
                                { u"data"_s,
                                    e.length >= 0 ? QJsonObject { { u"contentLength"_s, e.length } }
                                                  : QJsonObject {} } };
                            break;
                        case Updater::Event::Progress:
                            msg = { { u"event"_s, u"Progress"_s },
                                { u"data"_s, QJsonObject { { u"chunkLength"_s, e.length } } } };
                            break;
                        case Updater::Event::Finished:
                            msg = { { u"event"_s, u"Finished"_s } };
                            break;
                        }
                        // Channel messages are delivered in index order, so numbers must run from
                        // 0 without gaps: Started 0, two chunks 1 and 2, Finished 3. Finished also
                        // carries the end mark that lets the bridge free the channel.
                        b->sendOnChannel(channel, index++, msg, e.kind == Updater::Event::Finished);
                    };
                const UpdateInfo offered = *update;
                const QString error = co_await updater->downloadAndInstall(offered, onEvent);
                // The updater reports failure as text, and an empty string means success.
                if (!error.isEmpty()) co_return BridgeResult::failure(error);
                co_return BridgeResult::answer();
            });
    }
}

} // namespace HostPlugins
