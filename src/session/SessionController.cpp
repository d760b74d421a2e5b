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

// Decides where a user lands when opening the dashboard, and ends the session at sign-out. Whether
// there is a session is read from the access token in ClientState on each call, and that object's
// signals are passed on as this class's own. Opening asks the identity server for the app's
// organisations, saves one as current and then routes to it. Signing out runs the registered
// steps, clears the state, notifies the server and returns to "/".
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
    connect(&m_state, &ClientState::readyChanged, this, &SessionController::readyChanged);
}

bool SessionController::hasSession() const
{
    return !m_state.accessToken().isEmpty();
}

bool SessionController::isReady() const
{
    return m_state.isReady();
}

void SessionController::setOpening(bool opening, const QString &error)
{
    // The default error is empty, so starting a new attempt also wipes the message of the last
    // failed one.
    if (m_opening == opening && m_openError == error) return;
    m_opening = opening;
    m_openError = error;
    Q_EMIT openingChanged();
}

QString SessionController::preferredOrganisationId() const
{
    // The organisation current last time, else the first stored record met.
    const KeyValueStore &persisted = m_state.persisted();
    const QString last = m_state.lastOrganisationId();
    if (!last.isEmpty()) return last;
    const QString suffix = QString::fromLatin1(StoreKeys::OrganisationSuffix);
    for (const QString &key : persisted.keys()) {
        if (!key.endsWith(suffix)) continue;
        // A record that does not parse or has no id is skipped and the scan goes on; an empty
        // result means no preference.
        if (const auto record = persisted.jsonObject(key)) {
            const QString id = Organisation::fromJson(*record).id;
            if (!id.isEmpty()) return id;
        }
    }
    return {};
}

QCoro::Task<> SessionController::openDashboardTask()
{
    Router &router = m_state.router();
    if (!hasSession()) {
        router.navigate(u"/login"_s);
        co_return;
    }
    // The controller can be destroyed while the request is in flight, so this guard is tested
    // before any member is used again.
    QPointer<SessionController> self(this);
    setOpening(true);
    const ApiResponse answer
        = co_await m_api.identityRequest(u"/api/organization/app/"_s + UrlTools::segment(m_appId));
    if (!self) co_return;
    // An aborted request only ends the opening state: no error is shown and the route stays.
    if (answer.isAborted()) {
        setOpening(false);
        co_return;
    }
    if (!answer.isOk()) {
        // Asked again because the tokens can disappear during the request. This has to come before
        // the status check, or a 401 that ended the session would be shown as an unreachable
        // server.
        if (!hasSession()) { // the identity server ended the session
            setOpening(false);
            if (router.path() != u"/login") router.navigate(u"/login"_s);
            co_return;
        }
        // Unreachable (offline, a gateway that cannot reach it, or a refresh that
        // could not be sent) says nothing about the user's organisations: stay,
        // keep the session and offer to try again.
        const int status = answer.status();
        // With the session intact, 503 keeps the user here with UnreachableText, while a status
        // such as 404 goes on to organisation creation.
        if (status == 0 || status == 401 || status == 502 || status == 503 || status == 504) {
            qCWarning(lcApi) << "Could not open the dashboard:"
                             << (status == 0 ? answer.errorText() : QString::number(status));
            setOpening(false, UnreachableText);
            co_return;
        }
        setOpening(false);
        router.navigate(u"/organization/create"_s);
        co_return;
    }
    setOpening(false);
    const QJsonArray list = SessionRules::organisationList(answer.json(), true);
    if (list.isEmpty()) {
        router.navigate(u"/organization/create"_s);
        co_return;
    }
    // The organisation used last wins when the user still belongs to it.
    const QString preferredId = preferredOrganisationId();
    // The first entry is the default: for ids 3 and 7, a preferred 7 picks 7, while a preferred 9
    // leaves 3.
    QJsonObject picked = list.first().toObject();
    for (const QJsonValue &v : list) {
        if (!preferredId.isEmpty() && Organisation::fromJson(v.toObject()).id == preferredId) {
            picked = v.toObject();
            break;
        }
    }
    const Organisation org = Organisation::fromJson(picked);
    // The dashboard path is built from the nickname, so a record without one cannot be opened.
    if (org.nickName.isEmpty()) {
        router.navigate(u"/organization/create"_s);
        co_return;
    }
    // Saved before navigating, so the chosen organisation is already current when the route
    // changes.
    m_state.saveOrganisation(picked);
    router.navigate(SessionRules::dashboardPath(org.nickName));
}

void SessionController::signOut()
{
    // Taken before clearSession(), because the logout form below still has to send it.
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
