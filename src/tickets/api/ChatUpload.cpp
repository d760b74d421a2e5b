// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/api/ChatUpload.h"

#include "service/ApiClient.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/ChatApi.h"
#include "tickets/records/TicketRecords.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <qcoronetworkreply.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Uploads the files of a chat message, preferring direct PUTs to storage over one multipart
// request through the service. uploadChatFiles() drives it: check the input, get one grant per
// file, run putFile() for each in list order, then send the stored keys, which creates the
// message. UploadFile opens a fresh device for each send, so the same list can serve a PUT and
// later the fallback. PutOutcome tells the driver whether to go on, switch to fallback() or stop,
// and failureFrom() turns a service response into text for the user.
const QString RetryText = u"Upload failed. Please try again."_s;
// Qt counts this from the last bytes moved, so it ends a stalled transfer, not a large one that is
// still progressing.
constexpr int StorageTransferTimeoutMs = 60'000;

// A MIME type fit for a header; anything else counts as unknown.
QString cleanMimeType(const QString &type)
{
    // Only printable ASCII passes, so a line break inside the type cannot start another header,
    // and toLatin1() later loses nothing. One bad character rejects the whole type.
    const QString t = type.trimmed();
    for (const QChar c : t) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return {};
    }
    return t;
}

// A file name inside a Content-Disposition header, escaped the way browsers
// write multipart forms, so that a name cannot end the header.
QByteArray dispositionName(const QString &name)
{
    // For example, `a"b.png` becomes `a%22b.png`. Other characters stay as UTF-8 bytes.
    QByteArray out = name.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return out;
}

// The URL for the log: no query (a presigned URL's signature lives there).
QString loggable(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

bool isWebUrl(const QUrl &url)
{
    // The host check matters because a URL can be valid without one, as a relative path is. An
    // empty grant URL fails here too.
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == "https"_L1 || url.scheme() == "http"_L1);
}

// Step 8: the failure a response stands for.
ChatUploadResult failureFrom(const ApiResponse &response)
{
    // Checked first, since without an answer there is no body to take a message from.
    if (response.isNetworkError()) return ChatUploadResult::networkFailure();
    QString message;
    const QJsonValue body = response.json();
    // Text is taken from `error`, then `message`, then a body that gives no JSON value, and last
    // RetryText. A JSON body that is not an object, such as an array, goes straight to RetryText.
    if (body.isObject()) {
        const QJsonObject o = body.toObject();
        message = o.value(u"error").toString().trimmed();
        if (message.isEmpty()) message = o.value(u"message").toString().trimmed();
    } else if (body.isUndefined()) {
        message = QString::fromUtf8(response.body()).trimmed();
    }
    if (message.isEmpty()) message = RetryText;
    return ChatUploadResult::failure(message, response.status() == 413);
}

// Builds a new form on each call and returns null when a file cannot be opened. The devices become
// children of the form, so they live as long as it does and are deleted with it.
QHttpMultiPart *buildForm(const QString &content, const QList<UploadFile> &files)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(
        QNetworkRequest::ContentDispositionHeader, QVariant(u"form-data; name=\"content\""_s));
    text.setBody(content.toUtf8());
    form->append(text);
    for (const UploadFile &file : files) {
        std::unique_ptr<QIODevice> device = file.openDevice();
        if (!device) {
            qCWarning(lcTickets) << "[tickets] upload: cannot read" << file.name();
            // Also deletes the devices already attached for earlier files.
            delete form;
            return nullptr;
        }
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
            "form-data; name=\"attachments\"; filename=\"" + dispositionName(file.name()) + '"');
        part.setRawHeader("Content-Type", file.describedType().toLatin1());
        device->setParent(form);
        part.setBodyDevice(device.release());
        form->append(part);
    }
    return form;
}

// Step 7.
QCoro::Task<ChatUploadResult> fallback(
    ApiClient &api, QString nickname, QString ticketId, QList<UploadFile> files, QString content)
{
    // Captures copies, because the factory may be called again for a resend after a token
    // exchange.
    const std::function<QHttpMultiPart *()> form
        = [content, files]() { return buildForm(content, files); };
    ChatApi chat(api);
    auto uploading = chat.upload(nickname, ticketId, form);
    const ApiResponse response = co_await std::move(uploading);
    if (response.isSuccess()) co_return ChatUploadResult::success(true);
    qCWarning(lcTickets) << "[tickets] multipart upload failed with status" << response.status();
    co_return failureFrom(response);
}

