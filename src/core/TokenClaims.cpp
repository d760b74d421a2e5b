// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TokenClaims.h"

#include "core/JsonNumbers.h"
#include "core/Records.h"

#include <QJsonDocument>
#include <QStringList>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace TokenClaims {

// The other functions reach a token's content through decode(), which yields a JSON object or
// nothing. The text getters try their claim names in order through firstOf(), while
// expiresBefore() and mismatches() answer false for a token they cannot read. Nothing is cached,
// so each call that needs a claim decodes the token again.
std::optional<QJsonObject> decode(const QString &jwt)
{
    const QStringList parts = jwt.split(u'.');
    if (parts.size() < 2 || parts.at(1).isEmpty()) return std::nullopt;
    // Without the abort flag Qt skips characters outside the alphabet and would return bytes for a
    // damaged payload.
    const auto decoded = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

namespace {
QString firstOf(const QString &jwt, std::initializer_list<QStringView> names)
{
    const auto claims = decode(jwt);
    if (!claims) return {};
    for (const auto name : names) {
        const QString v = jsonText(claims->value(name));
        // An empty claim counts as missing: with user_id "" and id 7, userId() gives "7".
        if (!v.isEmpty()) return v;
    }
    return {};
}
} // namespace

QString userId(const QString &accessToken)
{
    return firstOf(accessToken, { u"user_id", u"id", u"sub" });
}

QString username(const QString &accessToken)
{
    return firstOf(accessToken, { u"username", u"name" });
}

QString email(const QString &accessToken)
{
    return firstOf(accessToken, { u"email" });
}

QString orgId(const QString &orgToken)
{
    return firstOf(orgToken, { u"org_id" });
}

std::optional<qint64> expiresAt(const QString &jwt)
{
    const auto claims = decode(jwt);
    if (!claims) return std::nullopt;
    return JsonNumbers::whole(claims->value(u"exp"_s));
}

bool expiresBefore(const QString &jwt, qint64 nowMs, qint64 marginMs)
{
    const auto exp = expiresAt(jwt);
    // Seconds beyond what milliseconds can hold are as good as never.
    if (!exp || *exp > std::numeric_limits<qint64>::max() / 1000 - 1) return false;
    // Keeps the multiplication below from overflowing at the negative end; a time that far back
    // has passed anyway.
    if (*exp < std::numeric_limits<qint64>::min() / 1000 + 1) return true;
    // Seconds become milliseconds here. With exp 100, nowMs 99000 and marginMs 1000, 100000 <=
    // 100000 holds and the token counts as expired.
    return *exp * 1000 <= nowMs + marginMs;
}

bool mismatches(const QString &orgToken, const QString &organisationId)
{
    if (orgToken.isEmpty() || organisationId.isEmpty()) return false;
    const QString claim = orgId(orgToken);
    if (claim.isEmpty()) return false;
    return claim.compare(organisationId, Qt::CaseInsensitive) != 0;
}

} // namespace TokenClaims
