// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/permissions/PermissionChecker.h"

#include "service/ApiClient.h"
#include "team/TeamLogging.h"
#include "team/api/PermissionsApi.h"
#include "team/permissions/PermissionRules.h"

// Answers permission questions by fetching the user's own permissions and letting PermissionRules
// judge the raw answer. The coroutines touch no member after their co_await, working from their
// own parameters and locals.
PermissionChecker::PermissionChecker(ApiClient &api, Router &router, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
{ }

QCoro::Task<bool> PermissionChecker::allows(
    QString nickname, QString resource, QString action, AbortToken abort)
{
    PermissionsApi permissions(m_api);
    const ApiResponse answer = co_await permissions.getMyPermissions(nickname, std::move(abort));
    // An aborted check was given up by its caller, so it is not logged; other failures are. The
    // failed answer still goes to the rules, which turn it into a denial.
    if (!answer.isOk() && !answer.isAborted())
        qCWarning(lcTeam) << "[team] permission check failed with status" << answer.status()
                          << answer.errorText();
    co_return PermissionRules::allows(answer, resource, action);
}

QCoro::Task<bool> PermissionChecker::organisationFiltersAllowed(QString nickname, AbortToken abort)
{
    return allows(
        std::move(nickname), QStringLiteral("insights"), QStringLiteral("read"), std::move(abort));
}

QCoro::Task<bool> PermissionChecker::isOwner(QString nickname, AbortToken abort)
{
    PermissionsApi permissions(m_api);
    const ApiResponse answer = co_await permissions.getMyPermissions(nickname, std::move(abort));
    // Unlike allows(), a failed request is not logged here.
    co_return PermissionRules::isOwner(answer);
}