// The outcome of one PUT.
class PutOutcome {
public:
    // Done lets the next file start. Storage carries the error, whose status decides between
    // fallback and failure. Other is a local problem, which ends the upload without a fallback.
    enum class Kind { Done, Storage, Other };
    PutOutcome() = default;
    explicit PutOutcome(Kind k, S3UploadError e = S3UploadError())
        : kind(k)
        , error(std::move(e))
    { }
    Kind kind = Kind::Done;
    S3UploadError error;
};

// Step 4 for one file: PUT it raw to its presigned URL. \a onLoaded gets the
// file's bytes sent so far.
QCoro::Task<PutOutcome> putFile(QNetworkAccessManager &nam, QUrl url, UploadFile file,
    QString contentType, std::function<void(qint64)> onLoaded)
{
    std::unique_ptr<QIODevice> device = file.openDevice();
    if (!device) {
        qCWarning(lcTickets) << "[tickets] upload: cannot read" << file.name();
        co_return PutOutcome(PutOutcome::Kind::Other);
    }
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", contentType.toLatin1());
    // The length is that of the opened device, not size(), which was recorded when the file was
    // chosen and may be out of date.
    request.setHeader(QNetworkRequest::ContentLengthHeader, device->size());
    request.setTransferTimeout(StorageTransferTimeoutMs);

    QNetworkReply *reply = nam.put(request, device.get());
    // QNetworkAccessManager::put() reads from the device while the transfer runs, so the device
    // has to live as long as the reply. Making it a child hands over the ownership.
    device.release()->setParent(reply);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    const qint64 size = file.size();
    // Scales what Qt reports to the size recorded in the file, so the sum over the files matches
    // the announced total: with size 200, 50 of 100 sent gives 100. Doubles keep the product from
    // overflowing for files of several gigabytes. A total of zero or less, which Qt uses for an
    // unknown length, is skipped.
    const auto progress = [onLoaded, size](qint64 sent, qint64 total) {
        if (onLoaded && total > 0) onLoaded(qint64(double(size) * double(sent) / double(total)));
    };
    const QMetaObject::Connection connection
        = QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);

    const QPointer<QNetworkReply> guard(reply);
    co_await reply;
    if (!guard) co_return PutOutcome(PutOutcome::Kind::Other);
    QObject::disconnect(connection);

    // Without an HTTP answer the attribute is an invalid QVariant, whose toInt() is 0. A refused
    // connection and a timeout before any response both end up here.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        qCWarning(lcTickets).noquote()
            << "[tickets] storage PUT to" << loggable(url) << "got no answer:" << reply->error();
        co_return PutOutcome(PutOutcome::Kind::Storage, S3UploadError::unreachable());
    }
    if (status < 200 || status > 299) {
        const S3UploadError error = S3UploadError::fromResponse(status, reply->readAll());
        qCWarning(lcTickets).noquote()
            << "[tickets] storage PUT to" << loggable(url) << "failed:" << error.text;
        co_return PutOutcome(PutOutcome::Kind::Storage, error);
    }
    co_return PutOutcome(PutOutcome::Kind::Done);
}

} // namespace

// --- UploadFile -------------------------------------------------------------

UploadFile UploadFile::fromPath(const QString &path, const QString &mimeType)
{
    UploadFile f;
    const QFileInfo info(path);
    f.m_path = info.absoluteFilePath();
    f.m_name = info.fileName();
    // A snapshot: a later change to the file does not alter the progress total or the size sent in
    // the grant request.
    f.m_size = info.size();
    f.m_mimeType = cleanMimeType(mimeType);
    if (f.m_mimeType.isEmpty()) {
        // MatchExtension looks at the name alone and does not open the file. The database's
        // default type says nothing useful, so it is dropped and mimeType() stays empty.
        const QMimeType guessed
            = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (guessed.isValid() && !guessed.isDefault()) f.m_mimeType = guessed.name();
    }
    return f;
}

UploadFile UploadFile::fromBytes(QByteArray data, QString name, QString mimeType)
{
    UploadFile f;
    // Has to come before the move, which leaves `data` without its contents.
    f.m_size = data.size();
    f.m_data = std::move(data);
    f.m_name = std::move(name);
    f.m_mimeType = cleanMimeType(mimeType);
    return f;
}

