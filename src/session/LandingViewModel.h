// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class ClientState;
class SessionController;
class UserStore;

/// The landing page's session actions: "Sign In" / "Get Started" while
/// signed out, the user summary and "Go to Dashboard" while signed in.
class LandingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY summaryChanged)
    Q_PROPERTY(QString name READ name NOTIFY summaryChanged)
    Q_PROPERTY(QString email READ email NOTIFY summaryChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY summaryChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY summaryChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(QString headerButtonText READ headerButtonText NOTIFY openingChanged)
    Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY openingChanged)
public:
    struct Summary {
        QString name;
        QString email;
        QString avatar;
    };

    LandingViewModel(ApiClient &api, ClientState &state, UserStore &users,
        SessionController &session, QObject *parent = nullptr);

    bool signedIn() const { return m_summary.has_value(); }
    QString name() const { return m_summary ? m_summary->name : QString(); }
    QString email() const { return m_summary ? m_summary->email : QString(); }
    QString avatarUrl() const { return m_summary ? m_summary->avatar : QString(); }
    QString initials() const;
    bool opening() const;
    QString headerButtonText() const;
    QString mainButtonText() const;

    /// From the stored user, else the access token's claims; none without a session.
    static std::optional<Summary> summaryFrom(const ClientState &state);

    /// On entry: refresh the profile in the background when signed in.
    Q_INVOKABLE void enter() { refreshProfile(); }
    QCoro::Task<> refreshProfile();
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void openDashboard();

Q_SIGNALS:
    void summaryChanged();
    void openingChanged();

private:
    void recompute();

    ApiClient &m_api;
    ClientState &m_state;
    UserStore &m_users;
    SessionController &m_session;
    std::optional<Summary> m_summary;
};
