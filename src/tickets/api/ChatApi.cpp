// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/api/ChatApi.h"

#include "core/ClientState.h"
#include "core/TokenClaims.h"
#include "service/ApiClient.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/Endpoint.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using TicketEndpoint::Scope;

namespace {

// Sends a ticket's conversation requests. The plain calls fill in a path, a query or a body and
// leave the rest to TicketEndpoint::send(). upload() instead checks its input and passes it to
// sendUpload(), which sends the form itself and, after a 401 or 403, may obtain another token and
// send a second time, never a third. formWithBearer() builds the options for both sends from the
// form factory and a token; an empty token means no Authorization header.
RequestOptions formWithBearer(const std::function<QHttpMultiPart *()> &form, const QString &token)
{
    RequestOptions options = RequestOptions::form("POST", form);
    if (!token.isEmpty())
        options.headers.append(RequestOptions::Header { "Authorization", Headers::bearer(token) });
    return options;
}

// The multipart upload with its own resend rules (see ChatApi::upload).
QCoro::Task<ApiResponse> sendUpload(ApiClient &api, QString nickname, Organisation organisation,
    QUrl url, std::function<QHttpMultiPart *()> form)
{
    // The client may be destroyed during a co_await. `state` belongs to it, so neither is touched
    // after a wait until the guard has been checked.
    const QPointer<ApiClient> guard(&api);
    ClientState &state = api.state();
    // Read before the send, because the stored token may change while a long upload runs; the
    // refresher gets the one that was current at the start.
    const QString userToken = state.accessToken();

    const RequestOptions firstOptions = formWithBearer(form, state.orgTokenForRequest());
    auto sending = api.plainRequest(url, firstOptions);
    const ApiResponse first = co_await std::move(sending);
    if (!guard || first.isAborted()) co_return first;

    if (first.status() == 401 && !state.refreshToken().isEmpty()) {
        auto refreshing = api.refresher().refresh(userToken);
        const RefreshResult refreshed = co_await std::move(refreshing);
        if (!guard) co_return first;
        if (!refreshed.ok()) {
            qCWarning(lcTickets) << "[tickets] upload: the session could not be renewed";
            if (refreshed.isAuthRejected()) api.forcedSignOut().run();
            co_return first;
        }
        // Dropped before the exchange, so the organisation token held during the 401 is not picked
        // up again.
        state.removeAppAccessToken();
        auto exchanging = api.orgTokens().exchange(refreshed.accessToken, nickname);
        const QString exchanged = co_await std::move(exchanging);
        if (!guard) co_return first;
        // An exchanged token that is empty or belongs to another organisation is passed over, and
        // the resend carries the refreshed user token instead.
        const bool usable
            = !exchanged.isEmpty() && !TokenClaims::mismatches(exchanged, organisation.id);
        const RequestOptions again
            = formWithBearer(form, usable ? exchanged : refreshed.accessToken);
        auto resend = api.plainRequest(url, again);
        co_return co_await std::move(resend);
    }

    // Read again after the send: only a 403 with no organisation token stored leads to an
    // exchange. Unlike the 401 branch, an unusable token here means no resend, and the caller gets
    // the first response.
    if (first.status() == 403 && state.appAccessToken().isEmpty()) {
        auto exchanging = api.orgTokens().exchange(QString(), nickname);
        const QString exchanged = co_await std::move(exchanging);
        if (!guard) co_return first;
        if (!exchanged.isEmpty() && !TokenClaims::mismatches(exchanged, organisation.id)) {
            const RequestOptions again = formWithBearer(form, exchanged);
            auto resend = api.plainRequest(url, again);
            co_return co_await std::move(resend);
        }
    }
    co_return first;
}

} // namespace

QCoro::Task<ApiResponse> ChatApi::messages(
    QString nickname, QString ticketId, int page, int limit, AbortToken abort)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/chat/{}/messages", { ticketId },
        Scope::NoOrganisationQuery, { { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ChatApi::uploadGrant(QString nickname, QString ticketId, QJsonArray files)
{
    const QJsonObject body { { u"files"_s, files } };
    return TicketEndpoint::send(m_api, nickname, u"/api/chat/{}/upload-grant", { ticketId },
        Scope::NoOrganisationQuery, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> ChatApi::uploadComplete(
    QString nickname, QString ticketId, QString content, QJsonArray files)
{
    const QJsonObject body { { u"content"_s, content }, { u"files"_s, files } };
    return TicketEndpoint::send(m_api, nickname, u"/api/chat/{}/upload-complete", { ticketId },
        Scope::NoOrganisationQuery, {}, RequestOptions::json("POST", body));
}

// Not a coroutine itself: the checks run during the call, and sendUpload() gets its own copies of
// the organisation, URL and form factory. It never uses `this`, so the ChatApi may go away while
// the upload runs.
QCoro::Task<ApiResponse> ChatApi::upload(
    QString nickname, QString ticketId, std::function<QHttpMultiPart *()> form)
{
    const std::optional<Organisation> organisation = m_api.organisation(nickname);
    if (!organisation) return TicketEndpoint::failure(ApiClient::organisationNotFound());
    const std::optional<QUrl> url = TicketEndpoint::url(
        *organisation, u"/api/chat/{}/upload", { ticketId }, Scope::NoOrganisationQuery, {});
    if (!url) return TicketEndpoint::failure(TicketEndpoint::invalidIdText());
    if (!form) return TicketEndpoint::failure(u"Nothing to upload"_s);
    return sendUpload(m_api, nickname, *organisation, *url, std::move(form));
}

QCoro::Task<ApiResponse> ChatApi::editMessage(
    QString nickname, QString ticketId, QString messageId, QString content)
{
    const QJsonObject body { { u"content"_s, content } };
    // The ids fill the two `{}` in order, ticket first; `{org}` takes none of the listed values.
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/tickets/{}/messages/{}",
        { ticketId, messageId }, Scope::NoOrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> ChatApi::deleteMessage(
    QString nickname, QString ticketId, QString messageId)
{
    return TicketEndpoint::send(m_api, nickname, u"/api/organizations/{org}/tickets/{}/messages/{}",
        { ticketId, messageId }, Scope::NoOrganisationQuery, {}, RequestOptions::bare("DELETE"));
}
