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
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(QString openError READ openError NOTIFY openingChanged)
public:
    /// Shown when the identity server cannot be reached while opening the
    /// dashboard; the session stays and the user may try again.
    static inline const QString UnreachableText
        = QStringLiteral("Could not reach the Ombrel server. Check your connection and try again.");

    /// Steps of sign-out that other areas own (push device, availability);
    /// each is started with the tokens still stored and not waited for.
    using SignOutStep = std::function<void()>;

    SessionController(ApiClient &api, ClientState &state, QString appId, QString clientId,
        QObject *parent = nullptr);

    bool hasSession() const;
    bool opening() const { return m_opening; }
    /// The token store has answered (see ClientState::isReady()).
    bool isReady() const;
    /// Why the last open-dashboard did not get anywhere; empty when it did.
    QString openError() const { return m_openError; }
    void addSignOutStep(SignOutStep step) { m_signOutSteps.push_back(std::move(step)); }

    /// Goes to the preferred organisation's dashboard, or to sign-in or
    /// organisation creation when that is where the user has to go.
    Q_INVOKABLE void openDashboard() { openDashboardTask(); }
    QCoro::Task<> openDashboardTask();
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void sessionChanged();
    void openingChanged();
    void readyChanged();

private:
    void setOpening(bool opening, const QString &error = {});
    QString preferredOrganisationId() const;

    ApiClient &m_api;
    ClientState &m_state;
    QString m_appId;
    QString m_clientId;
    bool m_opening = false;
    QString m_openError;
    std::vector<SignOutStep> m_signOutSteps;
};
