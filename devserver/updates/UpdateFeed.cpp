// SPDX-License-Identifier: GPL-3.0-or-later
#include "updates/UpdateFeed.h"

#include "DevServer.h"
#include "Envelope.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <sodium.h>

#include <cctype>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace minisign {

namespace {

// Offers one signed update package over HTTP, with key and signature files in minisign's format
// made through libsodium. prepare() does the work up front: it loads or creates the key, reads or
// generates the package, signs it and sets m_enabled last. Until then the three routes answer 404;
// afterwards they only read the members it filled. The package is held in memory, so a later
// change to its file does not part it from its signature.
const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

QByteArray sign(const KeyPair &key, const QByteArray &message)
{
    // An Ed25519 signature has a fixed size, so the length output is not asked for. libsodium
    // reads a full 64-byte secret key through the pointer without checking the array's size.
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr, bytes(message),
        quint64(message.size()), bytes(key.secretKey));
    return sig;
}

/// minisign prints the key id as the hexadecimal of its little-endian number.
QByteArray keyIdText(const QByteArray &keyId)
{
    // Bytes 01 02 03 04 05 06 07 08 become "0807060504030201". Only the comment line uses this
    // order; the Base64 blobs keep the id as stored.
    QByteArray reversed;
    for (qsizetype i = keyId.size() - 1; i >= 0; --i)
        reversed.append(keyId.at(i));
    return reversed.toHex().toUpper();
}

} // namespace

KeyPair generate()
{
    KeyPair key;
    // libsodium writes through raw pointers, so each array needs its full size beforehand.
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    key.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(key.publicKey.data()),
        reinterpret_cast<unsigned char *>(key.secretKey.data()));
    // The id is random and not derived from the key, so it has to be stored along with it.
    key.keyId.resize(8);
    randombytes_buf(key.keyId.data(), 8);
    return key;
}

QByteArray publicKeyFile(const KeyPair &key)
{
    // The blob is 2 + 8 + 32 = 42 bytes, which makes 56 Base64 characters.
    return "untrusted comment: minisign public key " + keyIdText(key.keyId) + '\n'
        + ("Ed" + key.keyId + key.publicKey).toBase64() + '\n';
}

QByteArray signatureFile(const KeyPair &key, const QByteArray &data, const QString &trustedComment)
{
    // The unkeyed 64-byte BLAKE2b digest is what gets signed, not the data itself; "ED" below
    // tells the verifier so.
    QByteArray digest(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
        bytes(data), quint64(data.size()), nullptr, 0);
    const QByteArray signature = sign(key, digest);
    const QByteArray comment = trustedComment.toUtf8();
    // Covers the raw signature bytes and the comment text without its "trusted comment: " label,
    // so the comment cannot be changed or moved to another signature.
    const QByteArray global = sign(key, signature + comment);
    // The format goes by lines, so trustedComment must not contain a line break.
    return "untrusted comment: signature from ombrel-devserver secret key\n"
        + ("ED" + key.keyId + signature).toBase64() + '\n' + "trusted comment: " + comment + '\n'
        + global.toBase64() + '\n';
}

} // namespace minisign

namespace {

constexpr qsizetype kKeyFileBytes = 8 + crypto_sign_SECRETKEYBYTES;

/// The signing key lives in one owner-only file: Base64 of key id ‖ secret key (the public key
/// is the secret key's second half).
std::optional<minisign::KeyPair> loadOrCreateKey(const QString &dir, QString *error)
{
    // The directory is closed to others before a key is written into it.
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(dir + u"/minisign.key"_s);
    // An existing file is never replaced, even when unreadable or damaged: clients holding the old
    // public key would reject whatever a new key signs.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"cannot read "_s + file.fileName();
            return std::nullopt;
        }
        // trimmed() removes the line feed written at creation; the strict option rejects stray
        // characters instead of skipping them.
        const auto raw = QByteArray::fromBase64Encoding(
            file.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (!raw || raw.decoded.size() != kKeyFileBytes) {
            *error = file.fileName() + u" is not a valid key"_s;
            return std::nullopt;
        }
        minisign::KeyPair key;
        key.keyId = raw.decoded.left(8);
        key.secretKey = raw.decoded.mid(8);
        // The secret key is a 32-byte seed followed by the public key.
        key.publicKey = key.secretKey.mid(32);
        return key;
    }
    const minisign::KeyPair key = minisign::generate();
    // NewOnly makes the open fail if the file has appeared since the exists() check, so another
    // process's key is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = u"cannot create "_s + file.fileName();
        return std::nullopt;
    }
    // Access is narrowed while the file is still empty.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write((key.keyId + key.secretKey).toBase64() + '\n');
    return key;
}

