// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QTimer>
#include <qqmlintegration.h>

class Clock;

/// Transient messages: what every screen uses to report the outcome of a
/// user action. The list is the toast stack the shell shows (oldest first,
/// newest at the bottom); each toast leaves when its time is up or when it
/// is dismissed. Time comes from the injected clock, so tests move it.
class ToastService : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, BodyRole, KindRole, TicketIdRole };

    static constexpr int DefaultDurationMs = 4000;
    /// The stack keeps the newest this many.
    static constexpr int MaxVisible = 4;

    struct Toast {
        Toast() = default;
        QString id;
        QString title;
        QString body;
        QString kind; // "info", "success", "warning", "error"
        QString ticketId;
        qint64 expiresAtMs = 0;
    };

    explicit ToastService(Clock &clock, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_toasts.size()); }
    QList<Toast> toasts() const { return m_toasts; }

    /// Shows a toast for \a durationMs; an unknown \a kind is shown as "info".
    /// Returns its id.
    Q_INVOKABLE QString show(const QString &title, const QString &kind = QStringLiteral("info"),
        int durationMs = DefaultDurationMs, const QString &body = {}, const QString &ticketId = {});
    Q_INVOKABLE void dismiss(const QString &id);
    /// Removes the toasts whose time is up by the clock; the timer calls it.
    void removeExpired();

    /// A click or Enter on a toast: announces its ticket, when it has one.
    Q_INVOKABLE void activate(const QString &id);

Q_SIGNALS:
    void countChanged();
    void ticketActivated(const QString &ticketId);

private:
    void removeAt(int row);
    void schedule();

    Clock &m_clock;
    QTimer m_timer;
    QList<Toast> m_toasts;
};
