// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LogoUploader.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Holds the state of a logo picker: a chosen picture is read from disk, shrunk, and then either
// uploaded at once or kept as the pending file, depending on whether an upload action is set. Both
// asynchronous paths, picking and removing, raise the busy flag before they wait for an action and
// lower it after, and pickFile() and remove() do nothing while it is up. A single changed signal
// announces every property.
LogoUploader::LogoUploader(QObject *parent)
    : QObject(parent)
{ }

LogoUploader::~LogoUploader() = default;

void LogoUploader::setLogoUrl(const QString &url)
{
    if (m_logoUrl == url) return;
    m_logoUrl = url;
    Q_EMIT changed();
}

void LogoUploader::setDisabled(bool disabled)
{
    if (m_disabled == disabled) return;
    m_disabled = disabled;
    Q_EMIT changed();
}

void LogoUploader::setLabel(const QString &label)
{
    if (m_label == label) return;
    m_label = label;
    Q_EMIT changed();
}

void LogoUploader::setPendingFile(std::optional<ImageFile> file)
{
    m_pending = std::move(file);
    Q_EMIT changed();
}

void LogoUploader::setBusy(bool busy)
{
    if (m_busy == busy) return;
    m_busy = busy;
    Q_EMIT changed();
}

QString LogoUploader::previewSource() const
{
    if (m_pending) {
        const QString type = m_pending->mimeType.isEmpty() ? u"image/jpeg"_s : m_pending->mimeType;
        return u"data:"_s + type + u";base64,"_s + QString::fromLatin1(m_pending->data.toBase64());
    }
    return m_logoUrl;
}

QString LogoUploader::buttonText() const
{
    if (m_busy) return u"Working…"_s;
    return imageShown() ? u"Change"_s : u"Upload"_s;
}

void LogoUploader::pickFile(const QUrl &url)
{
    if (!buttonEnabled()) return;
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_error = u"That image could not be used."_s;
        Q_EMIT changed();
        return;
    }
    pick(ImageFile(file.readAll(), QFileInfo(path).fileName(),
        QMimeDatabase().mimeTypeForFile(path).name()));
}

QCoro::Task<> LogoUploader::pick(ImageFile file)
{
    // The awaited upload can outlast this object, so the guard is checked before members are
    // touched again.
    QPointer<LogoUploader> self(this);
    m_error.clear();
    setBusy(true);
    // setBusy stays silent if the flag was already up, so this signal makes sure the cleared error
    // is seen.
    Q_EMIT changed();
    const ImageFile shrunk = downscaleImage(file);
    if (m_upload) {
        const LogoActionResult result = co_await m_upload(shrunk);
        if (!self) co_return;
        if (result.ok) {
            m_logoUrl = result.value;
            m_pending.reset();
        } else {
            m_error = result.value.isEmpty() ? u"That image could not be used."_s : result.value;
        }
    } else {
        m_pending = shrunk;
    }
    // Set directly, so that the result and the end of the busy state go out in one signal.
    m_busy = false;
    Q_EMIT changed();
}

void LogoUploader::remove()
{
    if (m_busy) return;
    removeTask();
}

QCoro::Task<> LogoUploader::removeTask()
{
    QPointer<LogoUploader> self(this);
    m_error.clear();
    if (m_pending) {
        m_pending.reset();
        // Without a saved logo, dropping the pending picture was the whole job; with one, the
        // removal goes on to it.
        if (m_logoUrl.isEmpty()) {
            Q_EMIT changed();
            co_return;
        }
    }
    if (!m_remove) {
        m_logoUrl.clear();
        Q_EMIT changed();
        co_return;
    }
    setBusy(true);
    Q_EMIT changed();
    const LogoActionResult result = co_await m_remove();
    if (!self) co_return;
    if (result.ok)
        m_logoUrl.clear();
    else
        m_error = result.value.isEmpty() ? u"The logo could not be removed."_s : result.value;
    m_busy = false;
    Q_EMIT changed();
}
