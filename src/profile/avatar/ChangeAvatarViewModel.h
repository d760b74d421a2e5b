// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profile/api/AccountApi.h"

#include <QObject>
#include <QUrl>
#include <optional>
#include <qcorotask.h>
#include <qqmlintegration.h>

class UserStore;

/// Change avatar (`/<nick>/profile/change-avatar`): a picture is chosen, checked and shrunk
/// here, then uploaded; the current one can be removed. The stored user record follows.
class ChangeAvatarViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString currentAvatar READ currentAvatar NOTIFY changed)
    /// What the preview shows: the chosen picture, else the current avatar; empty: the initial.
    Q_PROPERTY(QString previewSource READ previewSource NOTIFY changed)
    Q_PROPERTY(QString initial READ initial CONSTANT)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY changed)
    Q_PROPERTY(QString pendingName READ pendingName NOTIFY changed)
    Q_PROPERTY(QString chooseText READ chooseText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool removing READ removing NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString success READ success NOTIFY changed)
public:
    ChangeAvatarViewModel(ApiClient &api, UserStore &users, QString initial, QObject *parent = nullptr);

    QString currentAvatar() const { return m_current; }
    QString previewSource() const;
    QString initial() const { return m_initial; }
    bool hasPending() const { return m_pending.has_value(); }
    QString pendingName() const { return m_pending ? m_pending->fileName : QString(); }
    QString chooseText() const;
    bool busy() const { return m_preparing || m_saving || m_removing; }
    bool saving() const { return m_saving; }
    bool removing() const { return m_removing; }
    bool canSave() const { return m_pending && !busy(); }
    QString error() const { return m_error; }
    QString success() const { return m_success; }

    QCoro::Task<> load();
    /// A file from the chooser.
    Q_INVOKABLE void chooseFile(const QUrl &url);
    /// The same for a picture already read (name, type, bytes).
    void choose(ImageFile file);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save() { saveTask(); }
    QCoro::Task<> saveTask();
    Q_INVOKABLE void remove() { removeTask(); }
    QCoro::Task<> removeTask();

Q_SIGNALS:
    void changed();

private:
    void storeAvatar(const QString &url);

    AccountApi m_api;
    UserStore &m_users;
    QString m_initial;
    QString m_current;
    std::optional<ImageFile> m_pending;
    bool m_preparing = false;
    bool m_saving = false;
    bool m_removing = false;
    QString m_error;
    QString m_success;
};
