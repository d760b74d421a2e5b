// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class NotificationStore;
class Router;
class ClientState;

/// The bell and its panel: badges, the list, and what clicking does.
class NotificationBellViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QObject *model READ model CONSTANT)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    /// On the bell: "9+" above 9, empty at 0.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    /// On the panel's heading: "99+" above 99, empty at 0.
    Q_PROPERTY(QString panelBadgeText READ panelBadgeText NOTIFY changed)
    Q_PROPERTY(bool canReadAll READ canReadAll NOTIFY changed)
    Q_PROPERTY(bool canClearAll READ canClearAll NOTIFY changed)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY changed)
public:
    NotificationBellViewModel(
        NotificationStore &store, ClientState &state, Router &router, QObject *parent = nullptr);

    QObject *model() const;
    int unreadCount() const;
    QString badgeText() const { return countBadge(unreadCount(), 9); }
    QString panelBadgeText() const { return countBadge(unreadCount(), 99); }
    bool canReadAll() const { return unreadCount() > 0; }
    bool canClearAll() const { return !isEmpty(); }
    bool isEmpty() const;

    /// The panel opened: ages are recomputed and the list reloaded.
    Q_INVOKABLE void panelOpened();
    Q_INVOKABLE void readAll();
    Q_INVOKABLE void clearAll();
    /// Marks the entry read and, when it has a ticket, opens it.
    Q_INVOKABLE void activate(int row);

    static QString countBadge(int count, int limit);

Q_SIGNALS:
    void changed();
    /// The panel should close (an entry was activated).
    void closeRequested();

private:
    QPointer<NotificationStore> m_store;
    ClientState &m_state;
    Router &m_router;
};
