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
/// signed out, the user summary and "Go to Dashboard" while signed in. Until
/// the token store has answered it is neither (loading): the page shows a
/// neutral state rather than guessing.
class LandingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool loading READ loading NOTIFY summaryChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY summaryChanged)
    Q_PROPERTY(bool signedOut READ signedOut NOTIFY summaryChanged)
    Q_PROPERTY(QString name READ name NOTIFY summaryChanged)
    Q_PROPERTY(QString email READ email NOTIFY summaryChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY summaryChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY summaryChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(QString headerButtonText READ headerButtonText NOTIFY buttonsChanged)
    Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY buttonsChanged)
    /// Why "Go to Dashboard" did not get anywhere (the server unreachable); empty otherwise.
    Q_PROPERTY(QString openError READ openError NOTIFY openingChanged)
public:
    struct Summary {
        QString name;
        QString email;
        QString avatar;
    };

    LandingViewModel(ApiClient &api, ClientState &state, UserStore &users,
        SessionController &session, QObject *parent = nullptr);

    bool loading() const;
    /// A session is present (the summary may still be empty).
    bool signedIn() const;
    bool signedOut() const { return !loading() && !signedIn(); }
    QString name() const { return m_summary ? m_summary->name : QString(); }
    QString email() const { return m_summary ? m_summary->email : QString(); }
    QString avatarUrl() const { return m_summary ? m_summary->avatar : QString(); }
    QString initials() const;
    bool opening() const;
    QString headerButtonText() const;
    QString mainButtonText() const;
    QString openError() const;

    /// From the stored user, else the access token's claims; none without a session.
    static std::optional<Summary> summaryFrom(const ClientState &state);

    /// On entry: refresh the profile in the background when signed in; when
    /// the token store has not answered yet, once it has.
    Q_INVOKABLE void enter();
    QCoro::Task<> refreshProfile();
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void openDashboard();

Q_SIGNALS:
    void summaryChanged();
    void openingChanged();
    void buttonsChanged();

private:
    void recompute();
    void storeAnswered();

    ApiClient &m_api;
    ClientState &m_state;
    UserStore &m_users;
    SessionController &m_session;
    std::optional<Summary> m_summary;
    bool m_entered = false;
    bool m_refreshed = false;
};
