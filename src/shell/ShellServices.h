// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ShellHooks.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveServices.h"

#include "service/ApiResponse.h"

#include <functional>
#include <qcorotask.h>

#include <QObject>
#include <qqmlintegration.h>

class Foundation;
class GlobalSearchViewModel;
class HostBridge;
class SessionServices;
class ShellViewModel;
class QWindow;

/// The shell's wiring: the frame's services (toasts, confirmation, the
/// bell and availability hooks), its view models, and the organisation's
/// live work, which runs while a route inside the shell is shown.
class ShellServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("shell/layout/ShellViewModel.h")
    Q_MOC_INCLUDE("shell/layout/GlobalSearchViewModel.h")
    Q_PROPERTY(ToastService *toasts READ toasts CONSTANT)
    Q_PROPERTY(ConfirmDialogService *confirm READ confirm CONSTANT)
    Q_PROPERTY(NotificationBell *bell READ bell CONSTANT)
    Q_PROPERTY(AvailabilityHook *availability READ availability CONSTANT)
public:
    ShellServices(Foundation &base, HostBridge &bridge, SessionServices &session, QObject *parent = nullptr);

    ToastService *toasts() { return &m_toasts; }
    ConfirmDialogService *confirm() { return &m_confirm; }
    NotificationBell *bell() { return &m_bell; }
    AvailabilityHook *availability() { return &m_availability; }
    LiveServices &live() { return m_live; }

    /// The route belongs to an organisation whose record is stored: it is
    /// shown inside the shell.
    bool inShell() const;
    /// See LiveServices::attachWindow.
    void attachWindow(QWindow *window) { m_live.attachWindow(window); }

    /// The shell's own view models, owned by the shell item.
    Q_INVOKABLE ShellViewModel *shellViewModel(QObject *shell);
    Q_INVOKABLE GlobalSearchViewModel *globalSearchViewModel(QObject *shell);
    /// The contacts' search that the global search uses (see GlobalSearchViewModel).
    void setContactSearch(std::function<QCoro::Task<ApiResponse>(
            QString nickname, QString q, int page, int limit, int types)>
            search)
    {
        m_contactSearch = std::move(search);
    }
    /// The stored organisation's display name, else the nickname.
    Q_INVOKABLE QString organisationName(const QString &nickname) const;

Q_SIGNALS:
    /// An organisation's record was stored or removed: inShell() may differ.
    void organisationsChanged();

private:
    Foundation &m_base;
    SessionServices &m_session;
    ToastService m_toasts;
    ConfirmDialogService m_confirm;
    NotificationBell m_bell;
    AvailabilityHook m_availability;
    LiveServices m_live;
    std::function<QCoro::Task<ApiResponse>(QString, QString, int, int, int)> m_contactSearch;
};
