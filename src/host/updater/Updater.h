// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <qcorotask.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;

/// An update offered by the manifest: newer than the running version and
/// with a package for this platform.
struct UpdateInfo {
    UpdateInfo() = default; // not an aggregate: gcc 12 mishandles aggregate temporaries in co_await
    QString version;
    QString currentVersion;
    QString notes;
    QString date;
    QUrl url;
    QByteArray signature; // the package's minisign signature (Base64 of the .minisig file)
    QJsonObject raw;
};

/// The outcome of a check: an update, none (current), or an error message.
struct UpdateCheck {
    std::optional<UpdateInfo> update;
    QString error;
    bool failed() const { return !error.isEmpty(); }
};

namespace UpdatePolicy {
/// Compares dotted versions ("0.1.20" < "0.1.21" < "0.2"); a leading "v" and
/// build metadata are ignored, a pre-release sorts before its release.
int compareVersions(const QString &a, const QString &b);
/// Manifests and packages come over HTTPS only, except from this machine.
bool isAllowedUrl(const QUrl &url);
/// "linux-x86_64", "windows-x86_64", "darwin-aarch64", ...
QString platformKey();
/// Reads a latest.json manifest: { version, notes, pub_date, platforms: { key: { url, signature } }
/// }.
UpdateCheck readManifest(
    const QJsonObject &manifest, const QString &currentVersion, const QString &platform);
} // namespace UpdatePolicy

/// The program's own updater. Fetches the manifest, offers only newer
/// versions, downloads the package, verifies its signature against the
/// configured public key and only then replaces the program file atomically
/// (the old file stays in place until the new one is renamed over it).
class Updater : public QObject {
    Q_OBJECT
public:
    struct Event {
        enum Kind { Started, Progress, Finished } kind;
        qint64 length = -1; // Started: content length, -1 when unknown; Progress: chunk bytes
    };

    Updater(QNetworkAccessManager &network, QUrl manifestUrl, QByteArray publicKey,
        QString currentVersion, QString targetPath, QObject *parent = nullptr);

    QCoro::Task<UpdateCheck> check(int timeoutMs = 15000);
    /// Empty on success, else why it failed; the program file is unchanged on failure.
    QCoro::Task<QString> downloadAndInstall(
        UpdateInfo update, std::function<void(const Event &)> onEvent = {});

    QString targetPath() const { return m_target; }
    /// The file to replace: $APPIMAGE when running as an AppImage, else the executable.
    static QString defaultTargetPath();

private:
    QNetworkAccessManager &m_network;
    QUrl m_manifestUrl;
    QByteArray m_publicKey;
    QString m_currentVersion;
    QString m_target;
};
