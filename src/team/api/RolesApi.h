// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"

#include <QString>
#include <qcorotask.h>

class ApiClient;

/// The roles of an organisation (`/api/roles/<org id>/...`). Every operation
/// takes the organisation's nickname first and fails with "Organization not
/// found", sending nothing, when it has no stored record. Answers come back
/// raw. The object holds no state and may be destroyed while requests run.
class RolesApi {
public:
    explicit RolesApi(ApiClient &api)
        : m_api(api)
    { }

    /// `data.items`, `data.pagination`.
    QCoro::Task<ApiResponse> list(QString nickname, int page, int limit, AbortToken abort = {});
    /// The role is `data`, or the whole body when there is no `data`.
    QCoro::Task<ApiResponse> get(QString nickname, QString roleId, AbortToken abort = {});
    /// Name and description are sent as given; `data.id` is the new role's id.
    QCoro::Task<ApiResponse> create(QString nickname, QString name, QString description);
    QCoro::Task<ApiResponse> update(
        QString nickname, QString roleId, QString name, QString description);
    QCoro::Task<ApiResponse> remove(QString nickname, QString roleId);

private:
    ApiClient &m_api;
};
