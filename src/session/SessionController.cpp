// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SessionController.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/Logging.h"
#include "core/Router.h"
#include "service/ApiClient.h"
#include "session/SessionRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

SessionController::SessionController(
    ApiClient &api, ClientState &state, QString appId, QString clientId, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_appId(std::move(appId))
    , m_clientId(std::move(clientId))
{
    connect(&m_state, &ClientState::tokensChanged, this, &SessionController::sessionChanged);
    connect(&m_state, &ClientState::sessionCleared, this, &SessionController::sessionChanged);
}

bool SessionController::hasSession() const
{
    return !m_state.accessToken().isEmpty();
}

void SessionController::setOpening(bool opening)
{
    if (m_opening == opening) return;
    m_opening = opening;
    Q_EMIT openingChanged();
}

QCoro::Task<> SessionController::openDashboardTask()
{
    Router &router = m_state.router();
    if (!hasSession()) {
        router.navigate(u"/login"_s);
        co_return;
    }
    QPointer<SessionController> self(this);
    setOpening(true);
    const ApiResponse answer
        = co_await m_api.identityRequest(u"/api/organization/app/"_s + UrlTools::segment(m_appId));
    if (!self) co_return;
    setOpening(false);
    if (!answer.isOk()) {
        if (answer.status() == 0)
            qCWarning(lcApi) << "Could not open the dashboard:" << answer.errorText();
        router.navigate(hasSession() ? u"/organization/create"_s : u"/login"_s);
        co_return;
    }
    const QJsonArray list = SessionRules::organisationList(answer.json(), true);
    if (list.isEmpty()) {
        router.navigate(u"/organization/create"_s);
        co_return;
    }
    // The organisation stored earlier wins when the user still belongs to it.
    QString preferredId;
    const QString suffix = QString::fromLatin1(StoreKeys::OrganisationSuffix);
    for (const QString &key : m_state.persisted().keys()) {
        if (!key.endsWith(suffix)) continue;
        if (const auto record = m_state.persisted().jsonObject(key)) {
            preferredId = Organisation::fromJson(*record).id;
            if (!preferredId.isEmpty()) break;
        }
    }
    QJsonObject picked = list.first().toObject();
    for (const QJsonValue &v : list) {
        if (!preferredId.isEmpty() && Organisation::fromJson(v.toObject()).id == preferredId) {
            picked = v.toObject();
            break;
        }
    }
    const Organisation org = Organisation::fromJson(picked);
    if (org.nickName.isEmpty()) {
        router.navigate(u"/organization/create"_s);
        co_return;
    }
    m_state.saveOrganisation(picked);
    router.navigate(SessionRules::dashboardPath(org.nickName));
}

void SessionController::signOut()
{
    const QString refreshToken = m_state.refreshToken();
    for (const auto &step : m_signOutSteps)
        step();
    m_state.clearSession();

    RequestOptions options;
    options.method = "POST";
    options.headers = { { "Content-Type", "application/x-www-form-urlencoded" } };
    QByteArray form = "client_id=" + UrlTools::encode(m_clientId);
    if (!refreshToken.isEmpty()) form += "&refresh_token=" + UrlTools::encode(refreshToken);
    options.body = form;
    // Fired and forgotten: its answer and failures change nothing.
    m_api.plainRequest(m_api.identityUrl(u"/oauth/logout"_s), options);

    m_state.router().replace(u"/"_s);
}
