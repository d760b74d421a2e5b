// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LiveTimers.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <qcorotask.h>

#include <functional>

class ApiClient;
class ClientState;

/// One entry of the notification list, from the service or made here from a
/// live event (`local`: random id, never sent to the service).
struct Notification {
    Notification() = default;
    QString id;
    QString title;
    QString body;
    QString type; // "info", "warning", "error"
    QString eventType;
    QString ticketId;
    qint64 createdAt = 0; // ms since the epoch
    bool read = false;
    bool local = false;

    static Notification fromJson(const QJsonObject &o, qint64 nowMs);
    /// "info" unless the event kind is one of the SLA ones.
    static QString typeOf(const QString &eventType);
};

/// A live-event toast as the shell's toast service shows it.
struct LiveToast {
    LiveToast() = default;
    QString id;
    QString title;
    QString body;
    QString type;
    QString ticketId;
    int durationMs = 5000;
};

/// Where live toasts go: the shell's toast service. show() puts one up,
/// dismiss() takes one down (expired or pushed out of the stack).
struct ToastSink {
    ToastSink() = default;
    std::function<void(const LiveToast &)> show;
    std::function<void(const QString &id)> dismiss;
};

/// The notification list of the current organisation, newest first, with the
/// unread count; one load in flight at most, one debounced reload pending.
/// Also keeps the stack of live toasts (at most four, 5 s each).
class NotificationStore : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        BodyRole,
        TypeRole,
        EventTypeRole,
        TicketIdRole,
        CreatedAtRole,
        ReadRole,
        LocalRole,
        AgeRole,
    };
    static constexpr int ReloadDelayMs = 1500;
    static constexpr int LiveToastMs = 5000;
    static constexpr int MaxLiveToasts = 4;
    static constexpr int ToneSpacingMs = 250;
    /// Entries kept at most: a steady stream of events never lets the
    /// debounced reload run, and the list must not grow without end.
    static constexpr int MaxEntries = 200;

    NotificationStore(ApiClient &api, ClientState &state, Clock &clock, Scheduler &scheduler,
        QObject *parent = nullptr);
    ~NotificationStore() override;

    void setToastSink(ToastSink sink) { m_sink = std::move(sink); }
    /// Played for every local entry, at most once per 250 ms.
    void setSound(std::function<void()> play) { m_sound = std::move(play); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<Notification> entries() const { return m_entries; }
    int unreadCount() const { return m_unread; }
    QList<LiveToast> liveToasts() const { return m_toasts; }
    bool isReloadPending() const { return m_reloadTimer != 0; }
    bool isLoading() const { return m_loading; }

    /// Nickname empty: the current organisation.
    QCoro::Task<> load(QString nickname = {});
    void reloadLater(int delayMs = ReloadDelayMs, const QString &nickname = {});
    void addLocal(const QString &title, const QString &body, const QString &type,
        const QString &ticketId, const QString &eventType = {});
    Q_INVOKABLE void markRead(const QString &id, const QString &nickname = {});
    Q_INVOKABLE void markAllRead(const QString &nickname = {});
    Q_INVOKABLE void clearAll(const QString &nickname = {});
    void showLiveToast(const QString &title, const QString &body, const QString &type,
        const QString &ticketId, const QString &eventType = {});
    Q_INVOKABLE void dismissToast(const QString &id);
    /// Forgets everything (organisation changed, sign-out); nothing is sent.
    void reset();

    /// "Just now", "<m>m ago", "<h>h ago", else the local date.
    static QString ageText(qint64 createdAtMs, qint64 nowMs);
    /// Asks views to recompute the ages.
    void refreshAges();

Q_SIGNALS:
    void unreadCountChanged();
    void countChanged();
    void loaded();

private:
    QString nick(const QString &nickname) const;
    void setUnread(int count);
    void replace(QList<Notification> entries, int unread);
    void send(const QString &nickname, QString path, QByteArray method, bool withOrgId);
    void playSound();

    ApiClient &m_api;
    ClientState &m_state;
    Clock &m_clock;
    Scheduler &m_scheduler;
    ToastSink m_sink;
    std::function<void()> m_sound;
    QList<Notification> m_entries;
    QList<LiveToast> m_toasts;
    QHash<QString, Scheduler::Id> m_toastTimers;
    int m_unread = 0;
    bool m_loading = false;
    quint64 m_generation = 0;
    Scheduler::Id m_reloadTimer = 0;
    qint64 m_lastToneMs = std::numeric_limits<qint64>::min() / 2;
};
