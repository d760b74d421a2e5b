// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/TokenRefresher.h"

#include "core/ClientState.h"
#include "core/Logging.h"
#include "service/HttpTransport.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

RefreshResult failure(RefreshError::Kind kind, const QString &reason)
{
    return RefreshResult { {}, RefreshError { kind, reason } };
}

QString nonEmptyString(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

} // namespace

TokenRefresher::TokenRefresher(
    HttpTransport &transport, ClientState &state, const QString &identityUrl, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
    , m_state(state)
    , m_identityUrl(identityUrl)
{
    while (m_identityUrl.endsWith(u'/'))
        m_identityUrl.chop(1);
}

QCoro::Task<RefreshResult> TokenRefresher::refresh(QString seenAccessToken)
{
    if (!seenAccessToken.isEmpty()) {
        const QString stored = m_state.accessToken();
        if (!stored.isEmpty() && stored != seenAccessToken)
            co_return RefreshResult { stored, std::nullopt };
    }
    auto task = m_flight.join([this] { return run(); });
    co_return co_await task;
}

QCoro::Task<RefreshResult> TokenRefresher::run()
{
    const QPointer<TokenRefresher> self(this);
    const QString refreshToken = m_state.refreshToken();
    if (refreshToken.isEmpty())
        co_return failure(RefreshError::Kind::AuthRejected, u"no refresh token"_s);

    RequestOptions options
        = RequestOptions::json("POST", QJsonObject { { u"refresh_token"_s, refreshToken } });
    const QList<RequestOptions::Header> headers {
        { "Content-Type", "application/json" },
        { "Accept", "application/json" },
    };
    auto sending = m_transport.send(
        QUrl(m_identityUrl + "/api/auth/refresh"_L1), headers, std::move(options));
    const ApiResponse res = co_await sending;
    if (!self) co_return failure(RefreshError::Kind::Transient, u"network"_s);

    if (res.status() == 0) {
        qCWarning(lcApi) << "[API] token refresh could not be sent";
        co_return failure(RefreshError::Kind::Transient, u"network"_s);
    }
    if (res.isOk()) {
        const QJsonObject body = res.object();
        const QString access = nonEmptyString(body, "access_token"_L1);
        const QString refresh = nonEmptyString(body, "refresh_token"_L1);
        if (access.isEmpty() || refresh.isEmpty()) {
            qCWarning(lcApi) << "[API] token refresh answered without tokens";
            co_return failure(RefreshError::Kind::Transient, u"malformed refresh response"_s);
        }
        if (!m_state.storeTokens(access, refresh))
            qCWarning(lcApi) << "[API] refreshed tokens could not be stored";
        Q_EMIT refreshed();
        co_return RefreshResult { access, std::nullopt };
    }
    if (res.status() == 401 || res.status() == 403) {
        // A parallel refresh (another window, a sign-in) may have won the race.
        const QString storedRefresh = m_state.refreshToken();
        const QString storedAccess = m_state.accessToken();
        if (!storedRefresh.isEmpty() && storedRefresh != refreshToken && !storedAccess.isEmpty())
            co_return RefreshResult { storedAccess, std::nullopt };
        qCWarning(lcApi) << "[API] token refresh rejected with" << res.status();
        co_return failure(RefreshError::Kind::AuthRejected, u"refresh rejected"_s);
    }
    qCWarning(lcApi) << "[API] token refresh failed with" << res.status();
    co_return failure(RefreshError::Kind::Transient, u"refresh failed with %1"_s.arg(res.status()));
}
