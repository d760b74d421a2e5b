// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <utility>

class QHttpMultiPart;

/// Query parameters in the order they are written. Values are converted to
/// text; null, invalid and empty values are left out.
using QueryItems = QList<std::pair<QString, QVariant>>;

/// What a caller says about one request besides its URL.
struct RequestOptions {
    using Header = std::pair<QByteArray, QByteArray>;

    // Declared so that RequestOptions is not an aggregate: gcc 12 destroys
    // aggregate temporaries inside a co_await expression twice (a default
    // argument counts), and these are passed that way all the time.
    RequestOptions() = default;

    QByteArray method = "GET";
    QByteArray body;
    /// Builds a multipart form body. Called once per send, because a form's
    /// device cannot be replayed when a request is sent again after a refresh.
    /// The form is deleted with its reply.
    std::function<QHttpMultiPart *()> multipart;
    /// Added after the defaults; a header of the same name replaces the default.
    QList<Header> headers;
    AbortToken abort;

    bool isMultipart() const { return bool(multipart); }

    static RequestOptions get(AbortToken abort = {});
    /// \a method with \a body serialised as compact JSON.
    static RequestOptions json(
        const QByteArray &method, const QJsonValue &body, AbortToken abort = {});
    static RequestOptions form(const QByteArray &method,
        std::function<QHttpMultiPart *()> multipart, AbortToken abort = {});
    /// \a method without a body (DELETE, POST of an action).
    static RequestOptions bare(const QByteArray &method, AbortToken abort = {});
};

namespace UrlTools {
/// Percent-encodes \a value for a query or a path segment (RFC 3986
/// unreserved characters stay as they are; "+", "&", "=", "/" do not).
QByteArray encode(const QString &value);
/// One path segment from outside input (an id, a name): percent-encoded so
/// that it cannot add segments, a query or a fragment.
QString segment(const QString &value);
/// \a url with \a items appended to its query, encoded, in order, skipping empty values.
QUrl withQuery(QUrl url, const QueryItems &items);
/// The text of a query value: strings as they are, booleans as true/false,
/// whole numbers without a fraction.
QString queryText(const QVariant &value);
/// \a url for the log: user info dropped and the values of token-bearing
/// query parameters (token, access_token, ...) replaced.
QString redacted(const QUrl &url);
} // namespace UrlTools
