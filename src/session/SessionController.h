// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class ClientState;
class UserStore;

/// The session's two ways in and out: opening the organisation's dashboard
/// and signing out. The session itself is nothing but the stored tokens.
class SessionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY sessionChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
public:
    /// Steps of sign-out that other areas own (push device, availability);
    /// each is started with the tokens still stored and not waited for.
    using SignOutStep = std::function<void()>;

    SessionController(ApiClient &api, ClientState &state, QString appId, QString clientId,
        QObject *parent = nullptr);

    bool hasSession() const;
    bool opening() const { return m_opening; }
    void addSignOutStep(SignOutStep step) { m_signOutSteps.push_back(std::move(step)); }

    /// Goes to the preferred organisation's dashboard, or to sign-in or
    /// organisation creation when that is where the user has to go.
    Q_INVOKABLE void openDashboard() { openDashboardTask(); }
    QCoro::Task<> openDashboardTask();
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void sessionChanged();
    void openingChanged();

private:
    void setOpening(bool opening);

    ApiClient &m_api;
    ClientState &m_state;
    QString m_appId;
    QString m_clientId;
    bool m_opening = false;
    std::vector<SignOutStep> m_signOutSteps;
};
