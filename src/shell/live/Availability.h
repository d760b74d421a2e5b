// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LiveTimers.h"

#include <QObject>
#include <QPointer>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class ApiResponse;
class ClientState;
class VisibilitySource;

/// Input in the main window counts as activity: install on the window.
class ActivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
Q_SIGNALS:
    void activity();
};

/// The agent's check-in state for the current organisation: the account
/// menu's switch, the automatic check-out after 15 minutes without input,
/// the check-in on the next input within an hour of it, and the check-out at
/// sign-out.
class Availability : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool available READ isAvailable NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool unsupported READ isUnsupported NOTIFY changed)
    /// The account menu's row is shown.
    Q_PROPERTY(bool rowVisible READ isRowVisible NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
public:
    static constexpr qint64 IdleLimitMs = 900'000;
    static constexpr qint64 ReturnWindowMs = 3'600'000;
    static constexpr qint64 CheckEveryMs = 30'000;

    Availability(ApiClient &api, ClientState &state, Clock &clock, Scheduler &scheduler,
        QObject *parent = nullptr);
    ~Availability() override;

    /// A toast for a refused switch change: (text, type).
    void setToast(std::function<void(const QString &, const QString &)> toast)
    {
        m_toast = std::move(toast);
    }

    bool isAvailable() const { return m_available; }
    QString reason() const { return m_reason; }
    bool isLoaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }
    bool isUnsupported() const { return m_unsupported; }
    bool isRowVisible() const { return m_loaded && !m_unsupported; }
    QString nickname() const { return m_nickname; }
    qint64 changedAt() const { return m_changedAt; } // -1: unknown
    QString title() const;
    QString detail() const;

    QCoro::Task<> load(QString nickname);
    QCoro::Task<bool> set(bool available, QString reason = QStringLiteral("manual"));
    /// The switch: Set(value, "manual"), with the error toast when refused.
    Q_INVOKABLE void toggle(bool available);

    /// Starts the idle check; \a visibility (optional) counts coming back as activity.
    void startTracking(VisibilitySource *visibility = nullptr);
    void stopTracking();
    /// Input in the window.
    void activity();

    /// The sign-out step: checks out with reason "logout" when checked in.
    void signOff();

Q_SIGNALS:
    void changed();

private:
    void apply(const QString &nickname, const ApiResponse &res);
    void scheduleCheck();
    void idleCheck();

    ApiClient &m_api;
    ClientState &m_state;
    Clock &m_clock;
    Scheduler &m_scheduler;
    std::function<void(const QString &, const QString &)> m_toast;
    bool m_available = false;
    QString m_reason = QStringLiteral("manual");
    qint64 m_changedAt = -1;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_unsupported = false;
    QString m_nickname;
    QString m_baseUrl;
    qint64 m_lastActivity = 0;
    bool m_tracking = false;
    Scheduler::Id m_check = 0;
    QPointer<VisibilitySource> m_visibility;
    QMetaObject::Connection m_visibleConnection;
};
