// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/ApiResponse.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

// Builds the responses that come from somewhere other than a finished HTTP exchange, and reads the
// body and failure text of all of them. The factories fill in only the fields that tell one
// outcome from another: a local error text, the aborted flag, or a status with its body. json()
// parses the body on first use, and isSuccess() and message() read through it.
ApiResponse ApiResponse::localFailure(const QString &errorText)
{
    ApiResponse r;
    r.m_localError = errorText;
    return r;
}

ApiResponse ApiResponse::abortedResponse()
{
    ApiResponse r;
    r.m_aborted = true;
    r.m_networkError = QNetworkReply::OperationCanceledError;
    return r;
}

ApiResponse ApiResponse::fromParts(int status, const QByteArray &body, QList<Header> headers)
{
    ApiResponse r;
    r.m_status = status;
    r.m_body = body;
    r.m_headers = std::move(headers);
    return r;
}

QByteArray ApiResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers) {
        // When a header occurs more than once, the first one wins.
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool ApiResponse::isSuccess() const
{
    return isOk() && Envelope::successFlag(json());
}

QString ApiResponse::errorText() const
{
    if (!m_localError.isEmpty()) return m_localError;
    if (m_aborted) return u"Request aborted"_s;
    if (m_status == 0) return m_transportError.isEmpty() ? u"Network error"_s : m_transportError;
    return {};
}

QJsonValue ApiResponse::json() const
{
    // A copy made after the first parse shares this result; one made earlier still has a null
    // pointer and parses for itself.
    if (!m_parsed) {
        m_parsed = std::make_shared<Parsed>();
        m_parsed->value = QJsonValue(QJsonValue::Undefined);
        if (!m_body.isEmpty()) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(m_body, &error);
            if (error.error == QJsonParseError::NoError) {
                if (doc.isObject())
                    m_parsed->value = doc.object();
                else if (doc.isArray())
                    m_parsed->value = doc.array();
            }
        }
    }
    return m_parsed->value;
}

QString ApiResponse::message(const QString &fallback) const
{
    // Only local failures set m_localError, so aborted requests and network errors show the
    // caller's fallback.
    if (!m_localError.isEmpty()) return Envelope::message(json(), m_localError);
    return Envelope::message(json(), fallback);
}
