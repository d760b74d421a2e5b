// SPDX-License-Identifier: GPL-3.0-or-later
#include "PushDevices.h"

#include "LiveLogging.h"
#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "service/ApiClient.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Registers a push token with the organisation's service and withdraws it later, the two halves
// linked by one stored record. registerToken() posts the token and, on success, persists it with
// the server address and platform; unregisterDevice() builds its request from that record, so it
// needs no nickname. m_registered holds the nicknames registered or being registered and stops
// repeat posts. Both requests carry the organisation token through withBearer(), so
// unregisterDevice() can only reach the service while that token is still held.
RequestOptions withBearer(RequestOptions options, const QString &token)
{
    options.headers << RequestOptions::Header { "Accept", "application/json" }
                    << RequestOptions::Header { "Authorization", "Bearer " + token.toUtf8() };
    if (!options.body.isEmpty())
        options.headers << RequestOptions::Header { "Content-Type", "application/json" };
    return options;
}
} // namespace

PushDevices::PushDevices(ApiClient &api, ClientState &state, QString platform, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_platform(std::move(platform))
{ }

bool PushDevices::isWebPushDevice() const
{
    const auto device = m_state.persisted().jsonObject(QLatin1String(StoreKeys::PushDevice));
    return device && device->value(u"platform"_s).toString() == u"web"_s;
}

QCoro::Task<bool> PushDevices::registerDevice(QString nickname)
{
    // No push platform here; the mobile and web token sources live outside
    // this program and hand their token to registerToken().
    Q_UNUSED(nickname);
    co_return false;
}

QCoro::Task<bool> PushDevices::registerToken(QString nickname, QString platform, QString token)
{
    // False also covers a nickname that is already registered or whose request is still running,
    // not only a failure.
    if (platform.isEmpty() || token.isEmpty() || m_registered.contains(nickname)) co_return false;
    const auto org = m_api.organisation(nickname);
    const QString orgToken = m_state.orgTokenForRequest();
    if (!org || org->id.isEmpty() || orgToken.isEmpty()) co_return false;
    // Inserted before the co_await, so a second call for this nickname during the request stops at
    // the check above. A failed request removes it again below, which allows another try.
    m_registered.insert(nickname);
    QPointer<PushDevices> self(this);
    const QJsonObject body { { u"platform"_s, platform }, { u"token"_s, token },
        { u"organization_id"_s, org->id } };
    const RequestOptions options = withBearer(RequestOptions::json("POST", body), orgToken);
    const QUrl url(org->serverUrl + u"/api/devices"_s);
    const ApiResponse res = co_await m_api.plainRequest(url, options);
    // The object may be destroyed while the request runs, so no member may be touched before this
    // check.
    if (!self) co_return false;
    if (res.isOk()) {
        m_state.persisted().setJson(QLatin1String(StoreKeys::PushDevice),
            QJsonObject { { u"token"_s, token }, { u"serverUrl"_s, org->serverUrl },
                { u"platform"_s, platform } });
        co_return true;
    }
    if (res.status() > 0)
        qCWarning(lcPush).noquote()
            << "[push] device registration refused (" << res.status() << ")";
    else
        qCWarning(lcPush).noquote() << "[push] device registration skipped:" << res.errorText();
    m_registered.remove(nickname);
    co_return false;
}

void PushDevices::unregisterDevice()
{
    m_registered.clear();
    const auto device = m_state.persisted().jsonObject(QLatin1String(StoreKeys::PushDevice));
    // Removed ahead of the checks below, so the record goes even when no request can be sent. Its
    // values are already held in device.
    m_state.persisted().remove(QLatin1String(StoreKeys::PushDevice));
    if (!device) return;
    const QString token = device->value(u"token"_s).toString();
    const QString serverUrl = device->value(u"serverUrl"_s).toString();
    const QString orgToken = m_state.orgTokenForRequest();
    if (token.isEmpty() || serverUrl.isEmpty() || orgToken.isEmpty()) return;
    QUrl url;
    RequestOptions options;
    if (device->value(u"platform"_s).toString() == u"web"_s) {
        url = QUrl(serverUrl + u"/api/devices/unregister"_s);
        options = withBearer(
            RequestOptions::json("POST", QJsonObject { { u"token"_s, token } }), orgToken);
    } else {
        // The token is part of the path here, hence the encoding as one segment; StrictMode keeps
        // QUrl from applying its tolerant corrections to the result.
        url = QUrl(serverUrl + u"/api/devices/"_s + UrlTools::segment(token), QUrl::StrictMode);
        options = withBearer(RequestOptions::bare("DELETE"), orgToken);
    }
    // Answers and failures are of no interest: the device is forgotten either way.
    [](ApiClient &api, QUrl u, RequestOptions o) -> QCoro::Task<> {
        // u and o are by-value parameters, so they live in the coroutine frame and outlast
        // unregisterDevice(), which returns while the request is still running.
        co_await api.plainRequest(u, o);
    }(m_api, url, options);
}
