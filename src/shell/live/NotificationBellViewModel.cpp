// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationBellViewModel.h"

#include "NotificationStore.h"
#include "core/ClientState.h"
#include "core/Router.h"
#include "service/Request.h"

using namespace Qt::Literals::StringLiterals;

// Turns the notification store into what the bell and its panel show, and passes clicks back to
// it. Nothing is cached: both store signals become changed, after which the getters read the store
// again. The store is held weakly; once it is gone the count is 0, the list is empty and the
// actions do nothing.
NotificationBellViewModel::NotificationBellViewModel(
    NotificationStore &store, ClientState &state, Router &router, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_state(state)
    , m_router(router)
{
    connect(
        &store, &NotificationStore::unreadCountChanged, this, &NotificationBellViewModel::changed);
    connect(&store, &NotificationStore::countChanged, this, &NotificationBellViewModel::changed);
}

QObject *NotificationBellViewModel::model() const
{
    return m_store.data();
}
int NotificationBellViewModel::unreadCount() const
{
    return m_store ? m_store->unreadCount() : 0;
}
bool NotificationBellViewModel::isEmpty() const
{
    return !m_store || m_store->rowCount() == 0;
}

QString NotificationBellViewModel::countBadge(int count, int limit)
{
    // With a limit of 9, a count of 9 gives "9" and 10 gives "9+".
    if (count <= 0) return {};
    return count > limit ? QString::number(limit) + u"+"_s : QString::number(count);
}

void NotificationBellViewModel::panelOpened()
{
    if (!m_store) return;
    // The ages are corrected at once, while the reload has to wait for its answer.
    m_store->refreshAges();
    m_store->load();
}

void NotificationBellViewModel::readAll()
{
    if (m_store) m_store->markAllRead();
}

void NotificationBellViewModel::clearAll()
{
    if (m_store) m_store->clearAll();
}

void NotificationBellViewModel::activate(int row)
{
    if (!m_store || row < 0 || row >= m_store->rowCount()) return;
    const QModelIndex index = m_store->index(row);
    // Both values are copied out before markRead(), whose signals may lead to changes in the list.
    const QString id = index.data(NotificationStore::IdRole).toString();
    const QString ticket = index.data(NotificationStore::TicketIdRole).toString();
    m_store->markRead(id);
    Q_EMIT closeRequested();
    const QString nick = m_state.currentNickname();
    // An entry without a ticket is only marked read and closes the panel.
    if (!ticket.isEmpty() && !nick.isEmpty())
        m_router.navigate(
            u"/"_s + UrlTools::segment(nick) + u"/tickets/"_s + UrlTools::segment(ticket));
}
