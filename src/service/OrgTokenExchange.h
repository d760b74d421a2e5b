// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Records.h"
#include "service/ApiResponse.h"
#include "service/SingleFlight.h"
#include "service/TokenRefresher.h"

#include <QObject>
#include <qcorotask.h>

class ClientState;
class ForcedSignOut;
class HttpTransport;

/// The outcome of validating the user against an organisation.
struct ValidationResult {
    /// The last answer (after the resend that followed a refresh, if any).
    ApiResponse response;
    /// Set when a 401 led to a refresh that failed.
    std::optional<RefreshError> refreshError;

    int status() const { return response.status(); }
    /// The parsed body; undefined when there was none or it did not parse.
    QJsonValue body() const { return response.json(); }
};

/// Trades the user's access token for an organisation-scoped token at the
/// organisation's service. Organisation services may refuse the user token
/// for some endpoints (403) until the user has been validated there; this is
/// where that happens, once at a time: one validation per organisation and
/// one exchange for the whole program, whoever asks.
class OrgTokenExchange : public QObject {
    Q_OBJECT
public:
    OrgTokenExchange(HttpTransport &transport, ClientState &state, TokenRefresher &refresher,
        ForcedSignOut &signOut, QObject *parent = nullptr);

    /// GET <server_url>/api/auth/validate-user-details?organization_id=<id> with
    /// \a token (else the stored user access token); one refresh and resend on
    /// 401. A successful answer's `token` is stored as the organisation token.
    /// Without any token: status 401 and no body, nothing sent.
    QCoro::Task<ValidationResult> validateUser(Organisation organisation, QString token = {});

    /// validateUser for the organisation switcher: the status as received, the
    /// body as received or "{}" (none for 101, 204, 205, 304); a rejected
    /// refresh signs the user out and answers 401.
    QCoro::Task<ApiResponse> validateForSwitch(Organisation organisation, QString token = {});

    /// An organisation token for \a nickname (else the current one) in
    /// exchange for \a accessToken (else the stored one); empty when none
    /// could be had, for whatever reason. While one exchange runs, every
    /// caller gets its result.
    QCoro::Task<QString> exchange(QString accessToken = {}, QString nickname = {});

private:
    QCoro::Task<ValidationResult> runValidation(Organisation organisation, QString token);
    QCoro::Task<QString> runExchange(QString accessToken, QString nickname);
    QCoro::Task<ApiResponse> sendValidation(const Organisation &organisation, const QString &token);

    HttpTransport &m_transport;
    ClientState &m_state;
    TokenRefresher &m_refresher;
    ForcedSignOut &m_signOut;
    SingleFlight<ValidationResult, QString> m_validations;
    SingleFlight<QString> m_exchange;
};
