// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/SingleFlight.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>

class ClientState;
class HttpTransport;

/// Why a refresh gave no token. Only AuthRejected ends the session; a
/// Transient failure leaves the stored tokens in place.
struct RefreshError {
    enum class Kind { AuthRejected, Transient };
    Kind kind = Kind::Transient;
    /// "no refresh token", "refresh rejected", "network",
    /// "malformed refresh response", "refresh failed with <status>"
    QString reason;

    bool isAuthRejected() const { return kind == Kind::AuthRejected; }
};

struct RefreshResult {
    QString accessToken; // the new (or newer stored) access token on success
    std::optional<RefreshError> error;

    bool ok() const { return !error.has_value(); }
    bool isAuthRejected() const { return error && error->isAuthRejected(); }
};

/// Renews the user's tokens at the identity server when a request was
/// refused. Single-flight: however many requests fail with 401 at once, one
/// refresh goes out, and callers that saw an older access token pick up the
/// newer stored one without a second refresh.
class TokenRefresher : public QObject {
    Q_OBJECT
public:
    TokenRefresher(HttpTransport &transport, ClientState &state, const QString &identityUrl,
        QObject *parent = nullptr);

    /// \a seenAccessToken is the access token the failed request was sent
    /// with; when a different one is stored by now, it is returned at once.
    QCoro::Task<RefreshResult> refresh(QString seenAccessToken = {});

    bool isRefreshing() const { return m_flight.isRunning(); }

Q_SIGNALS:
    /// New tokens were stored.
    void refreshed();

private:
    QCoro::Task<RefreshResult> run();

    HttpTransport &m_transport;
    ClientState &m_state;
    QString m_identityUrl;
    SingleFlight<RefreshResult> m_flight;
};
