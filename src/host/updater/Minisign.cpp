// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/updater/Minisign.h"

#include <QFile>
#include <QList>

#include <functional>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace Minisign {
namespace {

// Checks a minisign signature over bytes in memory or over a file. The key and signature texts are
// unwrapped, split into lines and decoded at exact lengths before any signature is checked. The
// two entry points differ in how the message reaches the check, but both end in the same routine,
// which compares key ids, then verifies the message signature, then the one covering the trusted
// comment. The first failing step ends the run with its error text, and the trusted comment is
// returned only on success.
constexpr qsizetype KeyIdBytes = 8;

bool ensureSodium()
{
    // The static makes initialisation run once, even with several threads. sodium_init() returns 1
    // when the library was already initialised, so only negative values count as failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The text itself when it already looks like a minisign file, else its Base64 decoding.
QByteArray unwrap(const QByteArray &input)
{
    const QByteArray trimmed = input.trimmed();
    // Base64 of "Ed" and of "ED" both begin with "RW", which is how a bare key line is told from
    // an encoded file.
    if (trimmed.startsWith("untrusted comment:") || trimmed.startsWith("RW")) return trimmed;
    const auto decoded
        = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    // Text that does not decode is passed on as it is, and the parsers then reject it by their own
    // checks.
    return decoded ? decoded.decoded.trimmed() : trimmed;
}

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> out;
    for (QByteArray line : text.split('\n')) {
        // A carriage return left on the trusted comment would change the signed bytes and make the
        // global signature fail. Empty lines are kept, because Signature::parse goes by position.
        if (line.endsWith('\r')) line.chop(1);
        out.append(line);
    }
    return out;
}

std::optional<QByteArray> base64(const QByteArray &line, qsizetype expected)
{
    const auto decoded
        = QByteArray::fromBase64Encoding(line.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // The exact length is what makes the fixed offsets used by both parsers valid.
    if (!decoded || decoded.decoded.size() != expected) return std::nullopt;
    return *decoded;
}

Result fail(const QString &why)
{
    return Result { false, why, {} };
}

Result check(const Signature &sig, const PublicKey &key,
    const std::function<bool(const unsigned char *sig)> &verifyMessage)
{
    // The key id is only a label: comparing it first gives a clearer error, while the signatures
    // below do the proving.
    if (sig.keyId != key.keyId) return fail(u"the package was signed with another key"_s);
    if (!verifyMessage(reinterpret_cast<const unsigned char *>(sig.signature.constData())))
        return fail(u"the package signature does not match"_s);
    // The global signature covers the 64 raw signature bytes followed directly by the comment
    // without its prefix.
    const QByteArray global = sig.signature + sig.trustedComment;
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char *>(sig.globalSignature.constData()),
            reinterpret_cast<const unsigned char *>(global.constData()), quint64(global.size()),
            reinterpret_cast<const unsigned char *>(key.key.constData()))
        != 0)
        return fail(u"the trusted comment of the signature does not match"_s);
    return Result { true, {}, sig.trustedComment };
}

} // namespace

std::optional<PublicKey> PublicKey::parse(const QByteArray &text)
{
    const auto all = lines(unwrap(text));
    // The key line is the last non-empty one (the comment line comes first).
    QByteArray keyLine;
    for (const auto &line : all)
        if (!line.trimmed().isEmpty() && !line.startsWith("untrusted comment:")) keyLine = line;
    // The key line holds 2 + 8 + 32 = 42 bytes: algorithm, key id, key. Without a key line the
    // empty text fails this length check.
    const auto raw = base64(keyLine, 2 + KeyIdBytes + crypto_sign_PUBLICKEYBYTES);
    // The key is marked "Ed" for both signature forms; only the signature distinguishes "Ed" from
    // "ED".
    if (!raw || !raw->startsWith("Ed")) return std::nullopt;
    return PublicKey { raw->mid(2, KeyIdBytes), raw->mid(2 + KeyIdBytes) };
}

std::optional<Signature> Signature::parse(const QByteArray &text)
{
    const auto all = lines(unwrap(text));
    if (all.size() < 4 || !all.at(0).startsWith("untrusted comment:")
        || !all.at(2).startsWith("trusted comment: "))
        return std::nullopt;
    // 2 + 8 + 64 = 74 bytes: algorithm, key id, signature.
    const auto raw = base64(all.at(1), 2 + KeyIdBytes + crypto_sign_BYTES);
    const auto global = base64(all.at(3), crypto_sign_BYTES);
    if (!raw || !global) return std::nullopt;
    Signature sig;
    const QByteArray alg = raw->left(2);
    if (alg == "ED")
        sig.prehashed = true;
    else if (alg != "Ed")
        return std::nullopt;
    sig.keyId = raw->mid(2, KeyIdBytes);
    sig.signature = raw->mid(2 + KeyIdBytes);
    // sizeof counts the terminating null, so 18 - 1 = 17 characters of prefix are skipped.
    sig.trustedComment = all.at(2).mid(int(sizeof("trusted comment: ")) - 1);
    sig.globalSignature = *global;
    return sig;
}

Result verify(
    const QByteArray &message, const QByteArray &signatureText, const QByteArray &publicKeyText)
{
    if (!ensureSodium()) return fail(u"the signature library could not start"_s);
    const auto key = PublicKey::parse(publicKeyText);
    if (!key) return fail(u"no valid update public key is configured"_s);
    const auto sig = Signature::parse(signatureText);
    if (!sig) return fail(u"the package signature is malformed"_s);
    return check(*sig, *key, [&](const unsigned char *s) {
        const auto *pk = reinterpret_cast<const unsigned char *>(key->key.constData());
        if (sig->prehashed) {
            unsigned char digest[crypto_generichash_BYTES_MAX];
            // The null key with length 0 selects the unkeyed hash. The digest must have the full
            // 64 bytes, since that is what was signed.
            crypto_generichash(digest, sizeof digest,
                reinterpret_cast<const unsigned char *>(message.constData()),
                quint64(message.size()), nullptr, 0);
            return crypto_sign_verify_detached(s, digest, sizeof digest, pk) == 0;
        }
        return crypto_sign_verify_detached(s,
                   reinterpret_cast<const unsigned char *>(message.constData()),
                   quint64(message.size()), pk)
            == 0;
    });
}

Result verifyFile(
    const QString &path, const QByteArray &signatureText, const QByteArray &publicKeyText)
{
    const auto sig = Signature::parse(signatureText);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(u"the downloaded package cannot be read"_s);
    // The legacy form signs the message itself, so the whole file is loaded. A malformed signature
    // also goes this way, and verify() reports it.
    if (!sig || !sig->prehashed) return verify(file.readAll(), signatureText, publicKeyText);
    if (!ensureSodium()) return fail(u"the signature library could not start"_s);
    const auto key = PublicKey::parse(publicKeyText);
    if (!key) return fail(u"no valid update public key is configured"_s);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    while (!file.atEnd()) {
        // Chunks of 1 MiB keep memory use flat: a 2.5 MiB file takes three reads.
        const QByteArray chunk = file.read(1 << 20);
        // An empty read with an error must stop here, or the digest would cover only part of the
        // file.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return fail(u"the downloaded package cannot be read"_s);
        crypto_generichash_update(&state,
            reinterpret_cast<const unsigned char *>(chunk.constData()), quint64(chunk.size()));
    }
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, digest, sizeof digest);
    return check(*sig, *key, [&](const unsigned char *s) {
        return crypto_sign_verify_detached(s, digest, sizeof digest,
                   reinterpret_cast<const unsigned char *>(key->key.constData()))
            == 0;
    });
}

} // namespace Minisign
