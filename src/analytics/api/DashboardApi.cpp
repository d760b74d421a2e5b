// SPDX-License-Identifier: GPL-3.0-or-later
#include "analytics/api/DashboardApi.h"

#include "service/ApiClient.h"

using namespace Qt::Literals::StringLiterals;

// Hands the dashboard request to orgCall(), moving the abort token into the options so the caller
// can cancel.
QCoro::Task<ApiResponse> DashboardApi::summary(QString nickname, AbortToken abort)
{
    return m_api.orgCall(nickname, u"/api/dashboard"_s, {}, RequestOptions::get(std::move(abort)));
}
