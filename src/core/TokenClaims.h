// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// The claims of a JWT: its middle part, Base64url-decoded and parsed as JSON.
/// The signature is not checked here (the services check it); a token that
/// does not parse has no claims.
namespace TokenClaims {
std::optional<QJsonObject> decode(const QString &jwt);

/// user_id, else id, else sub
QString userId(const QString &accessToken);
/// username, else name
QString username(const QString &accessToken);
QString email(const QString &accessToken);
/// org_id of an organisation token
QString orgId(const QString &orgToken);

/// The `exp` claim (seconds since the epoch), when the token has a usable one.
std::optional<qint64> expiresAt(const QString &jwt);

/// True when the token carries an `exp` that is at or before \a nowMs plus
/// \a marginMs; a token without one never counts as expired here.
bool expiresBefore(const QString &jwt, qint64 nowMs, qint64 marginMs = 0);

/// True only when both are present, the token's org_id can be read and it
/// differs (case-insensitively) from \a organisationId.
bool mismatches(const QString &orgToken, const QString &organisationId);
} // namespace TokenClaims
