// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Verification of minisign signatures (Ed25519), in both forms minisign
/// writes: the legacy one over the message itself ("Ed") and the prehashed
/// one over its BLAKE2b-512 digest ("ED"). The trusted comment is checked by
/// the global signature, so it cannot be swapped either.
namespace Minisign {

struct PublicKey {
    QByteArray keyId; // 8 bytes
    QByteArray key; // 32 bytes

    /// Accepts the key file's text (comment line and key line), its Base64
    /// encoding (as the update settings keep it), or the bare key line.
    static std::optional<PublicKey> parse(const QByteArray &text);
};

struct Signature {
    bool prehashed = false;
    QByteArray keyId; // 8 bytes
    QByteArray signature; // 64 bytes
    QByteArray trustedComment; // without its "trusted comment: " prefix
    QByteArray globalSignature; // 64 bytes

    /// Accepts the .minisig file's text or its Base64 encoding.
    static std::optional<Signature> parse(const QByteArray &text);
};

struct Result {
    bool ok = false;
    QString error; // why it failed, for the log and the user
    QByteArray trustedComment;
};

Result verify(
    const QByteArray &message, const QByteArray &signatureText, const QByteArray &publicKeyText);
/// Reads the file in chunks for the prehashed form.
Result verifyFile(
    const QString &path, const QByteArray &signatureText, const QByteArray &publicKeyText);

} // namespace Minisign
