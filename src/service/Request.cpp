// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/Request.h"

#include "core/JsonNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

RequestOptions RequestOptions::get(AbortToken abort)
{
    RequestOptions o;
    o.abort = std::move(abort);
    return o;
}

RequestOptions RequestOptions::json(
    const QByteArray &method, const QJsonValue &body, AbortToken abort)
{
    RequestOptions o;
    o.method = method;
    if (body.isObject())
        o.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        o.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else if (!body.isUndefined())
        // A bare scalar: serialise it through an array and strip the brackets.
        o.body
            = QJsonDocument(QJsonArray { body }).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    o.abort = std::move(abort);
    return o;
}

RequestOptions RequestOptions::form(
    const QByteArray &method, std::function<QHttpMultiPart *()> multipart, AbortToken abort)
{
    RequestOptions o;
    o.method = method;
    o.multipart = std::move(multipart);
    o.abort = std::move(abort);
    return o;
}

RequestOptions RequestOptions::bare(const QByteArray &method, AbortToken abort)
{
    RequestOptions o;
    o.method = method;
    o.abort = std::move(abort);
    return o;
}

namespace UrlTools {

QByteArray encode(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

QString segment(const QString &value)
{
    return QString::fromLatin1(encode(value));
}

QString queryText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        const QString whole = std::trunc(d) == d ? JsonNumbers::text(d) : QString();
        return whole.isEmpty() ? QString::number(d, 'g', 15) : whole;
    }
    default:
        return value.toString();
    }
}

QUrl withQuery(QUrl url, const QueryItems &items)
{
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto &[name, value] : items) {
        if (value.isNull() || !value.isValid()) continue;
        const QString text = queryText(value);
        if (text.isEmpty()) continue;
        if (!query.isEmpty()) query += '&';
        query += encode(name) + '=' + encode(text);
    }
    if (!query.isEmpty()) url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString redacted(const QUrl &url)
{
    QUrl copy = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    if (copy.hasQuery()) {
        QStringList parts = copy.query(QUrl::FullyEncoded).split(u'&');
        for (QString &part : parts) {
            const qsizetype eq = part.indexOf(u'=');
            const QString name = QUrl::fromPercentEncoding(part.left(eq).toLatin1()).toLower();
            const bool secret = name.contains("token"_L1) || name.contains("secret"_L1)
                || name.contains("password"_L1) || name.contains("key"_L1) || name == "code"_L1;
            if (secret && eq >= 0) part = part.left(eq) + "=REDACTED"_L1;
        }
        copy.setQuery(parts.join(u'&'), QUrl::TolerantMode);
    }
    return copy.toString(QUrl::FullyEncoded);
}

} // namespace UrlTools
