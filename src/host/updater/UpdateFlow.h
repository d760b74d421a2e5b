// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class HostBridge;
class KeyValueStore;

/// An update as the host's updater offers it.
struct OfferedUpdate {
    OfferedUpdate() = default;
    qint64 rid = 0;
    QString version;
    QString currentVersion;
    QString notes;
    QString date;

    static OfferedUpdate fromJson(const QJsonObject &o);
};

/// Checking for and installing updates through the host's commands, shared
/// by the update banner and the "Check for updates" row.
namespace UpdateFlow {
struct Check {
    Check() = default;
    enum Status { Update, Current, Error, Unsupported } status = Current;
    OfferedUpdate update;
    QString error;
};
/// Progress as a fraction, or none while the size is unknown.
using Progress = std::function<void(std::optional<double>)>;

QCoro::Task<Check> check(HostBridge &bridge, bool desktop);
/// Downloads and installs, then restarts the program. Empty on success
/// (the process is restarting), else the failure's message.
QCoro::Task<QString> install(HostBridge &bridge, qint64 rid, Progress progress);
/// The text under a running install: "Downloading…", "Installing, the app
/// will restart…" or the rounded percentage.
QString progressText(std::optional<double> progress);
} // namespace UpdateFlow

/// The banner at the top of the window: offers a newer version 8 s after start
/// and every 6 hours, unless the user said "Later" to that very version.
class UpdateBannerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool installing READ installing NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    /// -1 while the size is unknown, else 0..1.
    Q_PROPERTY(double progress READ progressValue NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    static constexpr int FirstCheckMs = 8000;
    static constexpr int CheckEveryMs = 360 * 60 * 1000;

    UpdateBannerViewModel(
        HostBridge &bridge, KeyValueStore &session, bool desktop, QObject *parent = nullptr);

    bool isVisible() const { return m_offer.has_value(); }
    QString text() const;
    bool installing() const { return m_installing; }
    QString progressText() const { return UpdateFlow::progressText(m_progress); }
    double progressValue() const { return m_progress.value_or(-1); }
    QString error() const { return m_error; }

    /// Starts the timers (8 s, then every 6 hours).
    void start();
    QCoro::Task<> checkNow();
    Q_INVOKABLE void updateNow() { updateNowTask(); }
    QCoro::Task<> updateNowTask();
    Q_INVOKABLE void later();

Q_SIGNALS:
    void changed();

private:
    HostBridge &m_bridge;
    KeyValueStore &m_session;
    bool m_desktop;
    QTimer m_first;
    QTimer m_every;
    std::optional<OfferedUpdate> m_offer;
    bool m_installing = false;
    std::optional<double> m_progress;
    QString m_error;
};

/// The "Check for updates" row of the profile screen.
class UpdateCheckViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QString foundText READ foundText NOTIFY changed)
    Q_PROPERTY(bool installing READ installing NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
public:
    UpdateCheckViewModel(
        HostBridge &bridge, QString updateHost, bool desktop, QObject *parent = nullptr);

    QString state() const; // "idle", "checking", "current", "found", "error"
    QString secondaryText() const;
    bool isEnabled() const { return m_state != State::Checking && !m_installing; }
    QString foundText() const;
    bool installing() const { return m_installing; }
    QString progressText() const { return UpdateFlow::progressText(m_progress); }

    Q_INVOKABLE void press() { pressTask(); }
    QCoro::Task<> pressTask();
    Q_INVOKABLE void updateNow() { updateNowTask(); }
    QCoro::Task<> updateNowTask();

Q_SIGNALS:
    void changed();

private:
    enum class State { Idle, Checking, Current, Found, Error };

    HostBridge &m_bridge;
    QString m_host;
    bool m_desktop;
    State m_state = State::Idle;
    OfferedUpdate m_update;
    QString m_error;
    bool m_installing = false;
    std::optional<double> m_progress;
};