QString UploadFile::describedType() const
{
    return m_mimeType.isEmpty() ? u"application/octet-stream"_s : m_mimeType;
}

bool UploadFile::isReadable() const
{
    // Bytes in memory cannot become unreadable. A file on disk is looked up again on each call.
    if (!isOnDisk()) return true;
    const QFileInfo info(m_path);
    return info.isFile() && info.isReadable();
}

std::unique_ptr<QIODevice> UploadFile::openDevice() const
{
    if (isOnDisk()) {
        auto file = std::make_unique<QFile>(m_path);
        if (!file->open(QIODevice::ReadOnly)) return nullptr;
        return file;
    }
    auto buffer = std::make_unique<QBuffer>();
    // Must precede open(), as QBuffer ignores setData() once it is open. The bytes are implicitly
    // shared, not copied.
    buffer->setData(m_data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// --- results ----------------------------------------------------------------

S3UploadError::S3UploadError(int s, QString t)
    : status(s)
    , text(std::move(t))
{ }

S3UploadError S3UploadError::fromResponse(int status, const QByteArray &body)
{
    // Takes the first `<Code>` element without parsing the XML. With status 403,
    // `<Code>AccessDenied</Code>` gives "AccessDenied (403)"; a missing or empty code gives
    // "Upload failed (403)".
    static const QRegularExpression code(u"<Code>\\s*([^<]*?)\\s*</Code>"_s);
    const QRegularExpressionMatch match = code.match(QString::fromUtf8(body));
    const QString suffix = u" ("_s + QString::number(status) + u')';
    if (match.hasMatch() && !match.captured(1).isEmpty())
        return S3UploadError(status, match.captured(1) + suffix);
    return S3UploadError(status, u"Upload failed"_s + suffix);
}

S3UploadError S3UploadError::unreachable()
{
    return S3UploadError(0, u"Could not reach storage. Check the bucket CORS rules."_s);
}

ChatUploadResult ChatUploadResult::success(bool viaFallback)
{
    ChatUploadResult r;
    r.ok = true;
    r.usedFallback = viaFallback;
    return r;
}

ChatUploadResult ChatUploadResult::failure(QString text, bool refusedSize)
{
    ChatUploadResult r;
    r.message = std::move(text);
    r.tooLarge = refusedSize;
    return r;
}

ChatUploadResult ChatUploadResult::networkFailure()
{
    // Keeps the general retry text as well, for callers that do not look at `noAnswer`.
    ChatUploadResult r = failure(RetryText);
    r.noAnswer = true;
    return r;
}

double uploadFraction(qint64 sent, qint64 total)
{
    // Avoids a division by zero: when there is nothing to send, the upload counts as complete.
    if (total <= 0) return 1.0;
    return double(sent) / double(total);
}

// --- the upload -------------------------------------------------------------

QCoro::Task<ChatUploadResult> uploadChatFiles(ApiClient &api, QString nickname, QString ticketId,
    QList<UploadFile> files, QString content, UploadProgressCallback onProgress)
{
    if (!api.organisation(nickname))
        co_return ChatUploadResult::failure(ApiClient::organisationNotFound());
    // Looks at the whole list before the first request, so an unreadable last file does not
    // surface after the others have been stored.
    for (const UploadFile &file : std::as_const(files)) {
        if (!file.isReadable())
            co_return ChatUploadResult::failure(
                u"Could not read the file \""_s + file.name() + u"\"."_s);
    }

    // 1. Nothing to put in storage: the message goes through the service.
    if (files.isEmpty()) {
        auto sending = fallback(api, nickname, ticketId, files, content);
        co_return co_await std::move(sending);
    }

    // 2. Ask for one grant per file.
    QJsonArray described;
    qint64 total = 0;
    for (const UploadFile &file : std::as_const(files)) {
        QJsonObject entry;
        entry.insert(u"file_name"_s, file.name());
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, far above real
        // file sizes.
        entry.insert(u"size_bytes"_s, double(file.size()));
        entry.insert(u"mime_type"_s, file.describedType());
        described.append(entry);
        total += file.size();
    }
    ChatApi chat(api);
    auto granting = chat.uploadGrant(nickname, ticketId, described);
    const ApiResponse granted = co_await std::move(granting);

    // 3. No direct upload here: go through the service.
    if (granted.isNetworkError() || granted.status() == 404) {
        qCWarning(lcTickets).noquote()
            << u"[tickets] no upload grant (status %1), uploading through the API"_s.arg(
                   granted.status());
        auto sending = fallback(api, nickname, ticketId, files, content);
        co_return co_await std::move(sending);
    }
    // Other refusals are final: a 403 or 413 on the grant request reaches the user with the
    // service's own text and does not trigger the multipart route.
    if (!granted.isOk()) co_return failureFrom(granted);
    const QJsonValue grantsValue = granted.data().toObject().value(u"grants");
    const QJsonArray grantList = grantsValue.toArray();
    QList<UploadGrant> grants;
    for (const QJsonValue &g : grantList)
        grants.append(UploadGrant::fromJson(g.toObject()));
    // Grants are matched to files by position, so one too many is as unusable as one too few.
    // Checking the URLs here means a bad one is found before any file has been sent.
    const bool usable = grantsValue.isArray() && grants.size() == files.size()
        && std::all_of(grants.cbegin(), grants.cend(),
            [](const UploadGrant &g) { return isWebUrl(QUrl(g.uploadUrl)); });
    if (!usable) {
        qCWarning(lcTickets) << "[tickets] unusable upload grants, uploading through the API";
        auto sending = fallback(api, nickname, ticketId, files, content);
        co_return co_await std::move(sending);
    }

    // 4. One file after another, straight to storage.
    qint64 completed = 0;
    // Refers to onProgress by reference, which holds because both live in this coroutine's frame
    // until it ends.
    const auto report = [&onProgress, total](qint64 sent) {
        if (onProgress) onProgress(sent, total);
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        const UploadFile &file = files.at(i);
        const UploadGrant &grant = grants.at(i);
        const QString grantType = cleanMimeType(grant.mimeType);
        // The grant's type comes first because a presigned URL can include the content type in its
        // signature, and storage then refuses a different header. The completion request below
        // still names the file's own type.
        const QString contentType = grantType.isEmpty() ? file.describedType() : grantType;
        // `completed` is captured by value, the base for this file. With files of 300 and 700
        // bytes, half of the second reports 300 + 350 = 650 of 1000.
        const std::function<void(qint64)> onLoaded
            = [&report, completed](qint64 loaded) { report(completed + loaded); };
        auto putting = putFile(
            api.networkAccessManager(), QUrl(grant.uploadUrl), file, contentType, onLoaded);
        const PutOutcome outcome = co_await std::move(putting);

        // 5. A storage that cannot be reached is skipped for all files.
        if (outcome.kind == PutOutcome::Kind::Storage && outcome.error.status == 0) {
            qCWarning(lcTickets) << "[tickets] Direct S3 upload unavailable, falling back through "
                                    "the API.";
            // Sends the whole list again, including files that storage has already taken. The
            // fallback reports no progress, so the callback keeps its last value.
            auto sending = fallback(api, nickname, ticketId, files, content);
            co_return co_await std::move(sending);
        }
        if (outcome.kind == PutOutcome::Kind::Storage)
            co_return ChatUploadResult::failure(u"Upload failed: "_s + outcome.error.text);
        if (outcome.kind == PutOutcome::Kind::Other) co_return ChatUploadResult::failure(RetryText);
        // Adds the full size and reports it even if no progress signal came, as may happen with an
        // empty file.
        completed += file.size();
        report(completed);
    }

    // 6. Tell the service what landed where.
    QJsonArray stored;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QJsonObject entry;
        // The key comes from the grant and the name from the file at the same index, so neither
        // list may be reordered after the grants arrive.
        entry.insert(u"key"_s, grants.at(i).key);
        entry.insert(u"file_name"_s, files.at(i).name());
        entry.insert(u"mime_type"_s, files.at(i).describedType());
        stored.append(entry);
    }
    auto completing = chat.uploadComplete(nickname, ticketId, content, stored);
    const ApiResponse done = co_await std::move(completing);
    if (done.isSuccess()) co_return ChatUploadResult::success(false);
    qCWarning(lcTickets) << "[tickets] upload-complete failed with status" << done.status();
    // A failed completion ends the upload here, without trying the multipart route.
    co_return failureFrom(done);
}
