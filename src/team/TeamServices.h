// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "team/permissions/PermissionChecker.h"

#include <QObject>
#include <qqmlintegration.h>

#include <functional>

class AgentsViewModel;
class ApiClient;
class ConfirmDialogService;
class RoleEditorViewModel;
class RolesListViewModel;
class Router;
class ToastService;

/// The team area's wiring: owns its services and makes the view models of
/// its screens (roles and permissions now). The application creates one and
/// hands it to QML; pages get their view models from here, parented to the
/// page, so leaving a page releases its view model.
///
/// QML: `team.permissions` is the PermissionChecker every PermissionGuard,
/// SettingsGuard and PermissionGate takes. C++ screens with an inline check
/// take permissions() too (the inbox's organisation-wide filters:
/// PermissionChecker::organisationFiltersAllowed).
class TeamServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("team/agents/AgentsViewModel.h")
    Q_MOC_INCLUDE("team/roles/RoleEditorViewModel.h")
    Q_MOC_INCLUDE("team/roles/RolesListViewModel.h")
    Q_PROPERTY(PermissionChecker *permissions READ permissions CONSTANT)
public:
    TeamServices(ApiClient &api, Router &router, ConfirmDialogService &confirm,
        ToastService &toasts, QObject *parent = nullptr);
    ~TeamServices() override;

    PermissionChecker *permissions() { return &m_permissions; }

    // View models of the pages, owned by \a page; each starts loading at once.
    /// `/<nick>/roles`, page and search from the route's query.
    Q_INVOKABLE RolesListViewModel *rolesListViewModel(QObject *page);
    /// `/<nick>/roles/new` (create) or `/<nick>/roles/<id>` (edit), from the route.
    Q_INVOKABLE RoleEditorViewModel *roleEditorViewModel(QObject *page);
    /// `/<nick>/agents`, page and search from the route's query.
    Q_INVOKABLE AgentsViewModel *agentsViewModel(QObject *page);

    /// Whether the session still holds its tokens (removing an agent asks
    /// first); without one every session counts as held.
    void setSessionCheck(std::function<bool()> hasSession) { m_hasSession = std::move(hasSession); }

private:
    ApiClient &m_api;
    Router &m_router;
    ConfirmDialogService &m_confirm;
    ToastService &m_toasts;
    PermissionChecker m_permissions;
    std::function<bool()> m_hasSession;
};
