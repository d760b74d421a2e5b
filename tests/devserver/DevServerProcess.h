// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

/// Runs the ombrel-devserver binary on a free port and waits for its listening line.
class DevServerProcess {
public:
    DevServerProcess() = default;
    ~DevServerProcess();

    /// Starts `ombrel-devserver --port 0 --data <dataDir> <extra>`; false when it did not come up.
    bool start(const QString &dataDir,
        const QStringList &extra = { QStringLiteral("--seed"), QStringLiteral("demo") });
    void stop();
    QString baseUrl() const { return m_baseUrl; }
    QString errorOutput() const;

private:
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
};

struct HttpResult {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray header(const QByteArray &name) const;
    QJsonObject json() const;
};

/// Blocking HTTP for tests (redirects are not followed).
class TestHttp {
public:
    HttpResult send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
        const QList<std::pair<QByteArray, QByteArray>> &headers = {});
    HttpResult get(const QUrl &url, const QString &token = {});
    HttpResult postJson(const QUrl &url, const QJsonObject &body, const QString &token = {});
    HttpResult putJson(const QUrl &url, const QJsonObject &body, const QString &token = {});
    HttpResult postForm(const QUrl &url, const QList<std::pair<QString, QString>> &fields);

    struct Tokens {
        QString access;
        QString refresh;
    };
    /// Opens the sign-in page of an authorisation URL as a browser does (keeping its cookie)
    /// and answers the form's hidden fields, to which the caller adds e-mail and password.
    QList<std::pair<QString, QString>> signInForm(const QUrl &authorizeUrl);
    /// Runs the whole authorisation code flow with PKCE for one account.
    Tokens signIn(const QString &baseUrl, const QString &email,
        const QString &password = QStringLiteral("ombrel-demo"));

    QNetworkAccessManager &manager() { return m_nam; }

private:
    QNetworkAccessManager m_nam;
};

struct Pkce {
    QString verifier;
    QString challenge;
    static Pkce create();
};

QUrl authorizeUrl(const QString &baseUrl, const Pkce &pkce, const QString &state);
