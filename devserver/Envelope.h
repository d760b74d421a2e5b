// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace ombrel::devserver {

/// Every organisation and identity JSON answer goes out in the same envelope:
/// `success`, `message`, `errors`, `data`; lists as `data.items` + `data.pagination`.
QJsonObject envelope(bool success, const QString &message, const QJsonValue &data = QJsonValue(),
    const QJsonValue &errors = QJsonObject());

Response ok(
    const QJsonValue &data = QJsonValue(), const QString &message = QString(), int status = 200);
Response created(const QJsonValue &data, const QString &message = QString());
Response failure(int status, const QString &message, const QJsonValue &errors = QJsonObject());
Response failure(const ApiError &error);

QJsonObject pagination(int page, int limit, qint64 total);
QJsonObject listPayload(const QJsonArray &items, int page, int limit, qint64 total);
Response listResponse(const QJsonArray &items, int page, int limit, qint64 total);

/// Page and limit from the query (page from 1, limit from 1 to maxLimit); 400 when they are
/// not positive whole numbers.
struct Paging {
    int page = 1;
    int limit = 10;
    int offset() const { return (page - 1) * limit; }
};
/// `limit` above maxLimit is read as maxLimit: no list hands out a whole table.
Paging paging(const Request &request, int defaultLimit = 10, int maxLimit = 100);

/// Collects per-field messages and throws one 422 with `errors.fields`.
class FieldErrors {
public:
    void add(const QString &field, const QString &message);
    bool isEmpty() const { return m_fields.isEmpty(); }
    void throwIfAny(const QString &message = QString()) const;

private:
    QJsonObject m_fields;
};

} // namespace ombrel::devserver
