// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/signin/SignInController.h"

#include "core/ClientState.h"
#include "core/Logging.h"
#include "core/Router.h"
#include "core/UserStore.h"
#include "host/bridge/HostBridge.h"
#include "service/ApiClient.h"
#include "session/SessionRules.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace {
// Turns the sign-in callback link into a signed-in session. Links arrive by the host's event and
// by the query for launch links; both pass through handleDeepLink(), which filters out foreign and
// repeated ones and starts runCallback(). That awaits complete(), which exchanges the code, stores
// the tokens, loads the user and the organisations and navigates. An error text returned by
// complete() becomes callbackError. After each wait a QPointer shows whether the controller still
// exists before its members are used.
const QString NewUrlEvent = u"deep-link://new-url"_s;
}

SignInController::SignInController(SignInFlow &flow, ApiClient &api, ClientState &state,
    UserStore &users, QString appId, QObject *parent)
    : QObject(parent)
    , m_flow(flow)
    , m_api(api)
    , m_state(state)
    , m_users(users)
    , m_appId(std::move(appId))
{ }

SignInController::~SignInController()
{
    stopListening();
}

void SignInController::setCallbackError(const QString &error)
{
    // Setting the same text again emits nothing, so clearing an error that is already empty is
    // silent.
    if (m_callbackError == error) return;
    m_callbackError = error;
    Q_EMIT callbackErrorChanged();
}

bool SignInController::isCallbackUrl(const QUrl &url)
{
    return url.isValid()
        && url.scheme().compare(u"io.ombrel.ombreldesk"_s, Qt::CaseInsensitive) == 0
        && url.host() == u"oauth" && url.path() == u"/callback";
}

QCoro::Task<QString> SignInController::complete(QUrlQuery callback, Progress progress)
{
    QPointer<SignInController> self(this);
    const SignInFlow::Finished tokens = co_await m_flow.finish(callback);
    // An empty string also stands for a controller destroyed meanwhile, so a caller needs its own
    // guard, as runCallback() has.
    if (!self) co_return QString();
    if (!tokens.ok()) co_return tokens.error;
    if (!m_state.storeTokens(tokens.accessToken, tokens.refreshToken))
        co_return u"Your sign-in could not be saved on this computer"_s;

    if (progress) progress(u"Loading your profile…"_s);
    const ApiResponse user = co_await m_api.identityRequest(u"/api/auth/user"_s);
    if (!self) co_return QString();
    // A failed profile request does not stop the sign-in; the stored user is then left as it was.
    if (user.isOk()) {
        const QJsonObject body = user.object();
        // Accepts both {"data": {...}} and the bare user object.
        const QJsonObject record
            = body.value(u"data").isObject() ? body.value(u"data").toObject() : body;
        if (!record.isEmpty()) {
            m_users.setUser(record);
            m_users.setUser(User::fromJson(record).toStoredJson());
        }
    }

    if (progress) progress(u"Choosing your workspace…"_s);
    const ApiResponse orgs
        = co_await m_api.identityRequest(u"/api/organization/app/"_s + UrlTools::segment(m_appId));
    if (!self) co_return QString();
    // A failed request counts as an empty list, so it too leads to the create screen, and
    // signedIn() is still emitted.
    const QJsonArray list
        = orgs.isOk() ? SessionRules::organisationList(orgs.json(), false) : QJsonArray();
    Router &router = m_state.router();
    if (list.isEmpty()) {
        router.navigate(u"/organization/create"_s);
        Q_EMIT signedIn();
        co_return QString();
    }
    const QJsonObject first = list.first().toObject();
    // Stored before navigating, because ShellServices::inShell() looks for the record when the
    // route changes.
    m_state.saveOrganisation(first);
    const QString nick = Organisation::fromJson(first).nickName;
    // The page wanted at the start of the flow goes first if isLocalPath() accepts it, then the
    // dashboard of the first organisation.
    if (SessionRules::isLocalPath(tokens.next))
        router.navigate(tokens.next);
    else if (!nick.isEmpty())
        router.navigate(SessionRules::dashboardPath(nick));
    else
        router.navigate(u"/organization/create"_s);
    Q_EMIT signedIn();
    co_return QString();
}

bool SignInController::handleDeepLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!isCallbackUrl(url)) return false;
    if (m_handled.contains(text)) return true; // the same link arrives at launch and as an event
    // Marked before the exchange starts, so a second delivery during the exchange is dropped too.
    m_handled.insert(text);
    setCallbackError(QString());
    // Not awaited: true from this method means the link was recognised, not that the sign-in
    // worked. The outcome comes through signedIn() or callbackErrorChanged().
    runCallback(QUrlQuery(url));
    return true;
}

QCoro::Task<> SignInController::runCallback(QUrlQuery query)
{
    QPointer<SignInController> self(this);
    const QString error = co_await complete(query);
    if (!self) co_return;
    if (!error.isEmpty()) {
        qCWarning(lcOAuth) << "[oauth] sign-in failed:" << error;
        setCallbackError(error);
    }
}

QCoro::Task<> SignInController::startListening(HostBridge &bridge)
{
    QPointer<SignInController> self(this);
    m_bridge = &bridge;
    // Captures the guard instead of this, as the bridge may call back after the controller is
    // gone.
    const HostBridge::Callback onUrls = [self](const QJsonValue &payload) {
        if (!self) return;
        for (const QJsonValue &url : payload.toArray())
            self->handleDeepLink(url.toString());
    };
    // Subscribing before asking for the launch links leaves no gap in which a link could be
    // missed. One that arrives both ways is sorted out by m_handled.
    const int id = co_await bridge.listen(NewUrlEvent, onUrls);
    if (!self) co_return;
    if (id == 0) {
        qCWarning(lcOAuth)
            << "[oauth] deep-link callback unavailable: the host refused the listener";
        co_return;
    }
    m_listenerId = id;
    const BridgeResult current = co_await bridge.invoke(u"plugin:deep-link|get_current"_s);
    if (!self) co_return;
    if (!current.ok) {
        qCWarning(lcOAuth) << "[oauth] no launch deep link:" << current.error;
        co_return;
    }
    for (const QJsonValue &url : current.value.toArray())
        handleDeepLink(url.toString());
}

void SignInController::stopListening()
{
    // Needs a bridge that still lives and an id other than 0, which means no listener. Resetting
    // the id makes a second call do nothing.
    if (m_bridge && m_listenerId) m_bridge->unlisten(NewUrlEvent, m_listenerId);
    m_listenerId = 0;
}
