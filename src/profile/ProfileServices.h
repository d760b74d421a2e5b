// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profile/menu/AccountMenus.h"

#include <QObject>
#include <qqmlintegration.h>

class ChangeAvatarViewModel;
class ChangePasswordViewModel;
class ConfirmDialogService;
class DeleteAccountViewModel;
class EditProfileViewModel;
class Foundation;
class HostServices;
class SessionController;

/// The profile's wiring: the workspace and profile menus and the account's own screens
/// (edit profile, avatar, password, deletion), all against the identity server. Sign-out
/// is the session's.
class ProfileServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("profile/edit/EditProfileViewModel.h")
    Q_MOC_INCLUDE("profile/avatar/ChangeAvatarViewModel.h")
    Q_MOC_INCLUDE("profile/password/ChangePasswordViewModel.h")
    Q_MOC_INCLUDE("profile/deletion/DeleteAccountViewModel.h")
public:
    ProfileServices(Foundation &base, HostServices &host, SessionController &session,
        ConfirmDialogService &confirm, QObject *parent = nullptr);

    /// Which account screen \a path shows: "workspace", "profile", "edit-profile",
    /// "change-avatar", "change-password", "delete-account", or "" for none.
    static QString screenOf(const QString &path);
    Q_INVOKABLE QString screen(const QString &path) const { return screenOf(path); }

    // View models of the pages, owned by \a page; each loads on creation.
    Q_INVOKABLE WorkspaceMenuViewModel *workspaceMenuViewModel(QObject *page);
    Q_INVOKABLE ProfileMenuViewModel *profileMenuViewModel(QObject *page);
    Q_INVOKABLE EditProfileViewModel *editProfileViewModel(QObject *page);
    Q_INVOKABLE ChangeAvatarViewModel *changeAvatarViewModel(QObject *page);
    Q_INVOKABLE ChangePasswordViewModel *changePasswordViewModel(QObject *page);
    Q_INVOKABLE DeleteAccountViewModel *deleteAccountViewModel(QObject *page);
    /// The page saying what deletion erases and what it keeps, in the browser.
    Q_INVOKABLE void openDataDeletionPolicy();

private:
    Foundation &m_base;
    HostServices &m_host;
    SessionController &m_session;
    ConfirmDialogService &m_confirm;
    ProfileLinks m_links;
};
