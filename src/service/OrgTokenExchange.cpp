// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/OrgTokenExchange.h"

#include "core/ClientState.h"
#include "core/Logging.h"
#include "service/ForcedSignOut.h"
#include "service/HttpTransport.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

OrgTokenExchange::OrgTokenExchange(HttpTransport &transport, ClientState &state,
    TokenRefresher &refresher, ForcedSignOut &signOut, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
    , m_state(state)
    , m_refresher(refresher)
    , m_signOut(signOut)
{ }

QCoro::Task<ValidationResult> OrgTokenExchange::validateUser(
    Organisation organisation, QString token)
{
    auto task = m_validations.join(organisation.id,
        [this, organisation, token] { return runValidation(organisation, token); });
    co_return co_await task;
}

QCoro::Task<ApiResponse> OrgTokenExchange::sendValidation(
    const Organisation &organisation, const QString &token)
{
    QString base = organisation.serverUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url = UrlTools::withQuery(QUrl(base + "/api/auth/validate-user-details"_L1),
        { { u"organization_id"_s, organisation.id } });
    const QList<RequestOptions::Header> headers {
        { "Accept", "application/json" },
        { "Authorization", Headers::bearer(token) },
    };
    return m_transport.send(url, headers, RequestOptions::get());
}

QCoro::Task<ValidationResult> OrgTokenExchange::runValidation(
    Organisation organisation, QString token)
{
    const QPointer<OrgTokenExchange> self(this);
    if (token.isEmpty()) token = m_state.accessToken();
    if (token.isEmpty())
        co_return ValidationResult { ApiResponse::fromParts(401, {}), std::nullopt };

    ValidationResult result;
    auto first = sendValidation(organisation, token);
    result.response = co_await first;
    if (!self) co_return result;

    if (result.response.status() == 401 && !m_state.refreshToken().isEmpty()) {
        auto refreshing = m_refresher.refresh(token);
        const RefreshResult refreshed = co_await refreshing;
        if (!self) co_return result;
        if (refreshed.ok()) {
            auto resend = sendValidation(organisation, refreshed.accessToken);
            result.response = co_await resend;
            if (!self) co_return result;
        } else {
            result.refreshError = refreshed.error;
        }
    }

    if (result.response.isSuccess()) {
        const QJsonValue orgToken = result.response.object().value("token"_L1);
        if (orgToken.isString() && !orgToken.toString().isEmpty()) {
            if (!m_state.storeAppAccessToken(orgToken.toString()))
                qCWarning(lcApi) << "[API] organisation token could not be stored";
        }
    } else if (!result.response.isAborted()) {
        qCWarning(lcApi) << "[API] validation against the organisation answered"
                         << result.response.status();
    }
    co_return result;
}

QCoro::Task<ApiResponse> OrgTokenExchange::validateForSwitch(
    Organisation organisation, QString token)
{
    const QPointer<OrgTokenExchange> self(this);
    auto validation = validateUser(organisation, token);
    const ValidationResult result = co_await validation;
    if (!self) co_return result.response;
    if (result.refreshError && result.refreshError->isAuthRejected()) {
        m_signOut.run();
        co_return ApiResponse::fromParts(401, {});
    }
    const ApiResponse &res = result.response;
    if (res.status() == 0) co_return res;
    static constexpr int bodiless[] = { 101, 204, 205, 304 };
    if (std::find(std::begin(bodiless), std::end(bodiless), res.status()) != std::end(bodiless))
        co_return ApiResponse::fromParts(res.status(), {}, res.headers());
    co_return ApiResponse::fromParts(
        res.status(), res.body().isEmpty() ? QByteArray("{}") : res.body(), res.headers());
}

QCoro::Task<QString> OrgTokenExchange::exchange(QString accessToken, QString nickname)
{
    auto task = m_exchange.join(
        [this, accessToken, nickname] { return runExchange(accessToken, nickname); });
    co_return co_await task;
}

QCoro::Task<QString> OrgTokenExchange::runExchange(QString accessToken, QString nickname)
{
    const QPointer<OrgTokenExchange> self(this);
    if (nickname.isEmpty()) nickname = m_state.currentNickname();
    if (nickname.isEmpty()) co_return QString();
    const std::optional<Organisation> organisation = m_state.organisation(nickname);
    if (!organisation || organisation->serverUrl.isEmpty() || organisation->id.isEmpty())
        co_return QString();
    if (accessToken.isEmpty()) accessToken = m_state.accessToken();
    if (accessToken.isEmpty()) co_return QString();

    auto validation = validateUser(*organisation, accessToken);
    const ValidationResult result = co_await validation;
    if (!self || !result.response.isOk()) co_return QString();
    const QJsonValue token = result.response.object().value("token"_L1);
    co_return token.isString() ? token.toString() : QString();
}
