// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/ApiClient.h"

#include "core/ClientState.h"
#include "core/Logging.h"
#include "core/TokenClaims.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

QString trimmedBase(QString url)
{
    url = url.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QList<RequestOptions::Header> mergedHeaders(
    QList<RequestOptions::Header> defaults, const RequestOptions &options)
{
    for (const auto &[name, value] : options.headers)
        Headers::set(defaults, name, value);
    // The form's boundary belongs in Content-Type: let the transport write it.
    if (options.isMultipart()) Headers::remove(defaults, "Content-Type");
    return defaults;
}

// The organisation a request is for: its organization_id, else the current one.
QString targetOrganisationId(const QUrl &url, const ClientState &state)
{
    const QString fromQuery
        = QUrlQuery(url).queryItemValue(u"organization_id"_s, QUrl::FullyDecoded).trimmed();
    return fromQuery.isEmpty() ? state.currentOrganisationId() : fromQuery;
}

} // namespace

ApiClient::ApiClient(
    QNetworkAccessManager &nam, ClientState &state, Settings settings, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_settings(std::move(settings))
    , m_transport(nam, m_settings.transferTimeoutMs)
    , m_refresher(m_transport, state, trimmedBase(m_settings.identityUrl))
    , m_signOut(state)
    , m_orgTokens(m_transport, state, m_refresher, m_signOut)
{
    m_settings.identityUrl = trimmedBase(m_settings.identityUrl);
}

ApiClient::~ApiClient() = default;

QString ApiClient::organisationNotFound()
{
    return u"Organization not found"_s;
}

std::optional<Organisation> ApiClient::organisation(const QString &nickname) const
{
    if (nickname.isEmpty()) return std::nullopt;
    std::optional<Organisation> org = m_state.organisation(nickname);
    if (!org) return std::nullopt;
    // Tokens only ever go to a web service.
    const QUrl base(trimmedBase(org->serverUrl));
    if (!base.isValid() || base.host().isEmpty()
        || (base.scheme() != "https"_L1 && base.scheme() != "http"_L1)) {
        qCWarning(lcApi) << "[API] organisation" << nickname << "has no usable server_url";
        return std::nullopt;
    }
    return org;
}

QUrl ApiClient::orgUrl(const Organisation &organisation, const QString &path,
    const QueryItems &query, bool withOrganisationId)
{
    QueryItems items;
    if (withOrganisationId) items.append({ u"organization_id"_s, organisation.id });
    items.append(query);
    return UrlTools::withQuery(QUrl(trimmedBase(organisation.serverUrl) + path), items);
}

std::optional<QUrl> ApiClient::orgUrl(
    const QString &nickname, const QString &path, const QueryItems &query) const
{
    const auto org = organisation(nickname);
    if (!org) return std::nullopt;
    return orgUrl(*org, path, query, true);
}

std::optional<QUrl> ApiClient::orgUrlWithoutId(
    const QString &nickname, const QString &path, const QueryItems &query) const
{
    const auto org = organisation(nickname);
    if (!org) return std::nullopt;
    return orgUrl(*org, path, query, false);
}

QUrl ApiClient::identityUrl(const QString &path, const QueryItems &query) const
{
    return UrlTools::withQuery(QUrl(m_settings.identityUrl + path), query);
}

QCoro::Task<ApiResponse> ApiClient::sendWithBearer(
    QUrl url, QList<RequestOptions::Header> headers, const QString &token, RequestOptions options)
{
    if (!token.isEmpty()) Headers::set(headers, "Authorization", Headers::bearer(token));
    return m_transport.send(std::move(url), std::move(headers), std::move(options));
}

QCoro::Task<ApiResponse> ApiClient::orgCall(
    QString nickname, QString path, QueryItems query, RequestOptions options)
{
    const std::optional<QUrl> url = orgUrl(nickname, path, query);
    if (!url) co_return ApiResponse::localFailure(organisationNotFound());
    auto task = orgRequest(*url, std::move(options));
    co_return co_await task;
}

QCoro::Task<ApiResponse> ApiClient::orgRequest(QUrl url, RequestOptions options)
{
    const QPointer<ApiClient> self(this);
    const QList<RequestOptions::Header> headers = mergedHeaders(
        { { "Content-Type", "application/json" }, { "Accept", "application/json" } }, options);

    const QString target = targetOrganisationId(url, m_state);
    if (TokenClaims::mismatches(m_state.appAccessToken(), target)) {
        qCDebug(lcApi) << "[API] dropping the organisation token of another organisation";
        m_state.removeAppAccessToken();
    }

    const QString userToken = m_state.accessToken();
    const QString orgToken = m_state.appAccessToken();
    auto sending = sendWithBearer(url, headers, orgToken.isEmpty() ? userToken : orgToken, options);
    const ApiResponse first = co_await sending;
    if (!self || first.isAborted()) co_return first;

    if (first.status() == 401 && !m_state.refreshToken().isEmpty()) {
        // The token this request saw: if someone refreshed meanwhile, reuse theirs.
        auto refreshing = m_refresher.refresh(userToken);
        const RefreshResult refreshed = co_await refreshing;
        if (!self) co_return first;
        if (!refreshed.ok()) {
            if (refreshed.isAuthRejected()) m_signOut.run();
            co_return first;
        }
        m_state.removeAppAccessToken();
        auto exchanging = m_orgTokens.exchange(refreshed.accessToken);
        const QString exchanged = co_await exchanging;
        if (!self) co_return first;
        // The exchange is for the current organisation; never send its token elsewhere.
        const bool usable = !exchanged.isEmpty() && !TokenClaims::mismatches(exchanged, target);
        auto resend
            = sendWithBearer(url, headers, usable ? exchanged : refreshed.accessToken, options);
        co_return co_await resend;
    }

    if (first.status() == 403 && m_state.appAccessToken().isEmpty()) {
        auto exchanging = m_orgTokens.exchange();
        const QString exchanged = co_await exchanging;
        if (!self) co_return first;
        if (!exchanged.isEmpty() && !TokenClaims::mismatches(exchanged, target)) {
            auto resend = sendWithBearer(url, headers, exchanged, options);
            co_return co_await resend;
        }
    }
    co_return first;
}

QCoro::Task<bool> ApiClient::renewTokens(QString seenAccessToken)
{
    const QPointer<ApiClient> self(this);
    if (m_state.refreshToken().isEmpty()) co_return false;
    auto refreshing
        = m_refresher.refresh(seenAccessToken.isEmpty() ? m_state.accessToken() : seenAccessToken);
    const RefreshResult refreshed = co_await refreshing;
    if (!self) co_return false;
    if (!refreshed.ok()) {
        if (refreshed.isAuthRejected()) m_signOut.run();
        co_return false;
    }
    m_state.removeAppAccessToken();
    auto exchanging = m_orgTokens.exchange(refreshed.accessToken);
    const QString exchanged = co_await exchanging;
    if (!self) co_return false;
    // Without an organisation token the fresh user token still opens the hub.
    Q_UNUSED(exchanged);
    co_return true;
}

QCoro::Task<ApiResponse> ApiClient::identityRequest(QString path, RequestOptions options)
{
    return userRequest(identityUrl(path), std::move(options));
}

QCoro::Task<ApiResponse> ApiClient::userRequest(QUrl url, RequestOptions options)
{
    const QPointer<ApiClient> self(this);
    QList<RequestOptions::Header> defaults { { "Accept", "application/json" } };
    if (!options.isMultipart())
        defaults.append(RequestOptions::Header { "Content-Type", "application/json" });
    const QList<RequestOptions::Header> headers = mergedHeaders(defaults, options);

    const QString userToken = m_state.accessToken();
    auto sending = sendWithBearer(url, headers, userToken, options);
    const ApiResponse first = co_await sending;
    if (!self || first.isAborted()) co_return first;
    if (first.status() != 401 || m_state.refreshToken().isEmpty()) co_return first;

    auto refreshing = m_refresher.refresh(userToken);
    const RefreshResult refreshed = co_await refreshing;
    if (!self) co_return first;
    if (!refreshed.ok()) {
        if (refreshed.isAuthRejected()) m_signOut.run();
        co_return first;
    }
    auto resend = sendWithBearer(url, headers, refreshed.accessToken, options);
    co_return co_await resend;
}

QCoro::Task<ApiResponse> ApiClient::plainRequest(QUrl url, RequestOptions options)
{
    const QList<RequestOptions::Header> headers = options.headers;
    return m_transport.send(std::move(url), headers, std::move(options));
}
