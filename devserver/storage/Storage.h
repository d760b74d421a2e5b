// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace ombrel::devserver {

class Router;
struct Services;

/// The server's own object storage: files under DIR/storage, reached through presigned URLs
/// (`/storage/<key>?expires=&sig=`) whose signature is an HMAC of the method, the key and the
/// expiry. Keys are made by the server (`uploads/<org>/<ticket>/<random hex>`), never from
/// file names, so a hostile name cannot reach the file system.
class Storage {
public:
    Storage(QString root, QByteArray key, QString publicUrl);

    QString newKey(const QString &orgId, const QString &ticketId) const;
    static bool isValidKey(const QString &key);

    QUrl presign(const QByteArray &method, const QString &key, int validSecs) const;
    bool verify(const QByteArray &method, const QString &key, const QString &expires,
        const QString &signature) const;

    bool write(const QString &key, const QByteArray &data);
    std::optional<QByteArray> read(const QString &key) const;
    bool exists(const QString &key) const;

    static int fileTypeFor(const QString &mimeType); // 3 image, 2 audio, 4 video, 1 file
    static QString safeFileName(const QString &name);

private:
    QString pathFor(const QString &key) const;
    QByteArray sign(const QByteArray &method, const QString &key, qint64 expires) const;

    QString m_root;
    QByteArray m_key;
    QString m_publicUrl;
};

/// PUT (upload by grant) and GET (download) of stored objects.
void registerStorageRoutes(Router &router, Services &services);

} // namespace ombrel::devserver
