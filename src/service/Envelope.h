// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/// Paging of a list answer. Services differ in how they spell the page count,
/// and some leave it out; this is the one place that reconciles them.
struct Pagination {
    int page = 1;
    int limit = 0;
    int total = 0;
    int totalPages = 1;

    /// Reads `page`, `limit`, `total` and `totalPages` (else `total_pages`,
    /// else total / limit rounded up), the page count being at least 1.
    static Pagination fromJson(const QJsonObject &o);
    bool operator==(const Pagination &) const = default;
};

/// Readers of the organisation services' answer envelope
/// (`success`, `message`, `errors`, `data`) and list payloads, tolerant of
/// the shapes the services actually send. They take the parsed body.
namespace Envelope {
/// False only when the body is an object whose `success` is false.
bool successFlag(const QJsonValue &body);
/// `data` of an object body; undefined when absent.
QJsonValue data(const QJsonValue &body);
/// `errors` when it is a non-empty string, else `message` when non-empty,
/// else \a fallback.
QString message(const QJsonValue &body, const QString &fallback);
/// `errors.fields` of a validation failure (field name to message); empty when absent.
QJsonObject fieldErrors(const QJsonValue &body);

/// `data.items`, else `data` when it is an array, else `items`, else the body
/// when it is an array, else an empty list.
QJsonArray items(const QJsonValue &body);
/// `data.pagination`, else a top-level `pagination`; defaults when neither.
Pagination pagination(const QJsonValue &body);
} // namespace Envelope
