// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class ClientState;

/// Ends the session when the identity server has rejected the refresh token:
/// clears the stored session and sends the user to "/login". Does nothing
/// while the user is already signing in, entering a code or signing up, so a
/// late 401 cannot throw them off those screens, and runs once at a time.
class ForcedSignOut : public QObject {
    Q_OBJECT
public:
    explicit ForcedSignOut(ClientState &state, QObject *parent = nullptr);

    /// True when it signed the user out.
    bool run();

    /// "/login" and paths starting with "/login", "/otp" or "/signup".
    static bool isExemptPath(const QString &path);

Q_SIGNALS:
    void signedOut();

private:
    ClientState &m_state;
    bool m_running = false;
};
