// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/updater/Updater.h"

#include "core/Logging.h"
#include "host/updater/Minisign.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryFile>
#include <qcoronetworkreply.h>
#include <qcorosignal.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace UpdatePolicy {

// Decides whether a newer package exists for this platform, then downloads it, verifies its
// signature and renames it over the program file. check() tests the manifest address before
// fetching it, and readManifest() turns the parsed object into an offer, an error or neither.
// downloadAndInstall() repeats the address and version tests on the UpdateInfo it is handed, so it
// does not depend on an earlier check(). Both coroutines watch the Updater through a QPointer,
// because it may be destroyed while they wait for the network.
int compareVersions(const QString &a, const QString &b)
{
    // Group 1 takes the dotted numbers and group 2 the pre-release, while a build suffix is
    // matched but not captured: "v1.4.0-rc.1+7" gives "1.4.0" and "rc.1".
    static const QRegularExpression shape(
        u"^v?([0-9]+(?:\\.[0-9]+)*)(?:-([0-9A-Za-z.-]+))?(?:\\+.*)?$"_s);
    const auto ma = shape.match(a.trimmed());
    const auto mb = shape.match(b.trimmed());
    if (!ma.hasMatch() || !mb.hasMatch())
        return QString::compare(a, b); // not a version: never treated as newer by accident
    const auto pa = ma.captured(1).split(u'.');
    const auto pb = mb.captured(1).split(u'.');
    // Parts are compared as numbers, with a missing part counting as 0: "1.2" equals "1.2.0", and
    // "0.1.9" is below "0.1.20" because 9 < 20.
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qlonglong x = i < pa.size() ? pa.at(i).toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb.at(i).toLongLong() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    const QString preA = ma.captured(2), preB = mb.captured(2);
    // With equal numbers, the side without a pre-release is the greater: "1.0" against "1.0-rc"
    // returns 1.
    if (preA.isEmpty() != preB.isEmpty()) return preA.isEmpty() ? 1 : -1;
    return QString::compare(preA, preB);
}

bool isAllowedUrl(const QUrl &url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    if (scheme != u"http") return false;
    const QString host = url.host().toLower();
    if (host == u"localhost") return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The result has to equal a key under "platforms" in the manifest, hence the renaming of two Qt
// names: "winnt" with "arm64" becomes "windows-aarch64". Other names pass through unchanged.
QString platformKey()
{
    QString os = QSysInfo::kernelType(); // "linux", "winnt", "darwin"
    if (os == u"winnt") os = u"windows"_s;
    QString arch = QSysInfo::currentCpuArchitecture(); // "x86_64", "arm64", "i386"
    if (arch == u"arm64") arch = u"aarch64"_s;
    return os + u'-' + arch;
}

// A result with neither update nor error means there is nothing to install. Only a missing version
// is an error here.
UpdateCheck readManifest(
    const QJsonObject &manifest, const QString &currentVersion, const QString &platform)
{
    UpdateCheck result;
    const QString version = manifest.value(u"version").toString().trimmed();
    if (version.isEmpty()) {
        result.error = u"The update manifest has no version."_s;
        return result;
    }
    if (compareVersions(version, currentVersion) <= 0)
        return result; // current; older versions are never offered
    // A missing or wrongly typed member reads as an empty object, so this chain needs no checks of
    // its own and ends in the test below.
    const QJsonObject entry = manifest.value(u"platforms").toObject().value(platform).toObject();
    const QUrl url(entry.value(u"url").toString());
    const QString signature = entry.value(u"signature").toString();
    if (entry.isEmpty() || signature.isEmpty() || !url.isValid())
        return result; // nothing for this platform
    UpdateInfo info;
    info.version = version;
    info.currentVersion = currentVersion;
    info.notes = manifest.value(u"notes").toString();
    info.date = manifest.value(u"pub_date").toString();
    info.url = url;
    info.signature = signature.toUtf8();
    info.raw = manifest;
    result.update = info;
    return result;
}

} // namespace UpdatePolicy

