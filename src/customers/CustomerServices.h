// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/api/ContactApis.h"
#include "customers/contacts/ContactPageViewModel.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "customers/customfields/api/CustomFieldApis.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <qqmlintegration.h>

class ApiClient;
class AttributeListViewModel;
class ContactListViewModel;
class ContactPickerModel;
class ConfirmDialogService;
class CustomFieldEditorViewModel;
class ContactCreateViewModel;
class ContactEditViewModel;
class CustomFieldFormModel;
class MapTileSource;
class OrganizationCreateViewModel;
class OrganizationEditViewModel;
class OrganizationListViewModel;
class ReachabilitySource;
class Router;
class ToastService;

/// The customers' wiring: owns the service objects of attributes and custom
/// fields (other features call them through attributes(), customFields() and
/// customFieldValues()), makes the view models of the customers' settings
/// screens, and forwards /<nick>/settings/contact and
/// /<nick>/settings/organization to their first tab, replacing the history
/// entry.
class CustomerServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("customers/contacts/ContactListViewModel.h")
    Q_MOC_INCLUDE("customers/picker/ContactPickerModel.h")
    Q_MOC_INCLUDE("customers/customfields/attributes/AttributeListViewModel.h")
    Q_MOC_INCLUDE("customers/customfields/editor/CustomFieldEditorViewModel.h")
    Q_MOC_INCLUDE("customers/customfields/input/CustomFieldFormModel.h")
    Q_MOC_INCLUDE("customers/map/MapTileSource.h")
    Q_MOC_INCLUDE("customers/contacts/form/ContactCreateViewModel.h")
    Q_MOC_INCLUDE("customers/contacts/form/ContactEditViewModel.h")
    Q_MOC_INCLUDE("customers/organizations/OrganizationListViewModel.h")
    Q_MOC_INCLUDE("customers/organizations/OrganizationFormViewModels.h")
    /// The raster tiles of every map picker, made on first use and shared (with their cache).
    Q_PROPERTY(MapTileSource *mapTiles READ mapTiles CONSTANT)
public:
    CustomerServices(ApiClient &api, Router &router, ToastService &toasts,
        ConfirmDialogService &confirm, QObject *parent = nullptr);
    ~CustomerServices() override;

    ContactApi &contacts() { return m_contacts; }
    AssociatedContactApi &associatedContacts() { return m_associatedContacts; }
    CountryApi &countries() { return m_countries; }
    CurrencyApi &currencies() { return m_currencies; }
    AttributeApi &attributes() { return m_attributes; }
    AttributeTypeApi &attributeTypes() { return m_attributeTypes; }
    CustomFieldApi &customFields() { return m_customFields; }
    CustomFieldValueApi &customFieldValues() { return m_customFieldValues; }

    /// What the contact screens need from the tickets feature (set by AppServices).
    void setTickets(ContactPageViewModel::Tickets tickets) { m_tickets = std::move(tickets); }
    /// Whether the network is reachable (the customer organisation list's ERP menu follows it).
    void setReachability(ReachabilitySource *reachability) { m_reachability = reachability; }

    /// The contact list of the organisation in the address, owned by \a page;
    /// its page loads it (OListPage).
    Q_INVOKABLE ContactListViewModel *contactListViewModel(QObject *page);
    /// The contact page of the address's `id`, owned by \a page; its page starts it.
    Q_INVOKABLE ContactPageViewModel *contactPageViewModel(QObject *page);
    /// A search picker over records of \a type (0 people, 1 customer
    /// organisations, 2 suppliers), owned by \a owner. Ticket creation and the
    /// detail panel choose contacts with it.
    Q_INVOKABLE ContactPickerModel *contactPicker(QObject *owner, int type);
    /// The create form of `/<nick>/contacts/new`, owned by \a page; it starts loading.
    Q_INVOKABLE ContactCreateViewModel *contactCreateViewModel(QObject *page);
    /// The same form for another page (ticket creation's "Create Contact"),
    /// owned by \a owner: it reports the new person through its created()
    /// and stays where it is. Show it with ContactCreateForm.
    Q_INVOKABLE ContactCreateViewModel *embeddedContactForm(QObject *owner);
    /// The edit form of `/<nick>/contacts/<id>`, owned by \a page; it starts loading.
    Q_INVOKABLE ContactEditViewModel *contactEditViewModel(QObject *page);

    // The customer organisation screens, each owned by \a page.
    Q_INVOKABLE OrganizationListViewModel *organizationListViewModel(QObject *page);
    /// The contact page's view model in its customer organisation form; its page starts it.
    Q_INVOKABLE ContactPageViewModel *organizationPageViewModel(QObject *page);
    Q_INVOKABLE OrganizationCreateViewModel *organizationCreateViewModel(QObject *page);
    Q_INVOKABLE OrganizationEditViewModel *organizationEditViewModel(QObject *page);

    /// Where the map's tiles come from: the URL template of the build settings and the
    /// name the program gives tile servers. Until it is set, maps draw grey tiles.
    void setMapTileServer(QString urlTemplate, QString userAgent);
    MapTileSource *mapTiles();

    // View models of the pages, owned by \a page; each loads on creation.
    Q_INVOKABLE AttributeListViewModel *attributeListViewModel(QObject *page);
    Q_INVOKABLE CustomFieldEditorViewModel *customFieldEditorViewModel(
        QObject *page, const QString &entityType);

    /// The custom field part of a form for \a entityType, owned by \a page: the active
    /// definitions, filled from `default_value` on a create form (\a entityId empty), else
    /// from the record's stored values. Each row is shown by CustomFieldInput.
    Q_INVOKABLE CustomFieldFormModel *customFieldForm(
        QObject *page, const QString &entityType, const QString &entityId = {});
    /// The same, awaitable: fills \a form.
    QCoro::Task<bool> loadCustomFieldForm(QPointer<CustomFieldFormModel> form, QString nickname,
        QString entityType, QString entityId);

    /// Which customers' settings screen \a path shows ("" for none).
    Q_INVOKABLE QString settingsScreen(const QString &path) const;
    Q_INVOKABLE QString entityTypeOf(const QString &path) const;
    /// The frame of \a path ("contact", "organization" or ""), its heading and tabs.
    Q_INVOKABLE QString frameOf(const QString &path) const;
    Q_INVOKABLE QString frameHeading(const QString &frame) const;
    Q_INVOKABLE QVariantList frameTabs(const QString &frame, const QString &path) const;
    /// The customers' settings screens of \a nickname: {label, href}, for the settings entry page.
    Q_INVOKABLE QVariantList settingsLinks(const QString &nickname) const;

private:
    void followRoute();

    ApiClient &m_api;
    Router &m_router;
    ToastService &m_toasts;
    ConfirmDialogService &m_confirm;
    ContactPageViewModel::Tickets m_tickets;
    ContactApi m_contacts;
    AssociatedContactApi m_associatedContacts;
    CountryApi m_countries;
    CurrencyApi m_currencies;
    AttributeApi m_attributes;
    AttributeTypeApi m_attributeTypes;
    CustomFieldApi m_customFields;
    CustomFieldValueApi m_customFieldValues;
    ErpSyncApi m_erp;
    ContactFormServices m_formServices;
    ReachabilitySource *m_reachability = nullptr;
    QString m_tileUrlTemplate;
    QString m_tileUserAgent;
    std::unique_ptr<MapTileSource> m_mapTiles;
};
