// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/signin/SignInFlow.h"

#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/JsonNumbers.h"
#include "core/KeyValueStore.h"
#include "core/Logging.h"
#include "service/ApiClient.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs the two halves of the OAuth sign-in, joined by a stored record with the verifier, the start
// time and the page to open afterwards. begin() writes the record under a random state and returns
// a URL that carries the state and only a hash of the verifier. finish() finds the record by the
// state in the callback, removes it, checks its age and posts the code with the verifier to get
// the tokens. Failures are returned as text in Finished::error.
QString flowKey(const QString &state)
{
    return QString::fromLatin1(StoreKeys::OAuthFlowPrefix) + state;
}

// Builds both the authorize query and the token request's body. Names and values are encoded one
// by one, before '=' and '&' are added, so such a character inside a value can't split a field.
// The fields a=x and b=y give "a=x&b=y".
QByteArray formEncode(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty()) out += '&';
        out += UrlTools::encode(name) + '=' + UrlTools::encode(value);
    }
    return out;
}
} // namespace

// An empty random function is replaced by systemRandom(); passing one lets the caller decide the
// bytes behind the verifier and the state.
SignInFlow::SignInFlow(
    KeyValueStore &store, ApiClient &api, Settings settings, Clock &clock, RandomBytes random)
    : m_store(store)
    , m_api(api)
    , m_settings(std::move(settings))
    , m_clock(clock)
    , m_random(random ? std::move(random) : systemRandom())
{ }

SignInFlow::RandomBytes SignInFlow::systemRandom()
{
    return [](int count) {
        // Left uninitialised because the two steps below write each byte: whole 32-bit words
        // first, then the rest. For a count of 30, 7 words fill bytes 0 to 27 and the loop starts
        // at 30 - 2 = 28. The counts 32 and 24 used by begin() leave nothing for the loop.
        QByteArray bytes(count, Qt::Uninitialized);
        // QRandomGenerator::system() draws from the operating system's CSPRNG.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
        for (int i = count - count % 4; i < count; ++i)
            bytes[i] = char(QRandomGenerator::system()->bounded(256));
        return bytes;
    };
}

