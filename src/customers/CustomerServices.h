// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/api/ContactApis.h"
#include "customers/contacts/ContactPageViewModel.h"
#include "customers/customfields/api/CustomFieldApis.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

class ApiClient;
class AttributeListViewModel;
class ContactListViewModel;
class ContactPickerModel;
class ConfirmDialogService;
class CustomFieldEditorViewModel;
class CustomFieldFormModel;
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

    /// The contact list of the organisation in the address, owned by \a page;
    /// its page loads it (OListPage).
    Q_INVOKABLE ContactListViewModel *contactListViewModel(QObject *page);
    /// The contact page of the address's `id`, owned by \a page; its page starts it.
    Q_INVOKABLE ContactPageViewModel *contactPageViewModel(QObject *page);
    /// A search picker over records of \a type (0 people, 1 customer
    /// organisations, 2 suppliers), owned by \a owner. Ticket creation and the
    /// detail panel choose contacts with it.
    Q_INVOKABLE ContactPickerModel *contactPicker(QObject *owner, int type);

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
};
