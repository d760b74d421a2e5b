// SPDX-License-Identifier: GPL-3.0-or-later
#include "Crypto.h"

#include <QJsonDocument>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::crypto {

bool init()
{
    // sodium_init returns 0 on the first call and 1 when the library is already set up, so a
    // repeated call also reports true; only -1 becomes false.
    return sodium_init() >= 0;
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    randombytes_buf(out.data(), size_t(count));
    return out;
}

QString base64Url(const QByteArray &data)
{
    return QString::fromLatin1(
        data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QByteArray> fromBase64Url(const QByteArray &text)
{
    // Without the abort flag Qt would skip characters outside the alphabet and decode the rest;
    // with it such text gives nullopt.
    auto result = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return *result;
}

// The argument counts random bytes, not characters: the default 32 bytes become 43 characters of
// text.
QString randomToken(int bytes)
{
    return base64Url(randomBytes(bytes));
}

QByteArray sha256(const QByteArray &data)
{
    QByteArray out(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(out.data()),
        reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()));
    return out;
}

QString sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(sha256(data).toHex());
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    crypto_auth_hmacsha256_state state;
    // The init, update and final form accepts a key of any length, whereas the one-call version
    // expects exactly 32 bytes.
    crypto_auth_hmacsha256_init(
        &state, reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    crypto_auth_hmacsha256_update(&state,
        reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()));
    QByteArray out(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    // sodium_memcmp reads the same number of bytes from both sides, so unequal lengths have to
    // leave first.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString hashPassword(const QString &password)
{
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The result string carries its own random salt and limits, so verifyPassword needs nothing
    // else stored and two hashes of one password differ. A non-zero return, typically for lack of
    // memory, gives a null string.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &hash, const QString &password)
{
    // An empty hash, which is also what a failed hashPassword returns, matches no password.
    if (hash.isEmpty()) return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

QString signJwt(const QJsonObject &claims, const QByteArray &key)
{
    const QByteArray header = base64Url(R"({"alg":"HS256","typ":"JWT"})").toLatin1();
    const QByteArray payload
        = base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact)).toLatin1();
    const QByteArray input = header + '.' + payload;
    return QString::fromLatin1(input + '.' + base64Url(hmacSha256(key, input)).toLatin1());
}

std::optional<QJsonObject> verifyJwt(const QString &token, const QByteArray &key, qint64 nowSecs)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3 || token.size() > 8192) return std::nullopt;
    const auto header = fromBase64Url(parts[0]);
    const auto payload = fromBase64Url(parts[1]);
    const auto signature = fromBase64Url(parts[2]);
    if (!header || !payload || !signature) return std::nullopt;
    const QJsonObject h = QJsonDocument::fromJson(*header).object();
    // A header that is not a JSON object reads as an empty one and fails here too, so the token
    // cannot pick another algorithm.
    if (h.value(u"alg"_s).toString() != u"HS256"_s) return std::nullopt;
    // The HMAC runs over the encoded parts as received, because serialising the JSON again could
    // change its bytes, and before the payload is parsed.
    if (!constantTimeEqual(hmacSha256(key, parts[0] + '.' + parts[1]), *signature))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*payload);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject claims = doc.object();
    // With nowSecs 1000 an `exp` of 1001 passes and 1000 is refused, as is a missing or
    // non-numeric one.
    if (!claims.value(u"exp"_s).isDouble() || qint64(claims.value(u"exp"_s).toDouble()) <= nowSecs)
        return std::nullopt;
    return claims;
}

} // namespace ombrel::devserver::crypto
