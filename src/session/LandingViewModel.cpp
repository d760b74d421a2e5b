// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/LandingViewModel.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/Router.h"
#include "core/TokenClaims.h"
#include "core/UserStore.h"
#include "service/ApiClient.h"
#include "session/SessionController.h"
#include "session/SessionRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

LandingViewModel::LandingViewModel(ApiClient &api, ClientState &state, UserStore &users,
    SessionController &session, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_users(users)
    , m_session(session)
{
    recompute();
    connect(&users, &UserStore::userChanged, this, &LandingViewModel::recompute);
    connect(&session, &SessionController::sessionChanged, this, &LandingViewModel::recompute);
    connect(&session, &SessionController::readyChanged, this, &LandingViewModel::storeAnswered);
    connect(&session, &SessionController::openingChanged, this, &LandingViewModel::openingChanged);
    connect(this, &LandingViewModel::summaryChanged, this, &LandingViewModel::buttonsChanged);
    connect(this, &LandingViewModel::openingChanged, this, &LandingViewModel::buttonsChanged);
}

bool LandingViewModel::loading() const
{
    return !m_session.isReady();
}

bool LandingViewModel::signedIn() const
{
    return !loading() && m_session.hasSession();
}

void LandingViewModel::enter()
{
    m_entered = true;
    if (!loading()) {
        m_refreshed = true;
        refreshProfile();
    }
}

void LandingViewModel::storeAnswered()
{
    // The users' file was read at start; the tokens have only just arrived.
    recompute();
    if (m_entered && !m_refreshed && !loading()) {
        m_refreshed = true;
        refreshProfile();
    }
}

std::optional<LandingViewModel::Summary> LandingViewModel::summaryFrom(const ClientState &state)
{
    if (state.accessToken().isEmpty()) return std::nullopt;
    if (const auto record = state.persisted().jsonObject(QString::fromLatin1(StoreKeys::User))) {
        const User user = User::fromJson(*record);
        QString name = (user.firstName + u' ' + user.lastName).trimmed();
        if (name.isEmpty()) name = !user.username.isEmpty() ? user.username : user.name;
        if (!name.isEmpty() || !user.email.isEmpty())
            return Summary { name.isEmpty() ? user.email : name, user.email, user.avatarUrl };
    }
    const QString token = state.accessToken();
    QString name = TokenClaims::username(token);
    if (name.isEmpty()) name = TokenClaims::email(token);
    if (name.isEmpty()) return std::nullopt;
    return Summary { name, TokenClaims::email(token), QString() };
}

void LandingViewModel::recompute()
{
    m_summary = summaryFrom(m_state);
    Q_EMIT summaryChanged();
}

QString LandingViewModel::initials() const
{
    return SessionRules::initials(name());
}

bool LandingViewModel::opening() const
{
    return m_session.opening();
}

QString LandingViewModel::headerButtonText() const
{
    return opening() ? u"Loading..."_s : u"Go to Dashboard"_s;
}

QString LandingViewModel::mainButtonText() const
{
    if (opening()) return u"Please wait..."_s;
    return signedIn() ? u"Go to Dashboard"_s : u"Get Started Now"_s;
}

QString LandingViewModel::openError() const
{
    return m_session.openError();
}

QCoro::Task<> LandingViewModel::refreshProfile()
{
    if (!m_session.hasSession()) co_return;
    QPointer<LandingViewModel> self(this);
    const QUrl url = m_api.identityUrl(u"/api/auth/profile"_s);
    const auto send = [this, url](const QString &token) {
        RequestOptions options;
        options.headers
            = { { "Accept", "application/json" }, { "Authorization", "Bearer " + token.toUtf8() } };
        return m_api.plainRequest(url, options);
    };
    const QString used = m_state.accessToken();
    ApiResponse answer = co_await send(used);
    if (!self) co_return;
    if (answer.status() == 401 && !m_state.refreshToken().isEmpty()) {
        const RefreshResult refreshed = co_await m_api.refresher().refresh(used);
        if (!self) co_return;
        if (refreshed.error) {
            // A rejected session ends here, quietly: the header offers sign-in again.
            if (refreshed.error->isAuthRejected()) m_state.clearSession();
            co_return;
        }
        answer = co_await send(refreshed.accessToken);
        if (!self) co_return;
    }
    if (!answer.isOk()) co_return;
    const QJsonObject body = answer.object();
    const QJsonObject profile
        = body.value(u"data").isObject() ? body.value(u"data").toObject() : body;
    QJsonObject stored = m_state.persisted()
                             .jsonObject(QString::fromLatin1(StoreKeys::User))
                             .value_or(QJsonObject());
    for (const auto *field :
        { "id", "first_name", "last_name", "username", "email", "avatar_url" }) {
        const QString key = QString::fromLatin1(field);
        const QJsonValue v = profile.value(key);
        stored.insert(
            key, v.isString() || v.isDouble() ? QJsonValue(jsonText(v)) : QJsonValue(QString()));
    }
    m_users.setUser(stored);
}

void LandingViewModel::signIn()
{
    m_state.router().navigate(u"/login"_s);
}

void LandingViewModel::openDashboard()
{
    m_session.openDashboard();
}
