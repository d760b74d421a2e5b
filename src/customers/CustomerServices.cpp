// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/CustomerServices.h"

#include "core/Router.h"
#include "customers/contacts/ContactListViewModel.h"
#include "customers/contacts/form/ContactCreateViewModel.h"
#include "customers/contacts/form/ContactEditViewModel.h"
#include "customers/customfields/attributes/AttributeListViewModel.h"
#include "customers/picker/ContactPickerModel.h"
#include "customers/CustomersLogging.h"
#include "customers/customfields/editor/CustomFieldEditorViewModel.h"
#include "customers/customfields/input/CustomFieldFormModel.h"
#include "customers/customfields/settings/CustomerSettingsRules.h"
#include "customers/map/MapTileSource.h"
#include "customers/organizations/OrganizationFormViewModels.h"
#include "customers/organizations/OrganizationListViewModel.h"
#include "core/ClientState.h"
#include "service/ApiClient.h"

using namespace Qt::Literals::StringLiterals;

// Holds the services of the customer pages and builds the view models that use them. Each factory
// passes the caller's page or owner to the new model and keeps no pointer to it; the map tile
// source is the one object built on demand and kept here. Where a factory needs the nickname, it
// reads it from the router at the moment of the call, so the router must already stand on the
// right route. Questions about settings paths go to CustomerSettingsRules, which also decides the
// redirects applied after each route change.
CustomerServices::CustomerServices(ApiClient &api, Router &router, ToastService &toasts,
    ConfirmDialogService &confirm, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
    , m_toasts(toasts)
    , m_confirm(confirm)
    , m_contacts(api)
    , m_associatedContacts(api)
    , m_countries(api)
    , m_currencies(api)
    , m_attributes(api)
    , m_attributeTypes(api)
    , m_customFields(api)
    , m_customFieldValues(api)
    , m_erp(api)
    , m_formServices(api, router, m_contacts, m_countries, m_currencies, m_attributeTypes,
          m_customFields, m_customFieldValues)
{
    connect(&m_router, &Router::changed, this, &CustomerServices::followRoute);
    // The router may already stand on a path that needs a redirect, and no changed() will come for
    // it, so it is checked once here.
    followRoute();
}

// Defined here, where MapTileSource is a complete type, as deleting it through m_mapTiles
// requires.
CustomerServices::~CustomerServices() = default;

void CustomerServices::setMapTileServer(QString urlTemplate, QString userAgent)
{
    m_tileUrlTemplate = std::move(urlTemplate);
    m_tileUserAgent = std::move(userAgent);
    // Drops the source built with the earlier settings; the next mapTiles() builds a new one. A
    // pointer handed out before this call is dead afterwards and must be fetched again.
    m_mapTiles.reset();
}

MapTileSource *CustomerServices::mapTiles()
{
    // Built on first use, so the template and user agent set by then are the ones it gets. The
    // caller receives a plain pointer and must not delete it.
    if (!m_mapTiles) {
        m_mapTiles = std::make_unique<MapTileSource>(m_api.networkAccessManager(), m_tileUrlTemplate,
            m_tileUserAgent, u"\u00a9 OpenStreetMap contributors"_s);
    }
    return m_mapTiles.get();
}

void CustomerServices::followRoute()
{
    const QString to = CustomerSettingsRules::redirectOf(m_router.path());
    // Uses replace(), not navigate(), so the redirected path leaves no history entry; otherwise
    // back() would land on it and be sent forward again. When the location changes, replace()
    // emits changed() and this method runs again for the target, so the rules must not send two
    // paths to each other.
    if (!to.isEmpty()) m_router.replace(to);
}

ContactListViewModel *CustomerServices::contactListViewModel(QObject *page)
{
    // The list gets the router itself, not a nickname read now as the forms do.
    PagedListModel::Options options(m_router);
    options.confirm = &m_confirm;
    options.toasts = &m_toasts;
    return new ContactListViewModel(m_contacts, options, page);
}

ContactPageViewModel *CustomerServices::contactPageViewModel(QObject *page)
{
    return new ContactPageViewModel(
        m_contacts, m_associatedContacts, m_tickets, m_router, m_confirm, page);
}

ContactPickerModel *CustomerServices::contactPicker(QObject *owner, int type)
{
    return new ContactPickerModel(m_contacts, m_router.currentNickname(), type, owner);
}

ContactCreateViewModel *CustomerServices::contactCreateViewModel(QObject *page)
{
    // embeddedContactForm() builds the same model with true in place of this false; all other
    // arguments are chosen alike.
    auto *vm = new ContactCreateViewModel(m_formServices, m_router.currentNickname(), false, page);
    vm->load();
    return vm;
}

ContactCreateViewModel *CustomerServices::embeddedContactForm(QObject *owner)
{
    auto *vm = new ContactCreateViewModel(m_formServices, m_router.currentNickname(), true, owner);
    vm->load();
    return vm;
}

ContactEditViewModel *CustomerServices::contactEditViewModel(QObject *page)
{
    // /<nick>/contacts/<id>
    const QStringList parts = m_router.path().split(u'/', Qt::SkipEmptyParts);
    // Only a path of exactly three segments carries an id: "/acme/contacts/42" gives "42", while
    // "/acme/contacts" and "/acme/contacts/42/x" give an empty one. The model is created and
    // loaded in each case.
    const QString id = parts.size() == 3 ? parts.at(2) : QString();
    auto *vm = new ContactEditViewModel(m_formServices, m_router.currentNickname(), id, page);
    vm->load();
    return vm;
}

OrganizationListViewModel *CustomerServices::organizationListViewModel(QObject *page)
{
    PagedListModel::Options options(m_router);
    options.confirm = &m_confirm;
    options.toasts = &m_toasts;
    return new OrganizationListViewModel(m_contacts, m_erp, options, m_reachability, page);
}

ContactPageViewModel *CustomerServices::organizationPageViewModel(QObject *page)
{
    // The same model class serves contacts and organisations; contactPageViewModel() leaves the
    // last two arguments at their defaults. The organisation id comes from the client state at
    // creation, not from the route.
    return new ContactPageViewModel(m_contacts, m_associatedContacts, m_tickets, m_router, m_confirm,
        page, ContactPageViewModel::Kind::Organization, m_api.state().currentOrganisationId());
}

OrganizationCreateViewModel *CustomerServices::organizationCreateViewModel(QObject *page)
{
    auto *vm = new OrganizationCreateViewModel(m_formServices, m_router.currentNickname(), page);
    // Set before load(), so the toast service is in place when loading starts.
    vm->setToasts(&m_toasts);
    vm->load();
    return vm;
}

OrganizationEditViewModel *CustomerServices::organizationEditViewModel(QObject *page)
{
    // /<nick>/organizations/<id>
    const QStringList parts = m_router.path().split(u'/', Qt::SkipEmptyParts);
    // Same rule as for contacts: "/acme/organizations/9" gives "9", and any other number of
    // segments gives an empty id.
    const QString id = parts.size() == 3 ? parts.at(2) : QString();
    auto *vm = new OrganizationEditViewModel(m_formServices, m_router.currentNickname(), id, page);
    vm->setToasts(&m_toasts);
    vm->load();
    return vm;
}

AttributeListViewModel *CustomerServices::attributeListViewModel(QObject *page)
{
    auto *vm = new AttributeListViewModel(
        m_attributes, m_toasts, m_confirm, m_router.currentNickname(), page);
    // The reload starts here, so a page need not ask for the first one itself.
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

// The path is a parameter, not read from the router, so the answer depends only on what the caller
// passes.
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

CustomFieldFormModel *CustomerServices::customFieldForm(
    QObject *page, const QString &entityType, const QString &entityId)
{
    auto *form = new CustomFieldFormModel(page);
    // The task is started but not awaited: the form is returned at once and filled when the
    // answers arrive. The task's result is dropped here, so a failed load shows only in the log.
    loadCustomFieldForm(form, m_router.currentNickname(), entityType, entityId);
    return form;
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first co_await. The result is true only when each request
// needed has succeeded and the form still exists.
QCoro::Task<bool> CustomerServices::loadCustomFieldForm(
    QPointer<CustomFieldFormModel> form, QString nickname, QString entityType, QString entityId)
{
    QPointer<CustomerServices> self(this);
    const ApiResponse defs = co_await m_customFields.active(nickname, entityType);
    // Both objects can be gone after a wait, so this check comes before any use of them and is
    // repeated after the second request.
    if (!self || !form) co_return false;
    if (!defs.isSuccess()) {
        qCWarning(lcCustomers) << "[customers] custom fields of" << entityType
                               << "did not load:" << defs.message(u"no answer"_s);
        co_return false;
    }
    // An empty entityId means that the record does not exist yet.
    const bool creating = entityId.isEmpty();
    // The definitions go in before the stored values, which arrive with the second request. A new
    // record starts from Fill::Defaults, an existing one from Fill::Empty.
    form->setDefinitions(CustomFieldDefinition::listFromData(defs.data()),
        creating ? CustomFieldFormModel::Fill::Defaults : CustomFieldFormModel::Fill::Empty);
    // A new record has no stored values to ask for, so one request is enough.
    if (creating) co_return true;
    const ApiResponse stored = co_await m_customFieldValues.get(nickname, entityType, entityId);
    if (!self || !form) co_return false;
    if (!stored.isSuccess()) {
        qCWarning(lcCustomers) << "[customers] custom field values did not load:"
                               << stored.message(u"no answer"_s);
        // The definitions set above stay in the form; only the stored values are absent.
        co_return false;
    }
    form->setStoredValues(CustomFieldValueEntry::listFromData(stored.data()));
    co_return true;
}