/// A stand-in package when none is given: a short text followed by filler, large enough for
/// a download to report progress.
QByteArray generatedPackage(const QString &version)
{
    QByteArray data = "Ombrel Desk " + version.toUtf8() + " demo update package\n";
    data.reserve(256 * 1024);
    // A fixed start value makes the filler repeatable: the same version gives the same bytes. It
    // must not be zero, because the shifts and XORs would then yield only zeros.
    quint32 x = 2463534242u;
    while (data.size() < 256 * 1024) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data.append(char(x & 0xff));
    }
    return data;
}

// A line break would end the comment line early and a tab would look like a field separator:
// "a\nb" becomes "a_b".
QString safeCommentText(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control) c = u'_';
    }
    return text;
}

} // namespace

UpdateFeed::UpdateFeed(Services &services)
    : m_s(services)
{ }

QString UpdateFeed::currentPlatform()
{
    // Qt reports "winnt" and "arm64" where the manifest keys say "windows" and "aarch64".
    QString os = QSysInfo::kernelType();
    if (os == u"winnt"_s) os = u"windows"_s;
    QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == u"arm64"_s) arch = u"aarch64"_s;
    return os + u'-' + arch;
}

bool UpdateFeed::prepare(const QString &secretsDir, QString *error)
{
    const Options &o = m_s.options;
    // No version means no update is offered, which is not an error: m_enabled stays false.
    if (o.updateVersion.isEmpty()) return true;
    const auto key = loadOrCreateKey(secretsDir, error);
    if (!key) return false;
    m_key = *key;
    if (o.updatePackage.isEmpty()) {
        m_package = generatedPackage(o.updateVersion);
        m_packageName = u"ombrel-desk-%1-demo.bin"_s.arg(o.updateVersion);
    } else {
        QFile file(o.updatePackage);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"cannot read update package "_s + o.updatePackage;
            return false;
        }
        m_package = file.readAll();
        m_packageName = QFileInfo(o.updatePackage).fileName();
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_pubDate = now.toString(Qt::ISODate);
    // The name goes in with the last arg(), so a "%1" inside it is not replaced. The timestamp and
    // m_pubDate come from the same moment.
    m_signature = minisign::signatureFile(m_key, m_package,
        u"timestamp:%1\tfile:%2\thashed"_s.arg(now.toSecsSinceEpoch())
            .arg(safeCommentText(m_packageName)));
    m_enabled = true;
    return true;
}

void UpdateFeed::requireEnabled() const
{
    if (!m_enabled) throw ApiError { 404, u"No update is offered"_s };
}

void UpdateFeed::registerRoutes(Router &router)
{
    router.add("GET", u"/updates/latest.json"_s, [this](Request &) {
        requireEnabled();
        // The whole signature file, line breaks included, is encoded once more so that it fits in
        // one JSON string.
        const QJsonObject entry { { u"url"_s, m_s.publicUrl + u"/updates/package"_s },
            { u"signature"_s, QString::fromLatin1(m_signature.toBase64()) } };
        // The one package is offered under this machine's key and the desk's usual targets.
        QJsonObject platforms;
        // insert() replaces an equal key, so a machine on one of the listed targets still gets a
        // single entry.
        for (const QString &platform : { currentPlatform(), u"linux-x86_64"_s, u"windows-x86_64"_s,
                 u"darwin-aarch64"_s, u"darwin-x86_64"_s })
            platforms.insert(platform, entry);
        const QString notes = m_s.options.updateNotes.isEmpty()
            ? u"Ombrel Desk "_s + m_s.options.updateVersion
            : m_s.options.updateNotes;
        const QJsonObject manifest { { u"version"_s, m_s.options.updateVersion },
            { u"notes"_s, notes }, { u"pub_date"_s, m_pubDate }, { u"platforms"_s, platforms } };
        return Response::json(manifest);
    });

    router.add("GET", u"/updates/package"_s, [this](Request &) {
        requireEnabled();
        Response r = Response::bytes(m_package, "application/octet-stream");
        QByteArray name = m_packageName.toUtf8();
        // Works on UTF-8 bytes, so one accented letter can become two underscores. Quotes and line
        // breaks cannot reach the header, and the cast is needed because isalnum() is undefined
        // for negative values.
        for (char &c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
                c = '_';
        }
        r.setHeader("Content-Disposition", "attachment; filename=\"" + name + '"');
        return r;
    });

    router.add("GET", u"/updates/public-key"_s, [this](Request &) {
        requireEnabled();
        // Encodes the complete key file with its comment line, the same wrapping the manifest uses
        // for the signature.
        return Response::bytes(
            minisign::publicKeyFile(m_key).toBase64(), "text/plain; charset=utf-8");
    });
}

} // namespace ombrel::devserver
