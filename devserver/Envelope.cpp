// SPDX-License-Identifier: GPL-3.0-or-later
#include "Envelope.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Builds the JSON answers and checks common input. ok(), created() and listResponse() end in a
// success envelope and failure() in an unsuccessful one, both sent through Response::json().
// paging() and FieldErrors report bad input by throwing ApiError, which failure() can turn into an
// answer.
QJsonObject envelope(
    bool success, const QString &message, const QJsonValue &data, const QJsonValue &errors)
{
    QJsonObject o { { u"success"_s, success }, { u"message"_s, message }, { u"errors"_s, errors } };
    // Only an undefined value leaves the key out. A null one is kept, so ok() without arguments
    // answers "data": null.
    if (!data.isUndefined()) o.insert(u"data"_s, data);
    return o;
}

Response ok(const QJsonValue &data, const QString &message, int status)
{
    return Response::json(envelope(true, message.isEmpty() ? u"OK"_s : message, data), status);
}

Response created(const QJsonValue &data, const QString &message)
{
    return ok(data, message.isEmpty() ? u"Created"_s : message, 201);
}

Response failure(int status, const QString &message, const QJsonValue &errors)
{
    return Response::json(envelope(false, message, QJsonValue(QJsonValue::Null), errors), status);
}

Response failure(const ApiError &error)
{
    return failure(error.status, error.message, error.errors);
}

QJsonObject pagination(int page, int limit, qint64 total)
{
    // Rounds up: 41 items at 10 a page give (41 + 9) / 10 = 5 pages. An empty list still counts as
    // one page, and a limit of 0 avoids the division.
    const qint64 pages = limit > 0 ? std::max<qint64>(1, (total + limit - 1) / limit) : 1;
    return { { u"page"_s, page }, { u"limit"_s, limit }, { u"total"_s, total },
        { u"totalPages"_s, pages } };
}

QJsonObject listPayload(const QJsonArray &items, int page, int limit, qint64 total)
{
    return { { u"items"_s, items }, { u"pagination"_s, pagination(page, limit, total) } };
}

Response listResponse(const QJsonArray &items, int page, int limit, qint64 total)
{
    return ok(listPayload(items, page, limit, total));
}

// A missing or empty value gives the fallback. "0", "abc" or a number too large for int gives 400,
// while a valid number above max is lowered to it.
static int positiveInt(const Request &request, const QString &name, int fallback, int max)
{
    if (!request.hasQuery(name) || request.queryValue(name).isEmpty()) return fallback;
    bool okay = false;
    const int value = request.queryValue(name).toInt(&okay);
    if (!okay || value < 1)
        throw ApiError { 400, name + u" must be a whole number of at least 1"_s };
    return std::min(value, max);
}

Paging paging(const Request &request, int defaultLimit, int maxLimit)
{
    Paging p;
    // The cap keeps Paging::offset() within int: 999999 * 100 fits, and so does any maxLimit up to
    // 2147.
    p.page = positiveInt(request, u"page"_s, 1, 1000000);
    p.limit = positiveInt(request, u"limit"_s, defaultLimit, maxLimit);
    return p;
}

void FieldErrors::add(const QString &field, const QString &message)
{
    // The first message for a field wins; later ones are dropped.
    if (!m_fields.contains(field)) m_fields.insert(field, message);
}

void FieldErrors::throwIfAny(const QString &message) const
{
    // Does nothing without collected errors, so callers can call it after their checks
    // unconditionally.
    if (m_fields.isEmpty()) return;
    throw ApiError { 422, message.isEmpty() ? u"Validation failed"_s : message,
        QJsonObject { { u"fields"_s, m_fields } } };
}

} // namespace ombrel::devserver
