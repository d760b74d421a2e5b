// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcorotask.h>

#include <functional>
#include <memory>

class ApiClient;
class QIODevice;

/// A file to attach to a conversation message: a local file, streamed from
/// disk when it is sent (attachments may be hundreds of megabytes), or bytes
/// made in memory (a voice note, a long message turned into a text file).
class UploadFile {
public:
    UploadFile() = default;

    /// The file's own name (never its folder) is what the service sees. An
    /// empty \a mimeType is guessed from the file name's extension.
    static UploadFile fromPath(const QString &path, const QString &mimeType = {});
    static UploadFile fromBytes(QByteArray data, QString name, QString mimeType);

    QString name() const { return m_name; }
    /// As given; empty when unknown.
    QString mimeType() const { return m_mimeType; }
    /// The type to declare: mimeType(), else "application/octet-stream".
    QString describedType() const;
    /// Bytes; for a local file, its size when it was chosen.
    qint64 size() const { return m_size; }
    bool isOnDisk() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    /// False for a local file that is gone or cannot be read.
    bool isReadable() const;
    /// A fresh device positioned at the start, open for reading; null when
    /// the file cannot be read. The caller owns it.
    std::unique_ptr<QIODevice> openDevice() const;

private:
    QString m_path;
    QByteArray m_data;
    QString m_name;
    QString m_mimeType;
    qint64 m_size = 0;
};

/// Why a PUT to a presigned storage URL failed. Status 0 means the storage
/// could not be reached at all (no answer, refused by CORS in a browser),
/// which makes the upload go through the service instead.
class S3UploadError {
public:
    S3UploadError() = default;
    S3UploadError(int status, QString text);

    /// "<Code> (<status>)" from an S3-style XML error body, else "Upload failed (<status>)".
    static S3UploadError fromResponse(int status, const QByteArray &body);
    /// Status 0, "Could not reach storage. Check the bucket CORS rules."
    static S3UploadError unreachable();

    int status = 0;
    QString text;
};

/// How uploadChatFiles() ended.
class ChatUploadResult {
public:
    ChatUploadResult() = default;
    static ChatUploadResult success(bool usedFallback);
    static ChatUploadResult failure(QString message, bool tooLarge = false);
    /// The last request got no answer at all (connection failed).
    static ChatUploadResult networkFailure();

    bool ok = false;
    /// The files went through the service's multipart upload.
    bool usedFallback = false;
    /// Failure text for the user.
    QString message;
    /// The service refused the size (413).
    bool tooLarge = false;
    /// No answer at all (callers show their network-error text).
    bool noAnswer = false;
};

/// Bytes of all files sent so far, and their total.
using UploadProgressCallback = std::function<void(qint64 sent, qint64 total)>;
/// sent / total; 1 when the total is 0.
double uploadFraction(qint64 sent, qint64 total);

/// Sends \a files as one new message of ticket \a ticketId whose text is
/// \a content: asks for upload grants, PUTs the files one after another
/// straight to storage (reporting progress), then completes the message; when
/// the service has no direct upload (404, no answer, too few grants) or the
/// storage cannot be reached, sends everything as one multipart upload
/// instead. Fails with "Organization not found", sending nothing, when
/// \a nickname has no record.
///
/// \a onProgress is called on the calling thread while the coroutine runs;
/// when it touches an object that may be destroyed meanwhile, guard it. Name
/// the callback before passing it from inside a coroutine (gcc 12).
QCoro::Task<ChatUploadResult> uploadChatFiles(ApiClient &api, QString nickname, QString ticketId,
    QList<UploadFile> files, QString content, UploadProgressCallback onProgress = {});
