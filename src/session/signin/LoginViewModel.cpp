// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/signin/LoginViewModel.h"

#include "host/bridge/HostBridge.h"
#include "session/signin/SignInController.h"
#include "session/signin/SignInFlow.h"

using namespace Qt::Literals::StringLiterals;

// Derives the sign-in screen's heading, text and action from shown(), which reduces a few flags
// and two error sources to one state. startTask() resets the previous attempt, begins a flow and
// has the host open its URL. Errors of that step are kept here, while those of the later callback
// are read from the controller; either way changed() makes QML read the texts again.
LoginViewModel::LoginViewModel(SignInFlow &flow, SignInController &controller, HostBridge &bridge,
    QString identityHost, QObject *parent)
    : QObject(parent)
    , m_flow(flow)
    , m_controller(&controller)
    , m_bridge(bridge)
    , m_identityHost(std::move(identityHost))
{
    // Runs once per opened browser. After 20000 ms actionText() turns from empty to "Open the
    // browser again", which also ends busy().
    m_slowTimer.setSingleShot(true);
    m_slowTimer.setInterval(SlowAfterMs);
    connect(&m_slowTimer, &QTimer::timeout, this, [this] {
        m_slow = true;
        Q_EMIT changed();
    });
    // A callback error alters shown() without touching a field of this object, so the controller's
    // signal is passed on as changed().
    connect(&controller, &SignInController::callbackErrorChanged, this, &LoginViewModel::changed);
}

LoginViewModel::Shown LoginViewModel::shown() const
{
    const QString callbackError = m_controller ? m_controller->callbackError() : QString();
    if (m_cancelled && m_error.isEmpty() && callbackError.isEmpty()) return Shown::Cancelled;
    // Tested before m_browserOpened, which is still true when the callback fails after the browser
    // was opened.
    if (!m_error.isEmpty() || !callbackError.isEmpty()) return Shown::Error;
    if (m_browserOpened) return Shown::BrowserOpened;
    return Shown::Redirecting;
}

QString LoginViewModel::heading() const
{
    switch (shown()) {
    case Shown::Cancelled:
        return u"Sign-in was cancelled"_s;
    case Shown::Error:
        return u"Sign-in didn't finish"_s;
    case Shown::BrowserOpened:
        return u"Finish signing in in your browser"_s;
    case Shown::Redirecting:
        break;
    }
    return u"Redirecting to sign-in…"_s;
}

QString LoginViewModel::text() const
{
    switch (shown()) {
    case Shown::Cancelled:
        return u"Sign-in was cancelled. Try again."_s;
    case Shown::Error:
        // In this state at least one error is set. If it isn't m_error, it came from m_controller,
        // which is therefore not null here.
        return !m_error.isEmpty() ? m_error : m_controller->callbackError();
    case Shown::BrowserOpened:
        return u"We opened Ombrel sign-in outside the app so your saved password is available. Come back here when you're done."_s;
    case Shown::Redirecting:
        break;
    }
    return u"One moment — sending you to "_s + m_identityHost;
}

QString LoginViewModel::actionText() const
{
    switch (shown()) {
    case Shown::Cancelled:
    case Shown::Error:
        return u"Try again"_s;
    case Shown::BrowserOpened:
        return m_slow ? u"Open the browser again"_s : QString();
    case Shown::Redirecting:
        break;
    }
    return {};
}

QCoro::Task<> LoginViewModel::startTask(QString next)
{
    m_next = next;
    m_error.clear();
    // An error left from the last callback would otherwise keep the screen in the Error state
    // during the new attempt.
    if (m_controller) m_controller->setCallbackError(QString());
    m_slow = false;
    m_cancelled = false;
    // A timer still running from the last attempt would mark the new one as slow too early.
    m_slowTimer.stop();
    Q_EMIT changed();

    QPointer<LoginViewModel> self(this);
    const SignInFlow::Begun begun = m_flow.begin(next);
    QJsonObject args;
    args.insert(u"url"_s, begun.authorizeUrl.toString(QUrl::FullyEncoded));
    const BridgeResult opened = co_await m_bridge.invoke(u"plugin:opener|open_url"_s, args);
    // The screen can be closed while the host opens the browser, so no member is touched before
    // this test.
    if (!self) co_return;
    if (!opened.ok) {
        m_browserOpened = false;
        m_error = opened.error.isEmpty() ? u"Failed to start login"_s : opened.error;
    } else {
        m_browserOpened = true;
        m_slowTimer.start();
    }
    Q_EMIT changed();
}
