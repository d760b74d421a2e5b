// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/api/RolesApi.h"

#include "team/api/TeamEndpoint.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;
using TeamEndpoint::Scope;

// Sends the requests that list, read, create, change and delete roles. Each method fills a path
// under `/api/roles/{org}` and returns TeamEndpoint::send()'s task directly, so nothing here
// touches the object once the call has returned.
QCoro::Task<ApiResponse> RolesApi::list(QString nickname, int page, int limit, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/roles/{org}", {}, Scope::NoOrganisationQuery,
        { { u"page"_s, page }, { u"limit"_s, limit } }, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> RolesApi::get(QString nickname, QString roleId, AbortToken abort)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/roles/{org}/{}", { roleId },
        Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> RolesApi::create(QString nickname, QString name, QString description)
{
    // An empty description is sent as an empty string, not left out.
    const QJsonObject body { { u"name"_s, name }, { u"description"_s, description } };
    return TeamEndpoint::send(m_api, nickname, u"/api/roles/{org}", {}, Scope::NoOrganisationQuery,
        {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> RolesApi::update(
    QString nickname, QString roleId, QString name, QString description)
{
    // Both fields are always in the body, so a caller that changes just the name must pass the
    // current description too, or an empty one is sent in its place.
    const QJsonObject body { { u"name"_s, name }, { u"description"_s, description } };
    return TeamEndpoint::send(m_api, nickname, u"/api/roles/{org}/{}", { roleId },
        Scope::NoOrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> RolesApi::remove(QString nickname, QString roleId)
{
    return TeamEndpoint::send(m_api, nickname, u"/api/roles/{org}/{}", { roleId },
        Scope::NoOrganisationQuery, {}, RequestOptions::bare("DELETE"));
}
