// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <qcorotask.h>

#include <functional>
#include <optional>

class ApiClient;
class Clock;
class KeyValueStore;

/// The OAuth 2.0 authorisation-code flow with PKCE (S256) against the
/// identity server. One flow record per attempt lives in the persisted store
/// under "oauth:flow:<state>", so a callback that starts the program anew
/// still finds it; starting a new attempt purges the older ones, and a
/// record is removed before its code is exchanged, so a code finishes once.
class SignInFlow {
public:
    static constexpr qint64 FlowLifetimeMs = 600'000;
    static inline const QString RedirectUri
        = QStringLiteral("io.ombrel.ombreldesk://oauth/callback");
    static inline const QString Scope = QStringLiteral("openid profile");

    /// Cryptographically random bytes.
    using RandomBytes = std::function<QByteArray(int count)>;

    struct Settings {
        QString identityUrl;
        QString clientId;
    };
    struct Begun {
        QUrl authorizeUrl;
        QString state;
    };
    struct Finished {
        QString accessToken;
        QString refreshToken;
        QString next;
        QString error; // empty on success
        bool ok() const { return error.isEmpty(); }
    };

    SignInFlow(KeyValueStore &store, ApiClient &api, Settings settings, Clock &clock,
        RandomBytes random = {});

    Begun begin(const QString &next = QString());
    QCoro::Task<Finished> finish(QUrlQuery callback);

    static QString base64Url(const QByteArray &bytes);
    static QString challengeFor(const QString &verifier);
    static RandomBytes systemRandom();

private:
    KeyValueStore &m_store;
    ApiClient &m_api;
    Settings m_settings;
    Clock &m_clock;
    RandomBytes m_random;
};
