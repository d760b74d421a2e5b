// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveNotifications.h"

#include "AlertOutputs.h"
#include "LiveLogging.h"
#include "LiveSources.h"
#include "NotificationStore.h"
#include "TicketHubChannel.h"
#include "core/ClientState.h"
#include "core/Router.h"
#include "host/bridge/HostBridge.h"
#include "service/ApiClient.h"

using namespace Qt::Literals::StringLiterals;

// Connects the ticket hub channel to the places where an alert shows up. A received message is
// first re-broadcast with its own-message flag, then described, and the result goes to the
// notification store and, if allowed, to the desktop. Opening the channel and loading the store go
// together in start, which also sets the nickname used for later reloads. The permission steps are
// coroutines that wait for the host bridge.
LiveNotifications::LiveNotifications(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
    // These six are used without a null check. The API client, router, desktop notifier, bridge
    // and own-id function may be left out.
    Q_ASSERT(m_deps.state && m_deps.visibility && m_deps.reachability && m_deps.store
        && m_deps.scheduler && m_deps.random);
    m_channel = new TicketHubChannel(*m_deps.state, *m_deps.visibility, *m_deps.reachability,
        *m_deps.scheduler, *m_deps.random, this);
    // The callback holds the plain pointer, so the API client must live as long as the channel can
    // ask for a renewal.
    if (ApiClient *api = m_deps.api)
        m_channel->setTokenRenewal([api] { return api->renewTokens(); });
    connect(m_channel, &TicketHubChannel::connectedChanged, this,
        &LiveNotifications::hubConnectedChanged);
    connect(m_channel, &TicketHubChannel::messageReceived, this, &LiveNotifications::handle);
}

LiveNotifications::~LiveNotifications() = default;

bool LiveNotifications::isHubConnected() const
{
    return m_channel->isConnected();
}

void LiveNotifications::start(const QString &nickname)
{
    const QString nick = nickname.isEmpty() ? m_deps.state->currentNickname() : nickname;
    // Entries are dropped only when the organisation changes, and before the new load; restarting
    // the same one keeps them.
    if (nick != m_nickname) m_deps.store->reset();
    m_nickname = nick;
    m_channel->open(nick);
    m_deps.store->load(nick);
}

void LiveNotifications::stop()
{
    m_channel->close();
}

void LiveNotifications::handle(const QJsonObject &message)
{
    const QString own = m_deps.ownUserId ? m_deps.ownUserId() : QString();
    // Sent before the event is judged, so listeners also get kinds that raise no alert.
    Q_EMIT ticketHubMessage(HubEvents::withOwnFlag(message, own));

    const QString path = m_deps.router ? m_deps.router->path() : QString();
    const HubAlert alert = HubEvents::describe(message, own, path);
    if (!alert.known) return;
    if (!alert.skip) {
        if (alert.toast)
            m_deps.store->showLiveToast(alert.title, alert.body, alert.type, alert.ticketId,
                message.value(u"type"_s).toString());
        else
            m_deps.store->addLocal(alert.title, alert.body, alert.type, alert.ticketId,
                message.value(u"type"_s).toString());
        // Not awaited: the permission question may take time, and the reload below does not depend
        // on it.
        notifyDesktop(
            alert.title, alert.body, alert.tag, alert.desktop == HubAlert::Desktop::Always);
    }
    // Also runs for a skipped alert, but not for an unknown kind.
    m_deps.store->reloadLater(NotificationStore::ReloadDelayMs, m_nickname);
}

// The texts are taken by value because the coroutine can outlive the caller's strings while it
// waits. A visible window suppresses the notification unless force is set. Without a bridge no
// permission is asked for.
QCoro::Task<> LiveNotifications::notifyDesktop(QString title, QString body, QString tag, bool force)
{
    if (!m_deps.desktop || (m_deps.visibility->isVisible() && !force)) co_return;
    QPointer<LiveNotifications> self(this);
    if (m_deps.bridge) {
        const QJsonObject args;
        const BridgeResult granted
            = co_await m_deps.bridge->invoke(u"plugin:notification|is_permission_granted"_s, args);
        if (!self || !granted.ok || !granted.value.toBool()) co_return;
    }
    m_deps.desktop->show(title, body, tag);
}

// Asks the user only if permission is not already granted and the bridge offers the request
// command; without a bridge it reports true.
QCoro::Task<bool> LiveNotifications::ensurePermission()
{
    if (!m_deps.bridge) co_return true;
    QPointer<LiveNotifications> self(this);
    const QJsonObject args;
    const BridgeResult granted
        = co_await m_deps.bridge->invoke(u"plugin:notification|is_permission_granted"_s, args);
    if (!self) co_return false;
    if (granted.ok && granted.value.toBool()) co_return true;
    if (!m_deps.bridge->hasCommand(u"plugin:notification|request_permission"_s)) co_return false;
    // No member is read after this wait, so self needs no second check.
    const BridgeResult asked
        = co_await m_deps.bridge->invoke(u"plugin:notification|request_permission"_s, args);
    co_return asked.ok && (asked.value.toString() == u"granted"_s || asked.value.toBool());
}
