// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ImageDownscale.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcorotask.h>
#include <qqmlintegration.h>

/// What an upload or a removal of a logo answered: the new logo's address
/// (upload) on success, else the text to show (empty: the uploader's own).
struct LogoActionResult {
    LogoActionResult() = default;
    static LogoActionResult done(QString value = {})
    {
        LogoActionResult r;
        r.ok = true;
        r.value = std::move(value);
        return r;
    }
    static LogoActionResult failed(QString text)
    {
        LogoActionResult r;
        r.value = std::move(text);
        return r;
    }
    bool ok = false;
    QString value;
};

/// The logo picker of the forms that have one (customer organisations, the
/// organisation's profile). A picked picture is shrunk first (downscaleImage);
/// with an upload action it is uploaded at once and the saved logo follows,
/// without one it waits as the pending file (shown as a preview) for the form
/// to upload after saving. "Remove" drops a pending picture, and removes the
/// saved logo (through the remove action when there is one).
class LogoUploader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the form's view model")
    Q_PROPERTY(QString logoUrl READ logoUrl WRITE setLogoUrl NOTIFY changed)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY changed)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY changed)
    /// The local preview, else the saved logo; empty: the placeholder icon.
    Q_PROPERTY(QString previewSource READ previewSource NOTIFY changed)
    Q_PROPERTY(bool imageShown READ imageShown NOTIFY changed)
    /// "Working…", "Change" or "Upload".
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
public:
    using UploadAction = std::function<QCoro::Task<LogoActionResult>(ImageFile file)>;
    using RemoveAction = std::function<QCoro::Task<LogoActionResult>()>;

    explicit LogoUploader(QObject *parent = nullptr);
    ~LogoUploader() override;

    void setUploadAction(UploadAction action) { m_upload = std::move(action); }
    void setRemoveAction(RemoveAction action) { m_remove = std::move(action); }

    QString logoUrl() const { return m_logoUrl; }
    void setLogoUrl(const QString &url);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    bool hasPending() const { return m_pending.has_value(); }
    const std::optional<ImageFile> &pendingFile() const { return m_pending; }
    void setPendingFile(std::optional<ImageFile> file);
    QString previewSource() const;
    bool imageShown() const { return !previewSource().isEmpty(); }
    QString buttonText() const;
    bool buttonEnabled() const { return !m_disabled && !m_busy; }

    /// A file from the chooser.
    Q_INVOKABLE void pickFile(const QUrl &url);
    /// "Remove".
    Q_INVOKABLE void remove();

    QCoro::Task<> pick(ImageFile file);
    QCoro::Task<> removeTask();

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);

    UploadAction m_upload;
    RemoveAction m_remove;
    QString m_logoUrl;
    bool m_disabled = false;
    QString m_label = QStringLiteral("Logo");
    bool m_busy = false;
    QString m_error;
    std::optional<ImageFile> m_pending;
};
