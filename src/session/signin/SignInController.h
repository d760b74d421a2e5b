// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/signin/SignInFlow.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class ClientState;
class HostBridge;
class UserStore;

/// Completes a sign-in from the identity server's callback and watches the
/// host's deep links for it. Whatever goes wrong on the way lands in
/// callbackError, which the sign-in screen shows.
class SignInController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
public:
    using Progress = std::function<void(const QString &)>;

    SignInController(SignInFlow &flow, ApiClient &api, ClientState &state, UserStore &users,
        QString appId, QObject *parent = nullptr);
    ~SignInController() override;

    QString callbackError() const { return m_callbackError; }
    void setCallbackError(const QString &error);

    /// Exchanges the callback for tokens, loads the user and the organisations,
    /// makes the first one current and opens it. Empty on success, else why not.
    QCoro::Task<QString> complete(QUrlQuery callback, Progress progress = {});

    /// True when \a url is a sign-in callback of ours; each URL is handled once per run.
    bool handleDeepLink(const QString &url);
    static bool isCallbackUrl(const QUrl &url);

    /// Subscribes to the host's deep-link event, then handles the links of
    /// this launch. Stops with stopListening() or the controller's end.
    QCoro::Task<> startListening(HostBridge &bridge);
    void stopListening();

Q_SIGNALS:
    void callbackErrorChanged();
    /// A sign-in finished and navigation has happened.
    void signedIn();

private:
    QCoro::Task<> runCallback(QUrlQuery query);

    SignInFlow &m_flow;
    ApiClient &m_api;
    ClientState &m_state;
    UserStore &m_users;
    QString m_appId;
    QString m_callbackError;
    QSet<QString> m_handled;
    QPointer<HostBridge> m_bridge;
    int m_listenerId = 0;
};
