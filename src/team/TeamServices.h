// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "team/permissions/PermissionChecker.h"

#include <QObject>
#include <qqmlintegration.h>

class ApiClient;
class ConfirmDialogService;
class Router;
class ToastService;

/// The team area's wiring: owns its services and makes the view models of
/// its screens (roles and permissions now). The application creates one and
/// hands it to QML; pages get their view models from here, parented to the
/// page, so leaving a page releases its view model.
///
/// QML: `team.permissions` is the PermissionChecker every PermissionGuard,
/// SettingsGuard and PermissionGate takes.
class TeamServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(PermissionChecker *permissions READ permissions CONSTANT)
public:
    TeamServices(ApiClient &api, Router &router, ConfirmDialogService &confirm,
        ToastService &toasts, QObject *parent = nullptr);
    ~TeamServices() override;

    PermissionChecker *permissions() { return &m_permissions; }

private:
    ApiClient &m_api;
    Router &m_router;
    ConfirmDialogService &m_confirm;
    ToastService &m_toasts;
    PermissionChecker m_permissions;
};
