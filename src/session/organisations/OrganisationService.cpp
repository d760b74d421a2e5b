// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/organisations/OrganisationService.h"

#include "core/ClientState.h"
#include "core/Router.h"
#include "service/ApiClient.h"
#include "session/SessionRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Lists the user's organisations and switches between them. switchTo() stores the record, then
// awaits the validation, then navigates to the dashboard.
OrganisationService::OrganisationService(
    ApiClient &api, ClientState &state, QString appId, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_appId(std::move(appId))
{ }

QCoro::Task<QJsonArray> OrganisationService::listMine()
{
    const ApiResponse answer
        = co_await m_api.identityRequest(u"/api/organization/app/"_s + UrlTools::segment(m_appId));
    // Callers can't tell a failed request from a user without organisations: both give an empty
    // array.
    if (!answer.isSuccess()) co_return QJsonArray();
    co_return SessionRules::organisationList(answer.json(), true);
}

bool OrganisationService::makeCurrent(const QJsonObject &record)
{
    return m_state.saveOrganisation(record);
}

QCoro::Task<> OrganisationService::switchTo(QJsonObject record)
{
    const Organisation org = Organisation::fromJson(record);
    // Checked before anything is stored, so a record without a nickname leaves the state
    // untouched.
    if (org.nickName.isEmpty() || org.nickName == m_state.currentNickname()) co_return;
    makeCurrent(record);
    // The service may be destroyed during the wait, so the guard is taken before it and tested
    // before m_state is used.
    QPointer<OrganisationService> self(this);
    co_await m_api.orgTokens().validateForSwitch(
        org); // stores the organisation token; failures ignored
    if (!self) co_return;
    m_state.router().navigate(SessionRules::dashboardPath(org.nickName));
}
