// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/api/PermissionsApi.h"

#include "team/api/TeamEndpoint.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;
using TeamEndpoint::Scope;

// Sends the permission requests through TeamEndpoint::send() and returns its task unread. Reading
// and replacing a role's permissions share one path and differ in the HTTP method.
QCoro::Task<ApiResponse> PermissionsApi::getAll(QString nickname, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/permissions", {}, Scope::NoOrganisationQuery,
        {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> PermissionsApi::getRolePermissions(
    QString nickname, QString roleId, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/role-permissions/{}", { roleId },
        Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> PermissionsApi::assignToRole(
    QString nickname, QString roleId, QStringList permissionIds)
{
    // The ids replace the role's set, so pass those to keep along with the new ones; an empty list
    // goes out as an empty array.
    const QJsonObject body { { u"permission_ids"_s, QJsonArray::fromStringList(permissionIds) } };
    return TeamEndpoint::send(m_api, nickname, u"/api/role-permissions/{}", { roleId },
        Scope::NoOrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> PermissionsApi::getMyPermissions(QString nickname, AbortToken abort)
{
    // The answer depends on the organisation but the path has no `{org}`, hence the different
    // scope from the other calls here.
    return TeamEndpoint::send(m_api, nickname, u"/api/permissions/me", {}, Scope::OrganisationQuery,
        {}, RequestOptions::get(std::move(abort)));
}
