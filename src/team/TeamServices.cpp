// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/TeamServices.h"

#include "core/Router.h"
#include "team/agents/AgentsViewModel.h"
#include "team/roles/RoleEditorViewModel.h"
#include "team/roles/RolesListViewModel.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// Builds the view models of the team pages from the services held here and starts each one before
// returning it. The page passed in becomes the QObject parent and so owns the result. Loading may
// still be running when the page receives its view model.
TeamServices::TeamServices(ApiClient &api, Router &router, ConfirmDialogService &confirm,
    ToastService &toasts, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
    , m_confirm(confirm)
    , m_toasts(toasts)
    , m_permissions(api, router)
{ }

TeamServices::~TeamServices() = default;

RolesListViewModel *TeamServices::rolesListViewModel(QObject *page)
{
    auto *vm = new RolesListViewModel(m_api, m_router, m_confirm, m_toasts, page);
    vm->start();
    return vm;
}

RoleEditorViewModel *TeamServices::roleEditorViewModel(QObject *page)
{
    const QStringList s = m_router.path().split(u'/', Qt::SkipEmptyParts);
    QString roleId;
    // "/acme/roles/12" gives the id "12"; "/acme/roles/new" and other shapes leave it empty.
    // Decoding follows the split, so an encoded slash stays inside the id.
    if (s.size() == 3 && s.at(1) == "roles"_L1 && s.at(2) != "new"_L1)
        roleId = QUrl::fromPercentEncoding(s.at(2).toUtf8());
    auto *vm = new RoleEditorViewModel(m_api, m_router, m_router.currentNickname(), roleId, page);
    vm->start();
    return vm;
}

AgentsViewModel *TeamServices::agentsViewModel(QObject *page)
{
    AgentsViewModel::Deps deps;
    deps.api = &m_api;
    deps.router = &m_router;
    deps.confirm = &m_confirm;
    deps.toasts = &m_toasts;
    // Copied now, so a later setSessionCheck() does not reach this view model.
    deps.hasSession = m_hasSession;
    auto *vm = new AgentsViewModel(std::move(deps), page);
    vm->start();
    return vm;
}
