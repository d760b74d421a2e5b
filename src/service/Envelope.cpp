// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/Envelope.h"

#include "core/JsonNumbers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers arrive as numbers or, from some services, as numeric strings.
int wholeNumber(const QJsonValue &v, int fallback)
{
    // Reads the parts of an answer envelope out of parsed JSON without ever failing: a missing or
    // mistyped part turns into a default, an empty value or the caller's fallback. The readers
    // lean on QJsonValue::toObject(), which gives an empty object for any other type, so lookups
    // can be chained without checks. Where services place the same thing differently, the shape
    // nested under `data` is tried before the top-level one.
    return JsonNumbers::integer(v).value_or(fallback);
}

} // namespace

Pagination Pagination::fromJson(const QJsonObject &o)
{
    Pagination p;
    p.page = wholeNumber(o.value("page"_L1), 1);
    p.limit = wholeNumber(o.value("limit"_L1), 0);
    p.total = wholeNumber(o.value("total"_L1), 0);
    // A page count sent by the service wins over the computed one. Otherwise total 41 with limit
    // 20 gives (41 + 19) / 20 = 3; the sum is done in 64 bits so that a large total can't
    // overflow, and a limit of 0 skips the division.
    int pages = 0;
    if (JsonNumbers::number(o.value("totalPages"_L1)))
        pages = wholeNumber(o.value("totalPages"_L1), 0);
    else if (JsonNumbers::number(o.value("total_pages"_L1)))
        pages = wholeNumber(o.value("total_pages"_L1), 0);
    else if (p.limit > 0)
        pages = int((qint64(p.total) + p.limit - 1) / p.limit);
    // An empty list (total 0) computes to 0 pages and is raised to 1 here.
    p.totalPages = qMax(1, pages);
    return p;
}

namespace Envelope {

bool successFlag(const QJsonValue &body)
{
    const QJsonValue s = body.toObject().value("success"_L1);
    // Only a JSON boolean false counts as failure; a missing flag, null or the string "false"
    // reads as success.
    return !(s.isBool() && !s.toBool());
}

QJsonValue data(const QJsonValue &body)
{
    if (!body.isObject()) return QJsonValue(QJsonValue::Undefined);
    return body.toObject().value("data"_L1);
}

QString message(const QJsonValue &body, const QString &fallback)
{
    const QJsonObject o = body.toObject();
    const QJsonValue errors = o.value("errors"_L1);
    // Trimming serves the blank test only; the text is returned as it came. An object in `errors`
    // is passed over here and read by fieldErrors().
    if (errors.isString() && !errors.toString().trimmed().isEmpty()) return errors.toString();
    const QJsonValue msg = o.value("message"_L1);
    if (msg.isString() && !msg.toString().trimmed().isEmpty()) return msg.toString();
    return fallback;
}

QJsonObject fieldErrors(const QJsonValue &body)
{
    return body.toObject().value("errors"_L1).toObject().value("fields"_L1).toObject();
}

QJsonArray items(const QJsonValue &body)
{
    const QJsonValue d = data(body);
    if (d.isObject()) {
        const QJsonValue nested = d.toObject().value("items"_L1);
        // A `data` object without an `items` array falls through to the top-level shapes.
        if (nested.isArray()) return nested.toArray();
    }
    if (d.isArray()) return d.toArray();
    const QJsonValue top = body.toObject().value("items"_L1);
    if (top.isArray()) return top.toArray();
    if (body.isArray()) return body.toArray();
    return {};
}

Pagination pagination(const QJsonValue &body)
{
    const QJsonValue nested = data(body).toObject().value("pagination"_L1);
    if (nested.isObject()) return Pagination::fromJson(nested.toObject());
    return Pagination::fromJson(body.toObject().value("pagination"_L1).toObject());
}

} // namespace Envelope
