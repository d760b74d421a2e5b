// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/Envelope.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QNetworkReply>
#include <QString>

#include <memory>

/// What every service operation answers: the raw HTTP response, kept
/// unparsed until someone asks, plus how it failed when it did not arrive.
/// One value type for all requests, so that callers test one thing
/// (isSuccess()) and show one text (message()), and superseded requests are
/// recognised (isAborted()) and dropped.
class ApiResponse {
public:
    using Header = std::pair<QByteArray, QByteArray>;

    ApiResponse() = default;

    /// A failure before anything was sent ("Organization not found").
    static ApiResponse localFailure(const QString &errorText);
    /// A request cancelled through its abort token.
    static ApiResponse abortedResponse();
    /// An answer built without the network (status, headers and body as given).
    static ApiResponse fromParts(int status, const QByteArray &body, QList<Header> headers = {});

    /// The HTTP status; 0 when no answer arrived.
    int status() const { return m_status; }
    QList<Header> headers() const { return m_headers; }
    /// The value of a header (name compared case-insensitively); empty when absent.
    QByteArray header(const QByteArray &name) const;
    QByteArray body() const { return m_body; }

    /// 2xx.
    bool isOk() const { return m_status >= 200 && m_status <= 299; }
    /// 2xx and the envelope's `success` not false.
    bool isSuccess() const;
    /// Cancelled by its abort token: drop it.
    bool isAborted() const { return m_aborted; }
    /// No HTTP answer: the connection failed, stalled or was refused.
    bool isNetworkError() const { return !m_aborted && m_localError.isEmpty() && m_status == 0; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    /// The transport's or our own description of why there is no answer; empty otherwise.
    QString errorText() const;

    /// The body parsed as JSON (once); undefined when empty or not JSON.
    QJsonValue json() const;
    QJsonObject object() const { return json().toObject(); }
    /// The envelope's `data`; undefined when absent.
    QJsonValue data() const { return Envelope::data(json()); }
    /// The text to show for a failure: `errors` when a non-empty string, else
    /// `message`, else the local failure text, else \a fallback.
    QString message(const QString &fallback) const;
    QJsonArray items() const { return Envelope::items(json()); }
    Pagination pagination() const { return Envelope::pagination(json()); }

private:
    friend class HttpTransport;

    int m_status = 0;
    QList<Header> m_headers;
    QByteArray m_body;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
    QString m_transportError;
    QString m_localError;
    bool m_aborted = false;

    struct Parsed {
        QJsonValue value;
    };
    // Shared between copies, so that a response parsed once stays parsed.
    mutable std::shared_ptr<Parsed> m_parsed;
};
