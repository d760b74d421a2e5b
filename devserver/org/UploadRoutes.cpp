// SPDX-License-Identifier: GPL-3.0-or-later
// Attachments: upload grants (presigned PUT to our storage), completion, multipart upload.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "org/Events.h"
#include "org/OrgRoutes.h"
#include "org/TicketJson.h"
#include "storage/Multipart.h"
#include "storage/Storage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

constexpr qint64 kMaxFileBytes = 50 * 1024 * 1024;
constexpr int kMaxFiles = 10;
/// One multipart message with its files; larger sets go through upload grants and storage.
constexpr qint64 kMaxMultipartBytes = 64 * 1024 * 1024;
constexpr int kGrantLifetimeSecs = 15 * 60;

bool validMime(const QString &mime)
{
    static const QRegularExpression re(
        u"^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"_s);
    return mime.size() <= 127 && re.match(mime).hasMatch();
}

QString tooLarge()
{
    return u"File is too large (limit %1 MB)"_s.arg(kMaxFileBytes / (1024 * 1024));
}

} // namespace

void registerUploadRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "POST", u"/chat/{ticketId}/upload-grant"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            requireTicket(*s.db, ctx, ticketId);
            const QJsonValue files = r.jsonObject().value(u"files"_s);
            FieldErrors errors;
            if (!files.isArray() || files.toArray().isEmpty()
                || files.toArray().size() > kMaxFiles) {
                errors.add(u"files"_s, u"files must list 1 to %1 files"_s.arg(kMaxFiles));
                errors.throwIfAny();
            }
            const QJsonArray list = files.toArray();
            for (int i = 0; i < list.size(); ++i) {
                const QJsonObject f = list.at(i).toObject();
                const QString prefix = u"files.%1."_s.arg(i);
                if (f.value(u"file_name"_s).toString().trimmed().isEmpty()
                    || f.value(u"file_name"_s).toString().size() > 255)
                    errors.add(prefix + u"file_name"_s, u"file_name must be 1 to 255 characters"_s);
                const double size = f.value(u"size_bytes"_s).toDouble(-1);
                if (!f.value(u"size_bytes"_s).isDouble() || size < 0 || size != std::floor(size))
                    errors.add(prefix + u"size_bytes"_s, u"size_bytes must be a whole number"_s);
                else if (size > kMaxFileBytes)
                    throw ApiError { 413, tooLarge() };
                const QString mime
                    = f.value(u"mime_type"_s).toString(u"application/octet-stream"_s);
                if (!validMime(mime))
                    errors.add(prefix + u"mime_type"_s, u"mime_type is not a media type"_s);
            }
            errors.throwIfAny();
            QJsonArray grants;
            const qint64 expires = QDateTime::currentSecsSinceEpoch() + kGrantLifetimeSecs;
            Transaction tx(*s.db);
            for (const QJsonValue &v : list) {
                const QJsonObject f = v.toObject();
                const QString key = s.storage->newKey(ctx.orgId, ticketId);
                const QString mime
                    = f.value(u"mime_type"_s).toString(u"application/octet-stream"_s);
                s.db->exec(u"INSERT INTO upload_grants(storage_key, org_id, ticket_id, user_id, "
                           u"file_name, mime_type, size_bytes, expires_at) "
                           "VALUES(?,?,?,?,?,?,?,?)"_s,
                    { key, ctx.orgId, ticketId, ctx.user.id,
                        Storage::safeFileName(f.value(u"file_name"_s).toString()), mime,
                        qint64(f.value(u"size_bytes"_s).toDouble()), expires });
                grants.append(QJsonObject {
                    { u"upload_url"_s,
                        QString::fromUtf8(
                            s.storage->presign("PUT", key, kGrantLifetimeSecs).toEncoded()) },
                    { u"key"_s, key }, { u"mime_type"_s, mime }, { u"expires_at"_s, expires } });
            }
            tx.commit();
            return ok(QJsonObject { { u"grants"_s, grants } }, u"Upload granted"_s);
        });

    addOrgRoute(router, s, "POST", u"/chat/{ticketId}/upload-complete"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            requireTicket(*s.db, ctx, ticketId);
            const QJsonObject b = r.jsonObject();
            const QString content
                = body::string(b, u"content"_s, 16384).value_or(QString()).trimmed();
            const QJsonValue files = b.value(u"files"_s);
            FieldErrors errors;
            if (!files.isArray() || files.toArray().isEmpty()
                || files.toArray().size() > kMaxFiles) {
                errors.add(u"files"_s, u"files must list 1 to %1 uploaded files"_s.arg(kMaxFiles));
                errors.throwIfAny();
            }
            QList<NewAttachment> attachments;
            QStringList keys;
            const QJsonArray list = files.toArray();
            for (int i = 0; i < list.size(); ++i) {
                const QJsonObject f = list.at(i).toObject();
                const QString key = f.value(u"key"_s).toString();
                const auto grant = s.db->one(
                    u"SELECT * FROM upload_grants WHERE storage_key = ? AND ticket_id = ? AND user_id = ?"_s,
                    { key, ticketId, ctx.user.id });
                if (!grant || keys.contains(key)) {
                    errors.add(u"files.%1.key"_s.arg(i), u"Unknown upload key"_s);
                    continue;
                }
                if (grant->value(u"completed"_s).toInt() != 0) {
                    errors.add(u"files.%1.key"_s.arg(i), u"This upload was already completed"_s);
                    continue;
                }
                if (grant->value(u"uploaded_size"_s).isNull() || !s.storage->exists(key)) {
                    errors.add(u"files.%1.key"_s.arg(i), u"Nothing was uploaded for this key"_s);
                    continue;
                }
                keys.append(key);
                QString name = f.value(u"file_name"_s).toString();
                attachments.append({ key,
                    name.isEmpty() ? grant->value(u"file_name"_s).toString()
                                   : Storage::safeFileName(name),
                    grant->value(u"mime_type"_s).toString(),
                    grant->value(u"uploaded_size"_s).toLongLong() });
            }
            errors.throwIfAny();
            for (const QString &key : std::as_const(keys))
                s.db->exec(
                    u"UPDATE upload_grants SET completed = 1 WHERE storage_key = ?"_s, { key });
            const QJsonObject message
                = s.events->postMessage(ctx, ticketId, content, 0, attachments);
            return created(message, u"Message sent"_s);
        });

    addOrgRoute(
        router, s, "POST", u"/chat/{ticketId}/upload"_s, [&s](Request &r, const OrgContext &ctx) {
            const QString ticketId = r.param(u"ticketId"_s);
            requireTicket(*s.db, ctx, ticketId);
            const auto parts = parseMultipart(r.header("content-type"), r.body);
            if (!parts) throw ApiError { 400, u"Expected a multipart/form-data body"_s };
            QString content;
            QList<MultipartPart> files;
            for (const MultipartPart &p : *parts) {
                if (p.name == u"content"_s && !p.isFile())
                    content = QString::fromUtf8(p.data).trimmed();
                else if (p.name == u"attachments"_s || p.name == u"attachments[]"_s)
                    files.append(p);
            }
            if (files.isEmpty() && content.isEmpty())
                throw ApiError { 422, u"Nothing to send"_s,
                    QJsonObject { { u"fields"_s,
                        QJsonObject { { u"attachments"_s, u"Add a file or a text"_s } } } } };
            if (files.size() > kMaxFiles || content.toUtf8().size() > 16384)
                throw ApiError { 422, u"Too many files or too much text"_s,
                    QJsonObject { { u"fields"_s,
                        QJsonObject { { u"attachments"_s, u"At most 10 files"_s } } } } };
            QList<NewAttachment> attachments;
            for (const MultipartPart &p : std::as_const(files)) {
                if (p.data.size() > kMaxFileBytes) throw ApiError { 413, tooLarge() };
                QString mime = QString::fromLatin1(p.contentType).section(u';', 0, 0).trimmed();
                if (!validMime(mime)) mime = u"application/octet-stream"_s;
                const QString key = s.storage->newKey(ctx.orgId, ticketId);
                if (!s.storage->write(key, p.data))
                    throw ApiError { 500, u"Could not store the file"_s };
                attachments.append(
                    { key, Storage::safeFileName(p.fileName.isEmpty() ? u"file"_s : p.fileName),
                        mime, p.data.size() });
            }
            return created(
                s.events->postMessage(ctx, ticketId, content, 0, attachments), u"Message sent"_s);
        },
        kMaxMultipartBytes);
}

} // namespace ombrel::devserver
