// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/api/CustomFieldApis.h"

#include "service/ApiClient.h"
#include "service/Endpoint.h"

using namespace Qt::Literals::StringLiterals;
using Endpoint::Scope;

// --- attributes -------------------------------------------------------------

QCoro::Task<ApiResponse> AttributeApi::list(
    QString nickname, QList<int> types, int page, int limit, AbortToken abort)
{
    QueryItems query;
    // The key repeats for each type: types 1 and 3 with page 2 and limit 20 give types=1, types=3,
    // page=2, limit=20. An empty list adds no types parameter.
    for (int type : types)
        query.append({ u"types"_s, type });
    query.append({ u"page"_s, page });
    query.append({ u"limit"_s, limit });
    return Endpoint::send(m_api, nickname, u"/api/attribute/list", {},
        Scope::OrganisationQuery, query, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AttributeApi::get(QString nickname, QString id, int type)
{
    // The id and type travel in the query, not the path; get, update and remove share this address
    // and differ in the HTTP method.
    return Endpoint::send(m_api, nickname, u"/api/attribute", {}, Scope::OrganisationQuery,
        { { u"id"_s, id }, { u"attribute_type"_s, type } }, RequestOptions::get());
}

QCoro::Task<ApiResponse> AttributeApi::create(QString nickname, QJsonObject body)
{
    // No id or type goes in the query here; everything about the new attribute comes from the
    // body.
    return Endpoint::send(m_api, nickname, u"/api/attribute", {}, Scope::OrganisationQuery,
        {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> AttributeApi::update(
    QString nickname, QString id, int type, QJsonObject body)
{
    // The query picks the attribute and the body carries its new content, so the type must be
    // passed here even if the body also has one.
    return Endpoint::send(m_api, nickname, u"/api/attribute", {}, Scope::OrganisationQuery,
        { { u"id"_s, id }, { u"attribute_type"_s, type } }, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> AttributeApi::remove(QString nickname, QString id, int type)
{
    // The attribute is named by the query alone; no body is passed.
    return Endpoint::send(m_api, nickname, u"/api/attribute", {}, Scope::OrganisationQuery,
        { { u"id"_s, id }, { u"attribute_type"_s, type } }, RequestOptions::bare("DELETE"));
}

QCoro::Task<ApiResponse> AttributeTypeApi::getType(QString nickname, int type, AbortToken abort)
{
    // This call looks the organisation up itself instead of going through Endpoint::send, because
    // it puts the organisation id into the query by hand.
    const std::optional<Organisation> organisation = m_api.organisation(nickname);
    // An unknown nickname still yields a task to await, holding a failure answer, so callers
    // handle it like any failed request.
    if (!organisation) return Endpoint::failure(ApiClient::organisationNotFound());
    const QUrl url = ApiClient::orgUrl(*organisation, u"/api/attribute/type"_s,
        { { u"type"_s, type }, { u"organization_id"_s, organisation->id } }, false);
    return m_api.orgRequest(url, RequestOptions::get(std::move(abort)));
}

// --- custom field definitions -------------------------------------------------

QCoro::Task<ApiResponse> CustomFieldApi::getAll(
    QString nickname, QString entityType, AbortToken abort)
{
    // The entity type, such as "contact", limits the definitions to one kind of record.
    return Endpoint::send(m_api, nickname, u"/api/custom-fields", {},
        Scope::OrganisationQuery, { { u"entity_type"_s, entityType } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> CustomFieldApi::active(
    QString nickname, QString entityType, AbortToken abort)
{
    // Differs from getAll() only in the path, so the choice of active definitions is left to the
    // server.
    return Endpoint::send(m_api, nickname, u"/api/custom-fields/active", {},
        Scope::OrganisationQuery, { { u"entity_type"_s, entityType } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> CustomFieldApi::create(QString nickname, QJsonObject body)
{
    // Creation posts to the collection path; update and remove add the id as a path segment.
    return Endpoint::send(m_api, nickname, u"/api/custom-fields", {},
        Scope::OrganisationQuery, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> CustomFieldApi::update(QString nickname, QString id, QJsonObject body)
{
    // The {} in the path is filled from the list that follows: id 42 gives /api/custom-fields/42.
    return Endpoint::send(m_api, nickname, u"/api/custom-fields/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> CustomFieldApi::remove(QString nickname, QString id)
{
    return Endpoint::send(m_api, nickname, u"/api/custom-fields/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

QCoro::Task<ApiResponse> CustomFieldApi::toggle(QString nickname, QString id)
{
    // The request does not carry the wanted state, only the id, so a caller cannot use it to ask
    // for active or inactive outright.
    return Endpoint::send(m_api, nickname, u"/api/custom-fields/{}/toggle-active", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("PUT"));
}

// --- values -----------------------------------------------------------------

QCoro::Task<ApiResponse> CustomFieldValueApi::get(
    QString nickname, QString entityType, QString entityId, AbortToken abort)
{
    // Placeholders are filled in list order, so "contact" and 42 give
    // /api/custom-field-values/contact/42; swapping the two would address another path.
    return Endpoint::send(m_api, nickname, u"/api/custom-field-values/{}/{}",
        { entityType, entityId }, Scope::OrganisationQuery, {},
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> CustomFieldValueApi::update(
    QString nickname, QString entityType, QString entityId, QList<CustomFieldValueEntry> entries)
{
    // All entries go in one PUT as a JSON array, to the same path that get() reads.
    return Endpoint::send(m_api, nickname, u"/api/custom-field-values/{}/{}",
        { entityType, entityId }, Scope::OrganisationQuery, {},
        RequestOptions::json("PUT", CustomFieldValueEntry::toJsonArray(entries)));
}