QString SignInFlow::base64Url(const QByteArray &bytes)
{
    // This alphabet has '-' and '_' in place of '+' and '/', and without '=' padding the text
    // needs no escaping in a URL.
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString SignInFlow::challengeFor(const QString &verifier)
{
    // Hashes the verifier's text, not the random bytes it was made from, since the server sees
    // only the text and has to reach the same digest.
    return base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

SignInFlow::Begun SignInFlow::begin(const QString &next)
{
    // 32 bytes become 43 characters, the shortest verifier PKCE allows, so this count must not
    // shrink. The 24 bytes of the state become 32 characters.
    const QString verifier = base64Url(m_random(32));
    const QString state = base64Url(m_random(24));

    // One attempt at a time: a newer flow invalidates every older one.
    const QString prefix = QString::fromLatin1(StoreKeys::OAuthFlowPrefix);
    for (const QString &key : m_store.keys())
        if (key.startsWith(prefix)) m_store.remove(key);

    // JSON numbers are doubles, which hold a millisecond time exactly, as it is far below 2^53.
    QJsonObject record { { u"verifier"_s, verifier }, { u"createdAt"_s, double(m_clock.nowMs()) } };
    // No page is stored as null; finish() takes only a string and turns null back into an empty
    // next.
    record.insert(u"next"_s, next.isEmpty() ? QJsonValue() : QJsonValue(next));
    m_store.setJson(flowKey(state), record);

    QUrl url(m_settings.identityUrl + u"/oauth/authorize"_s);
    url.setQuery(QString::fromLatin1(formEncode({
                     { u"response_type"_s, u"code"_s },
                     { u"client_id"_s, m_settings.clientId },
                     { u"redirect_uri"_s, RedirectUri },
                     { u"state"_s, state },
                     { u"scope"_s, Scope },
                     { u"code_challenge"_s, challengeFor(verifier) },
                     { u"code_challenge_method"_s, u"S256"_s },
                 })),
        QUrl::StrictMode);
    return { url, state };
}

QCoro::Task<SignInFlow::Finished> SignInFlow::finish(QUrlQuery callback)
{
    Finished result;
    const auto param = [&callback](const QString &name) {
        return callback.queryItemValue(name, QUrl::FullyDecoded);
    };
    // Comes first because a refusal by the server need not carry a code, and would otherwise be
    // reported as a missing one.
    if (callback.hasQueryItem(u"error"_s)) {
        result.error = u"Authorization failed: "_s + param(u"error"_s);
        if (const QString description = param(u"error_description"_s); !description.isEmpty())
            result.error += u" — "_s + description;
        co_return result;
    }
    const QString code = param(u"code"_s);
    const QString state = param(u"state"_s);
    if (code.isEmpty() || state.isEmpty()) {
        result.error = u"Missing code or state on callback URL"_s;
        co_return result;
    }

    const QString key = flowKey(state);
    // Asked before the removal below, to tell an unknown state from a record that exists but can't
    // be read. The latter has no creation time and ends in the age check.
    const bool existed = m_store.contains(key);
    const auto record = m_store.jsonObject(key);
    m_store.remove(key); // a code can be finished only once
    if (!existed) {
        result.error = u"Login state expired or unknown — please try again"_s;
        co_return result;
    }
    const QJsonValue createdAt = record ? record->value(u"createdAt") : QJsonValue();
    const auto created = createdAt.isDouble() ? JsonNumbers::whole(createdAt) : std::nullopt;
    // A missing record or time is rejected here, so the later uses of record-> are valid. With the
    // lifetime of 600000 ms and a clock at 1000000, a flow created at 400000 still passes and one
    // at 399999 does not.
    if (!created || *created < m_clock.nowMs() - FlowLifetimeMs) {
        result.error = u"Login took too long — please try again"_s;
        co_return result;
    }

    RequestOptions options;
    options.method = "POST";
    options.headers = { { "Content-Type", "application/x-www-form-urlencoded" },
        { "Accept", "application/json" } };
    // The redirect URI and client id must equal those sent by begin(). The verifier goes out in
    // clear for the first time here, so the server can hash it and compare it with the challenge.
    options.body = formEncode({
        { u"grant_type"_s, u"authorization_code"_s },
        { u"code"_s, code },
        { u"redirect_uri"_s, RedirectUri },
        { u"client_id"_s, m_settings.clientId },
        { u"code_verifier"_s, record->value(u"verifier").toString() },
    });
    const ApiResponse answer
        = co_await m_api.plainRequest(m_api.identityUrl(u"/oauth/token"_s), options);
    const QJsonObject body = answer.object();
    if (!answer.isOk()) {
        // Takes the most specific message there is: the description, the error code, the
        // transport's text when no HTTP status came, and last the status itself. A 502 without a
        // JSON body gives "Token exchange failed (502)".
        result.error = body.value(u"error_description").toString();
        if (result.error.isEmpty()) result.error = body.value(u"error").toString();
        if (result.error.isEmpty())
            result.error = answer.status() == 0 && !answer.errorText().isEmpty()
                ? answer.errorText()
                : u"Token exchange failed (%1)"_s.arg(answer.status());
        qCWarning(lcOAuth) << "[oauth] token exchange failed with status" << answer.status();
        co_return result;
    }
    result.accessToken = body.value(u"access_token").toString();
    result.refreshToken = body.value(u"refresh_token").toString();
    // An answer with a success status still fails if either token is missing. One token may then
    // be set beside the error, so test ok() before using them.
    if (result.accessToken.isEmpty() || result.refreshToken.isEmpty()) {
        result.error = u"Token exchange failed (%1)"_s.arg(answer.status());
        co_return result;
    }
    const QJsonValue next = record->value(u"next");
    result.next = next.isString() ? next.toString() : QString();
    co_return result;
}
