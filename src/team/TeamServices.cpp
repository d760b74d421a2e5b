// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/TeamServices.h"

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
