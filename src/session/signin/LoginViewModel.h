// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <qcorotask.h>
#include <qqmlintegration.h>

class HostBridge;
class SignInController;
class SignInFlow;

/// The sign-in screen: starts a flow, sends the user to the browser, and
/// tells them what is happening until the callback comes back.
class LoginViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    /// "Try again", "Open the browser again", or empty while a busy indicator shows.
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    static constexpr int SlowAfterMs = 20000;

    LoginViewModel(SignInFlow &flow, SignInController &controller, HostBridge &bridge,
        QString identityHost, QObject *parent = nullptr);

    QString heading() const;
    QString text() const;
    QString actionText() const;
    bool busy() const { return actionText().isEmpty(); }

    /// On entry, "Try again" and "Open the browser again".
    Q_INVOKABLE void start(const QString &next = QString()) { startTask(next); }
    QCoro::Task<> startTask(QString next);
    Q_INVOKABLE void action() { start(m_next); }

Q_SIGNALS:
    void changed();

private:
    enum class Shown { Cancelled, Error, BrowserOpened, Redirecting };
    Shown shown() const;

    SignInFlow &m_flow;
    QPointer<SignInController> m_controller;
    HostBridge &m_bridge;
    QString m_identityHost;
    QString m_next;
    QString m_error;
    bool m_browserOpened = false;
    bool m_slow = false;
    bool m_cancelled = false;
    QTimer m_slowTimer;
};
