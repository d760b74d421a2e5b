// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <QByteArray>
#include <QString>

namespace ombrel::devserver {

struct Services;

namespace minisign {

/// An Ed25519 key pair with minisign's 8-byte key id.
struct KeyPair {
    QByteArray keyId; // 8 bytes
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes (libsodium form: seed followed by the public key)
};

KeyPair generate();
/// The public key file: a comment line and Base64 of "Ed" ‖ key id ‖ public key.
QByteArray publicKeyFile(const KeyPair &key);
/// The signature file of `data` in the prehashed form ("ED": the signature covers the
/// BLAKE2b-512 digest), with a trusted comment and the global signature over
/// signature ‖ trusted comment.
QByteArray signatureFile(const KeyPair &key, const QByteArray &data, const QString &trustedComment);

} // namespace minisign

/// The update feed offered with --update-version: a manifest naming one package per platform,
/// the package, and the public key its signature verifies against. The signing key is made
/// once and kept in DIR/secrets/minisign.key, readable by the owner only.
class UpdateFeed {
public:
    explicit UpdateFeed(Services &services);

    /// Loads or creates the key and signs the package; false with *error on failure.
    bool prepare(const QString &secretsDir, QString *error);
    void registerRoutes(Router &router);

    /// This machine's platform key, e.g. "linux-x86_64", "windows-x86_64", "darwin-aarch64".
    static QString currentPlatform();

private:
    void requireEnabled() const;

    Services &m_s;
    bool m_enabled = false;
    minisign::KeyPair m_key;
    QByteArray m_package;
    QString m_packageName;
    QByteArray m_signature; // the signature file
    QString m_pubDate;
};

} // namespace ombrel::devserver
