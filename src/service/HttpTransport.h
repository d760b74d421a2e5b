// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"
#include "service/Request.h"

#include <QNetworkRequest>
#include <QString>
#include <qcorotask.h>

class QNetworkAccessManager;

/// Sends one HTTP request and turns the reply into an ApiResponse: the only
/// place that touches QNetworkReply. It adds no headers and knows nothing of
/// tokens; ApiClient decides those. A connection that stalls for longer than
/// the transfer timeout ends with a network error instead of hanging.
class HttpTransport {
public:
    /// 0 disables the transfer timeout.
    explicit HttpTransport(QNetworkAccessManager &nam, int transferTimeoutMs = 60'000);

    QNetworkAccessManager &networkAccessManager() { return m_nam; }
    int transferTimeout() const { return m_transferTimeoutMs; }

    /// Sends \a options' method and body to \a url with exactly \a headers.
    /// An already aborted token answers an aborted response without sending.
    QCoro::Task<ApiResponse> send(
        QUrl url, QList<RequestOptions::Header> headers, RequestOptions options);

private:
    QNetworkAccessManager &m_nam;
    int m_transferTimeoutMs;
};

/// Header list helpers shared by the request builders.
namespace Headers {
/// Sets \a name to \a value, replacing an entry of the same name (case-insensitive).
void set(QList<RequestOptions::Header> &headers, const QByteArray &name, const QByteArray &value);
void remove(QList<RequestOptions::Header> &headers, const QByteArray &name);
bool has(const QList<RequestOptions::Header> &headers, const QByteArray &name);
QByteArray bearer(const QString &token);
} // namespace Headers
