// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Storage.h"

#include "Crypto.h"
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Keeps uploaded objects as files under m_root and serves them over two HTTP routes whose URLs
// carry an expiry and an HMAC. presign() and verify() both go through sign() with the same m_key,
// so changing that key voids the URLs already handed out. An upload passes the signature check,
// the upload_grants row and the size limits before write() touches the disk; a download needs the
// signature alone. write(), read() and exists() each test isValidKey() before they use pathFor(),
// which joins paths without checking.
Storage::Storage(QString root, QByteArray key, QString publicUrl)
    : m_root(std::move(root))
    , m_key(std::move(key))
    , m_publicUrl(std::move(publicUrl))
{
    QDir().mkpath(m_root);
    QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The 16 random bytes become the 32 hex digits isValidKey() expects. Both ids go in as given, so
// they must be 36 characters of lower-case hex and dashes, or the key is refused later.
QString Storage::newKey(const QString &orgId, const QString &ticketId) const
{
    return u"uploads/%1/%2/%3"_s.arg(
        orgId, ticketId, QString::fromLatin1(crypto::randomBytes(16).toHex()));
}

bool Storage::isValidKey(const QString &key)
{
    // The three variable segments admit neither dots nor slashes, so no key can hold ".." and
    // climb out of m_root.
    static const QRegularExpression re(u"^uploads/[0-9a-f-]{36}/[0-9a-f-]{36}/[0-9a-f]{32}$"_s);
    return re.match(key).hasMatch();
}

QByteArray Storage::sign(const QByteArray &method, const QString &key, qint64 expires) const
{
    // The method is part of the signed text, so a download URL cannot be replayed as an upload.
    // The line feeds keep the three fields apart.
    return crypto::hmacSha256(
        m_key, method + '\n' + key.toUtf8() + '\n' + QByteArray::number(expires))
        .toHex();
}

QUrl Storage::presign(const QByteArray &method, const QString &key, int validSecs) const
{
    // The same number goes into the query and the signature: at second 1000 with validSecs 600,
    // both carry 1600.
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + validSecs;
    QUrl url(m_publicUrl + u"/storage/"_s + key);
    QUrlQuery q;
    q.addQueryItem(u"expires"_s, QString::number(expires));
    q.addQueryItem(u"sig"_s, QString::fromLatin1(sign(method, key, expires)));
    url.setQuery(q);
    return url;
}

bool Storage::verify(const QByteArray &method, const QString &key, const QString &expires,
    const QString &signature) const
{
    bool okay = false;
    const qint64 exp = expires.toLongLong(&okay);
    // A URL still works during the very second it expires. Raising the number in the query does
    // not help a caller, as the signature below is recomputed from it.
    if (!okay || exp < QDateTime::currentSecsSinceEpoch()) return false;
    return crypto::constantTimeEqual(sign(method, key, exp), signature.toLatin1());
}

QString Storage::pathFor(const QString &key) const
{
    return m_root + u'/' + key;
}

bool Storage::write(const QString &key, const QByteArray &data)
{
    if (!isValidKey(key)) return false;
    const QString path = pathFor(key);
    // QSaveFile does not create directories, so the organisation and ticket folders must exist
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(data);
    // QSaveFile writes to a temporary file and renames it here, so a reader does not meet half an
    // object. An earlier failed write() also makes commit() return false.
    if (!file.commit()) return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

std::optional<QByteArray> Storage::read(const QString &key) const
{
    // A malformed key and a file that cannot be opened look the same to the caller; an empty file
    // is still a value.
    if (!isValidKey(key)) return std::nullopt;
    QFile file(pathFor(key));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool Storage::exists(const QString &key) const
{
    return isValidKey(key) && QFile::exists(pathFor(key));
}

// The match is on the prefix alone. The download route relies on the fallback: "application/pdf"
// gives 1 and is sent as an attachment.
int Storage::fileTypeFor(const QString &mimeType)
{
    if (mimeType.startsWith(u"image/"_s)) return 3;
    if (mimeType.startsWith(u"audio/"_s)) return 2;
    if (mimeType.startsWith(u"video/"_s)) return 4;
    return 1;
}

QString Storage::safeFileName(const QString &name)
{
    // Both separators are cut, whichever system the name came from: "a/b\c.txt" becomes "b\c.txt",
    // then "c.txt". A name ending in a slash leaves nothing and ends up as "file".
    QString base = name.section(u'/', -1).section(u'\\', -1);
    QString out;
    for (const QChar c : std::as_const(base)) {
        if (c.isPrint() && c != u'"' && c != u'<' && c != u'>') out.append(c);
    }
    out = out.trimmed();
    if (out.isEmpty() || out == u"."_s || out == u".."_s) out = u"file"_s;
    return out.left(255);
}

static Response storageError(int status, const QString &code, const QString &message)
{
    // Only the message is escaped, so code must be plain text without XML special characters.
    const QString xml
        = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>%1</Code><Message>%2</Message></Error>"_s
              .arg(code, message.toHtmlEscaped());
    return Response::bytes(xml.toUtf8(), "application/xml", status);
}

constexpr qint64 kMaxObjectBytes = 50 * 1024 * 1024;

void registerStorageRoutes(Router &router, Services &s)
{
    // The signature and the grant are checked on the head too, before a large body is read.
    const auto signedGrant = [&s](const Request &r) -> std::optional<QVariantMap> {
        const QString key = r.param(u"key"_s);
        if (!Storage::isValidKey(key)
            || !s.storage->verify("PUT", key, r.queryValue(u"expires"_s), r.queryValue(u"sig"_s)))
            return std::nullopt;
        // A good signature is not enough: the key also needs a grant row, which has an expiry of
        // its own.
        const auto grant
            = s.db->one(u"SELECT * FROM upload_grants WHERE storage_key = ?"_s, { key });
        if (!grant
            || grant->value(u"expires_at"_s).toLongLong() < QDateTime::currentSecsSinceEpoch())
            return std::nullopt;
        return grant;
    };
    const BodyRule putRule { kMaxObjectBytes, [signedGrant](const Request &head) {
                                if (!signedGrant(head))
                                    throw ApiError { 403, u"Invalid or expired upload URL"_s };
                            } };
    router.add("PUT", u"/storage/{*key}"_s, [&s, signedGrant](Request &r) -> Response {
        const QString key = r.param(u"key"_s);
        // Checked again after the body has arrived, since the grant may have run out meanwhile and
        // the row is needed below.
        const auto grant = signedGrant(r);
        if (!grant) return storageError(403, u"AccessDenied"_s, u"Invalid or expired upload URL"_s);
        // A key takes one upload; a recorded size marks it as used even before completed is set.
        if (grant->value(u"completed"_s).toInt() != 0 || !grant->value(u"uploaded_size"_s).isNull())
            return storageError(409, u"KeyAlreadyUsed"_s, u"This key has already been uploaded"_s);
        // The fixed limit holds even where size_bytes in the grant is larger.
        if (r.body.size() > kMaxObjectBytes
            || r.body.size() > grant->value(u"size_bytes"_s).toLongLong())
            return storageError(
                413, u"EntityTooLarge"_s, u"The body is larger than the grant allows"_s);
        if (!s.storage->write(key, r.body))
            return storageError(500, u"InternalError"_s, u"Could not store the object"_s);
        // Recorded only after the write succeeded, so a failed write leaves the key free for
        // another try.
        s.db->exec(u"UPDATE upload_grants SET uploaded_size = ? WHERE storage_key = ?"_s,
            { r.body.size(), key });
        Response resp = Response::bytes({}, "text/plain", 200);
        resp.setHeader("ETag", '"' + crypto::sha256(r.body).toHex().left(32) + '"');
        return resp;
    }, putRule);

    router.add("GET", u"/storage/{*key}"_s, [&s](Request &r) -> Response {
        const QString key = r.param(u"key"_s);
        if (!Storage::isValidKey(key)
            || !s.storage->verify("GET", key, r.queryValue(u"expires"_s), r.queryValue(u"sig"_s)))
            return storageError(403, u"AccessDenied"_s, u"Invalid or expired signature"_s);
        const auto data = s.storage->read(key);
        if (!data) return storageError(404, u"NoSuchKey"_s, u"The object does not exist"_s);
        const auto meta = s.db->one(
            u"SELECT mime_type, file_name FROM attachments WHERE storage_key = ?"_s, { key });
        // An object with no attachments row is treated as an unknown type and downloads under the
        // name "file".
        const QString mime
            = meta ? meta->value(u"mime_type"_s).toString() : u"application/octet-stream"_s;
        const int type = Storage::fileTypeFor(mime);
        // Type 1 hides the stored type, so an uploaded "text/html" is not rendered as a page.
        Response resp = Response::bytes(
            *data, type == 1 ? QByteArray("application/octet-stream") : mime.toLatin1());
        resp.setHeader("X-Content-Type-Options", "nosniff");
        resp.setHeader("Content-Security-Policy", "sandbox; default-src 'none'");
        if (type == 1) {
            const QString name
                = meta ? Storage::safeFileName(meta->value(u"file_name"_s).toString()) : u"file"_s;
            // Percent-encoding lets a name with non-ASCII letters travel in an ASCII header.
            resp.setHeader("Content-Disposition",
                "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name));
        }
        return resp;
    });
}

} // namespace ombrel::devserver
