// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/contacts/form/ContactFormViewModel.h"

#include <QJsonArray>

class CustomFieldFormModel;
class LogoUploader;
class ToastService;

/// What the create and edit forms of a customer organisation share: the
/// person forms' details editor (without the map), the name in
/// `companyName`, the logo picker, and the shape of the rows they send:
/// every phone and address row, addresses always primary, and no label
/// references.
class OrganizationFormViewModel : public ContactFormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_MOC_INCLUDE("ui/LogoUploader.h")
    Q_PROPERTY(LogoUploader *logo READ logo CONSTANT)
public:
    OrganizationFormViewModel(const ContactFormServices &services, QString nickname, QObject *parent);
    ~OrganizationFormViewModel() override;

    LogoUploader *logo() { return m_logo; }
    /// Where the outcome shows once the form has gone back to the list; none when null.
    void setToasts(ToastService *toasts) { m_toasts = toasts; }
    /// The name may be left for the service to refuse.
    bool canSave() const override { return !m_saving; }

    /// `phone_numbers`: every row, with its primary flag.
    static QJsonArray phoneEntries(const ContactDetails &details);
    /// `addresses`: every row, each primary.
    static QJsonArray addressEntries(const ContactDetails &details);
    /// `emails`: rows whose e-mail is not blank.
    static QJsonArray emailEntries(const ContactDetails &details);

protected:
    QString tenantId() const;
    QString listPath() const { return u'/' + m_nickname + QStringLiteral("/organizations"); }
    /// The success text, and the list: the form is left at once, so a toast tells it too.
    void finish(const QString &text);

    LogoUploader *m_logo;
    ToastService *m_toasts = nullptr;
};

/// "Create Organization" (`/<nick>/organizations/new`). It loads the label
/// choices, countries, the active custom fields of "organization" and the
/// next code. Saving creates the organisation, stores its custom field
/// values, then uploads the picked logo; when a later step fails, saving
/// again retries only what is left instead of creating a second one.
class OrganizationCreateViewModel : public OrganizationFormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_MOC_INCLUDE("customers/customfields/input/CustomFieldFormModel.h")
    Q_PROPERTY(CustomFieldFormModel *customFields READ customFields CONSTANT)
public:
    OrganizationCreateViewModel(const ContactFormServices &services, QString nickname, QObject *parent = nullptr);
    ~OrganizationCreateViewModel() override;

    CustomFieldFormModel *customFields() { return m_customFields; }
    QString createdId() const { return m_createdId; }
    QVariantMap texts() const override;
    QVariantMap cardTexts() const override;
    void setCode(const QString &) override { } // a preview

    QCoro::Task<> load();
    Q_INVOKABLE void save() override;
    QCoro::Task<> saveFlow();
    QJsonObject createBody() const;

private:
    CustomFieldFormModel *m_customFields;
    QString m_createdId;
    bool m_fieldsSaved = false;
};

/// "Edit Organization" (`/<nick>/organizations/<id>`): the record and the
/// choices load together; the logo uploads and is removed at once. A
/// record that did not load cannot be saved. The update carries no e-mails.
class OrganizationEditViewModel : public OrganizationFormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
public:
    OrganizationEditViewModel(const ContactFormServices &services, QString nickname, QString id,
        QObject *parent = nullptr);
    ~OrganizationEditViewModel() override;

    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    bool canSave() const override { return m_loaded && OrganizationFormViewModel::canSave(); }
    QString organizationId() const { return m_id; }
    QVariantMap texts() const override;
    QVariantMap cardTexts() const override;

    QCoro::Task<> load();
    Q_INVOKABLE void save() override;
    QCoro::Task<> saveFlow();
    QJsonObject updateBody() const;

private:
    QCoro::Task<> loadRecord();
    void updateDisabled();

    QString m_id;
    bool m_loading = false;
    bool m_loaded = false;
};
