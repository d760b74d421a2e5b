// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Records.h"
#include "service/ApiResponse.h"
#include "service/ForcedSignOut.h"
#include "service/HttpTransport.h"
#include "service/OrgTokenExchange.h"
#include "service/Request.h"
#include "service/TokenRefresher.h"

#include <QObject>
#include <QUrl>
#include <qcorotask.h>

#include <optional>

class ClientState;
class QNetworkAccessManager;

/// The one way out to the identity server and the organisation services.
/// Service objects (TicketApi, ContactApi, ...) build a URL with orgUrl() and
/// hand it to orgRequest(); identity endpoints go through identityRequest().
/// Nobody else sets authorisation headers or deals with 401 and 403: this
/// class picks the token, refreshes once for everybody, trades for an
/// organisation token, resends once, and signs the user out when the
/// identity server has ended the session.
class ApiClient : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString identityUrl; // base URL of the identity server, no trailing slash needed
        /// A request whose connection moves no data for this long ends with a
        /// network error; 0 leaves stalls to the operating system.
        int transferTimeoutMs = 60'000;
    };

    /// \a nam is the process's one access manager; it must outlive this object.
    ApiClient(QNetworkAccessManager &nam, ClientState &state, Settings settings,
        QObject *parent = nullptr);
    ~ApiClient() override;

    ClientState &state() { return m_state; }
    TokenRefresher &refresher() { return m_refresher; }
    OrgTokenExchange &orgTokens() { return m_orgTokens; }
    ForcedSignOut &forcedSignOut() { return m_signOut; }
    QString identityBaseUrl() const { return m_settings.identityUrl; }
    /// The process's access manager, for requests outside every rule here
    /// (uploads straight to presigned storage URLs).
    QNetworkAccessManager &networkAccessManager() { return m_transport.networkAccessManager(); }

    // --- URLs ---------------------------------------------------------------

    /// The stored record of \a nickname, when it has a usable `server_url`.
    std::optional<Organisation> organisation(const QString &nickname) const;
    /// <server_url><path>?organization_id=<id>&<query...> for the organisation
    /// stored under \a nickname; no value when there is no such record.
    /// Query values are encoded, empty ones skipped, the order kept.
    std::optional<QUrl> orgUrl(
        const QString &nickname, const QString &path, const QueryItems &query = {}) const;
    /// The same without `organization_id`, for endpoints that carry the id in
    /// the path (build it with UrlTools::segment(organisation->id)).
    std::optional<QUrl> orgUrlWithoutId(
        const QString &nickname, const QString &path, const QueryItems &query = {}) const;
    static QUrl orgUrl(const Organisation &organisation, const QString &path,
        const QueryItems &query, bool withOrganisationId = true);
    /// <identity server><path>?<query...>
    QUrl identityUrl(const QString &path, const QueryItems &query = {}) const;

    /// The text of the failure when an organisation's record is missing.
    static QString organisationNotFound();

    // --- requests -----------------------------------------------------------

    /// An organisation endpoint: JSON headers (the caller's override them; a
    /// multipart body drops Content-Type), the organisation token or else the
    /// user access token, then one refresh-exchange-resend on 401 and one
    /// exchange-resend on 403.
    QCoro::Task<ApiResponse> orgRequest(QUrl url, RequestOptions options = {});
    /// orgUrl() and orgRequest() in one; "Organization not found" without sending
    /// when \a nickname has no record.
    QCoro::Task<ApiResponse> orgCall(
        QString nickname, QString path, QueryItems query = {}, RequestOptions options = {});

    /// An identity server endpoint (path relative to its base URL), with the
    /// user access token and one refresh-resend on 401.
    QCoro::Task<ApiResponse> identityRequest(QString path, RequestOptions options = {});
    /// The identity request's rules for any URL: the user access token (never
    /// an organisation token), one refresh-resend on 401, forced sign-out when
    /// the refresh is rejected.
    QCoro::Task<ApiResponse> userRequest(QUrl url, RequestOptions options = {});
    /// Exactly the given headers, no token handling, no resend. For the few
    /// endpoints that go around the rules above.
    QCoro::Task<ApiResponse> plainRequest(QUrl url, RequestOptions options = {});

    /// For connections that carry the token themselves (the ticket hub): one
    /// refresh for everybody (the user's access token \a seenAccessToken, else
    /// the stored one, counts as stale), then an organisation token for the
    /// current organisation. True when a fresh token is stored; a rejected
    /// refresh signs the user out.
    QCoro::Task<bool> renewTokens(QString seenAccessToken = {});

private:
    QCoro::Task<ApiResponse> sendWithBearer(QUrl url, QList<RequestOptions::Header> headers,
        const QString &token, RequestOptions options);

    ClientState &m_state;
    Settings m_settings;
    HttpTransport m_transport;
    TokenRefresher m_refresher;
    ForcedSignOut m_signOut;
    OrgTokenExchange m_orgTokens;
};
