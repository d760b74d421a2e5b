// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/contacts/form/ContactFormViewModel.h"

class CustomFieldFormModel;

/// The create form of a person (`/<nick>/contacts/new`), and the same form
/// inside another page (`embedded`: ticket creation's "Create Contact"),
/// which reports the new person through created() instead of going to the
/// contact list. It loads the label choices, countries, currencies and the
/// active custom fields of "contact" (with their defaults), and previews the
/// next code. Saving creates the person, then stores the custom field
/// values; when only those fail, saving again stores them for the person
/// already created instead of creating another.
class ContactCreateViewModel : public ContactFormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_MOC_INCLUDE("customers/customfields/input/CustomFieldFormModel.h")
    Q_PROPERTY(CustomFieldFormModel *customFields READ customFields CONSTANT)
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
public:
    ContactCreateViewModel(const ContactFormServices &services, QString nickname, bool embedded,
        QObject *parent = nullptr);
    ~ContactCreateViewModel() override;

    CustomFieldFormModel *customFields() { return m_customFields; }
    bool embedded() const { return m_embedded; }
    /// The person created by this form (also after its custom fields failed); empty before.
    QString createdId() const { return m_createdId; }

    QVariantMap texts() const override;
    QVariantMap cardTexts() const override;
    void setCode(const QString &) override { } // the server assigns it

    /// Loads what the form offers; the view model starts it when made by CustomerServices.
    QCoro::Task<> load();
    Q_INVOKABLE void save() override;
    Q_INVOKABLE void back() override;

    /// The create request's body.
    QJsonObject createBody() const;

Q_SIGNALS:
    /// Embedded: the person was created (and its custom fields stored):
    /// `id`, `code`, `display_name` and `name` (the display name), ready to
    /// be offered and chosen by the page that holds the form.
    void created(const QVariantMap &contact);
    /// Embedded: "Cancel" or "Back".
    void cancelled();

private:
    QCoro::Task<> loadCode();
    QCoro::Task<> saveFlow();

    CustomFieldFormModel *m_customFields;
    bool m_embedded;
    QString m_paymentTermsId;
    QString m_createdId;
    QString m_createdName;
    QString m_createdCode;
};
