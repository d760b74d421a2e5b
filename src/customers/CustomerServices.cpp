// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/CustomerServices.h"

#include "core/Router.h"
#include "customers/customfields/attributes/AttributeListViewModel.h"
#include "customers/customfields/editor/CustomFieldEditorViewModel.h"
#include "customers/customfields/settings/CustomerSettingsRules.h"

CustomerServices::CustomerServices(ApiClient &api, Router &router, ToastService &toasts,
    ConfirmDialogService &confirm, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
    , m_toasts(toasts)
    , m_confirm(confirm)
    , m_attributes(api)
    , m_attributeTypes(api)
    , m_customFields(api)
    , m_customFieldValues(api)
{
    connect(&m_router, &Router::changed, this, &CustomerServices::followRoute);
    followRoute();
}

CustomerServices::~CustomerServices() = default;

void CustomerServices::followRoute()
{
    const QString to = CustomerSettingsRules::redirectOf(m_router.path());
    if (!to.isEmpty()) m_router.replace(to);
}

AttributeListViewModel *CustomerServices::attributeListViewModel(QObject *page)
{
    auto *vm = new AttributeListViewModel(
        m_attributes, m_toasts, m_confirm, m_router.currentNickname(), page);
    vm->reload();
    return vm;
}

CustomFieldEditorViewModel *CustomerServices::customFieldEditorViewModel(
    QObject *page, const QString &entityType)
{
    auto *vm = new CustomFieldEditorViewModel(
        m_customFields, m_toasts, m_confirm, m_router.currentNickname(), entityType, page);
    vm->reload();
    return vm;
}

QString CustomerServices::settingsScreen(const QString &path) const
{
    return CustomerSettingsRules::screenOf(path);
}

QString CustomerServices::entityTypeOf(const QString &path) const
{
    return CustomerSettingsRules::entityTypeOf(path);
}

QString CustomerServices::frameOf(const QString &path) const
{
    return CustomerSettingsRules::frameOf(path);
}

QString CustomerServices::frameHeading(const QString &frame) const
{
    return CustomerSettingsRules::frameHeading(frame);
}

QVariantList CustomerServices::frameTabs(const QString &frame, const QString &path) const
{
    return CustomerSettingsRules::frameTabs(frame, path);
}

QVariantList CustomerServices::settingsLinks(const QString &nickname) const
{
    return CustomerSettingsRules::settingsLinks(nickname);
}