Updater::Updater(QNetworkAccessManager &network, QUrl manifestUrl, QByteArray publicKey,
    QString currentVersion, QString targetPath, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_manifestUrl(std::move(manifestUrl))
    , m_publicKey(std::move(publicKey))
    , m_currentVersion(std::move(currentVersion))
    , m_target(std::move(targetPath))
{ }

QString Updater::defaultTargetPath()
{
    // Inside an AppImage the running executable lies in a read-only mount, so the image file
    // itself has to be replaced. A variable that names no existing file is ignored.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty() && QFileInfo(appImage).isFile()) return appImage;
    return QCoreApplication::applicationFilePath();
}

QCoro::Task<UpdateCheck> Updater::check(int timeoutMs)
{
    UpdateCheck result;
    if (!UpdatePolicy::isAllowedUrl(m_manifestUrl)) {
        result.error = u"The update server must be reached over HTTPS."_s;
        co_return result;
    }
    QNetworkRequest request(m_manifestUrl);
    request.setTransferTimeout(timeoutMs);
    // Redirects are followed, but not from https down to http, which would undo the address test
    // above.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    QPointer<Updater> self(this);
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    co_await reply.get();
    // The members are read further down, so a destroyed Updater must end the coroutine here. The
    // caller then gets an empty result without an error.
    if (!self) co_return result;
    // Without an HTTP status the attribute converts to 0, which falls outside 200 to 299 and
    // counts as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        result.error = reply->error() != QNetworkReply::NoError
            ? reply->errorString()
            : u"The update server answered %1."_s.arg(status);
        qCWarning(lcUpdater) << "[updater] check failed:" << result.error;
        co_return result;
    }
    QJsonParseError parseError;
    const auto doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        result.error = u"The update manifest could not be read."_s;
        qCWarning(lcUpdater) << "[updater] check failed:" << result.error;
        co_return result;
    }
    co_return UpdatePolicy::readManifest(
        doc.object(), m_currentVersion, UpdatePolicy::platformKey());
}

// Both parameters are taken by value, so they live in the coroutine frame and stay valid across
// the wait. Tests that need no network come first, and the program file is not touched until the
// signature has been verified.
QCoro::Task<QString> Updater::downloadAndInstall(
    UpdateInfo update, std::function<void(const Event &)> onEvent)
{
    const auto emitEvent = [&onEvent](Event e) {
        if (onEvent) onEvent(e);
    };
    if (!UpdatePolicy::isAllowedUrl(update.url))
        co_return u"The update package must be downloaded over HTTPS."_s;
    // An equal version is refused too, so a stale offer cannot reinstall or downgrade the program.
    if (UpdatePolicy::compareVersions(update.version, m_currentVersion) <= 0)
        co_return u"This version is not newer than the installed one."_s;

    const QFileInfo target(m_target);
    if (!target.isFile()) co_return u"The program file to update was not found."_s;
    // The download lands beside the program, so the final rename stays on one file system.
    QTemporaryFile download(target.absolutePath() + u"/.ombrel-update-XXXXXX"_s);
    // Opening creates the file, so a directory without write access fails before anything is
    // downloaded. Until auto-removal is switched off at the end, every early return deletes the
    // file again.
    if (!download.open()) co_return u"The update cannot be written next to the program."_s;

    QNetworkRequest request(update.url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(60000);
    QPointer<Updater> self(this);
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    bool started = false;
    bool writeFailed = false;
    // Started must precede the first Progress and be sent once. Headers, first data and the end of
    // the request all call this, and the flag lets only the first through.
    const auto start = [&] {
        if (started) return;
        started = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        emitEvent({ Event::Started, length.isValid() ? length.toLongLong() : -1 });
    };
    connect(reply.get(), &QNetworkReply::metaDataChanged, this, start);
    // Runs while the coroutine is suspended, on locals kept in its frame. Progress carries the
    // size of this chunk, not a total, so a listener has to add the sizes up. A short write is
    // only noted here and reported after the transfer.
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] {
        start();
        const QByteArray chunk = reply->readAll();
        if (download.write(chunk) != chunk.size()) writeFailed = true;
        emitEvent({ Event::Progress, chunk.size() });
    });
    co_await reply.get();
    if (!self) co_return u"The update was cancelled."_s;
    start();
    // Picks up bytes that no readyRead has delivered; without them the file would be cut short and
    // fail verification.
    if (const QByteArray rest = reply->readAll(); !rest.isEmpty()) {
        if (download.write(rest) != rest.size()) writeFailed = true;
        emitEvent({ Event::Progress, rest.size() });
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) co_return reply->errorString();
    if (status < 200 || status > 299) co_return u"The update server answered %1."_s.arg(status);
    // verifyFile() is given a file name, so bytes still buffered in this object must reach the
    // file first.
    if (writeFailed || !download.flush())
        co_return u"The update cannot be written next to the program."_s;

    const auto verified = Minisign::verifyFile(download.fileName(), update.signature, m_publicKey);
    if (!verified.ok) {
        qCWarning(lcUpdater) << "[updater] rejected the package:" << verified.error;
        co_return u"The update package is not signed by Ombrel: "_s + verified.error;
    }

    // QTemporaryFile creates its file readable and writable by the owner only. Without the old
    // file's permissions the new program could not be executed.
    download.setPermissions(QFile::permissions(m_target));
    download.close();
    // rename(2) replaces the program in one step; on failure the old file is untouched.
    if (std::rename(QFile::encodeName(download.fileName()).constData(),
            QFile::encodeName(m_target).constData())
        != 0)
        co_return u"The program file could not be replaced."_s;
    // Done only after the rename has succeeded: the temporary name is gone by then, while a failed
    // rename still leaves the download to be deleted.
    download.setAutoRemove(false);
    qCInfo(lcUpdater) << "[updater] installed version" << update.version;
    emitEvent({ Event::Finished, -1 });
    co_return QString();
}
