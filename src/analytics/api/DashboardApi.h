// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"

#include <QString>
#include <qcorotask.h>

class ApiClient;

/// The dashboard's one request. Fails with "Organization not found", sending nothing, when
/// \a nickname has no stored record.
class DashboardApi {
public:
    explicit DashboardApi(ApiClient &api)
        : m_api(api)
    { }

    /// GET /api/dashboard?organization_id=<id>
    QCoro::Task<ApiResponse> summary(QString nickname, AbortToken abort = {});

private:
    ApiClient &m_api;
};
