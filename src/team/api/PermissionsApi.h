// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"

#include <QString>
#include <QStringList>
#include <qcorotask.h>

class ApiClient;

/// The permission catalogue, a role's permissions and the user's own
/// permissions. Operations take the organisation's nickname first (it picks
/// the service) and fail with "Organization not found" without sending when
/// it has no stored record. Answers come back raw.
class PermissionsApi {
public:
    explicit PermissionsApi(ApiClient &api)
        : m_api(api)
    { }

    /// `data`: the catalogue's permission records.
    QCoro::Task<ApiResponse> getAll(QString nickname, AbortToken abort = {});
    /// `data.permissions`: the role's permission records.
    QCoro::Task<ApiResponse> getRolePermissions(
        QString nickname, QString roleId, AbortToken abort = {});
    /// Replaces the role's permissions as a whole by \a permissionIds.
    QCoro::Task<ApiResponse> assignToRole(
        QString nickname, QString roleId, QStringList permissionIds);
    /// `data.is_owner`, `data.permissions` of the signed-in user.
    QCoro::Task<ApiResponse> getMyPermissions(QString nickname, AbortToken abort = {});

private:
    ApiClient &m_api;
};
