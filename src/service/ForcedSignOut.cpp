// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/ForcedSignOut.h"

#include "core/ClientState.h"
#include "core/Logging.h"
#include "core/Router.h"

using namespace Qt::Literals::StringLiterals;

// Clears the session and moves to the login page, at most one run at a time and not from the
// sign-in screens.
ForcedSignOut::ForcedSignOut(ClientState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{ }

bool ForcedSignOut::isExemptPath(const QString &path)
{
    return path.startsWith("/login"_L1) || path.startsWith("/otp"_L1)
        || path.startsWith("/signup"_L1);
}

bool ForcedSignOut::run()
{
    if (m_running) return false;
    if (isExemptPath(m_state.router().path())) return false;
    // Set before the session is cleared, so a call to run() made from inside these steps returns
    // false.
    m_running = true;
    qCWarning(lcApi) << "[API] session rejected by the identity server: signing out";
    m_state.clearSession();
    // Navigation is synchronous: once it returns the next forced sign-out may run.
    m_state.router().navigate(u"/login"_s);
    m_running = false;
    // Listeners run with the session already cleared and the flag released.
    Q_EMIT signedOut();
    return true;
}
