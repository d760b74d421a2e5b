// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace ombrel::devserver::crypto {

/// Must run once before anything else here (libsodium's initialisation).
bool init();

QByteArray randomBytes(int count);
QString randomToken(int bytes = 32); // Base64url without padding
QString base64Url(const QByteArray &data);
std::optional<QByteArray> fromBase64Url(const QByteArray &text);
QByteArray sha256(const QByteArray &data);
QString sha256Hex(const QByteArray &data);
QByteArray hmacSha256(const QByteArray &key, const QByteArray &message);
bool constantTimeEqual(const QByteArray &a, const QByteArray &b);

/// libsodium crypto_pwhash_str (Argon2id) with the interactive limits.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &hash, const QString &password);

/// HS256 JSON Web Tokens.
QString signJwt(const QJsonObject &claims, const QByteArray &key);
/// Claims of a token whose signature is valid and whose `exp` lies in the future.
std::optional<QJsonObject> verifyJwt(const QString &token, const QByteArray &key, qint64 nowSecs);

} // namespace ombrel::devserver::crypto
