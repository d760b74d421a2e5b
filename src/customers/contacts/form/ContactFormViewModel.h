// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/contacts/details/ContactDetails.h"
#include "customers/records/ContactRecords.h"
#include "service/ApiResponse.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ContactFormServices;

/// What the create and edit forms of a person share: the names, the details
/// editor, loading the label choices, countries and currencies, and the
/// saving, error and success state. The two forms differ in their texts,
/// what they load and what they send (ContactCreateViewModel,
/// ContactEditViewModel).
class ContactFormViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY fieldsChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY fieldsChanged)
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY fieldsChanged)
    /// The code: a preview on the create form, editable on the edit form.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
    Q_PROPERTY(ContactDetails *details READ details CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString success READ success NOTIFY stateChanged)
    /// "Save Contact" may be pressed: a company name, nothing in flight, and
    /// (edit form) a record that loaded.
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    /// The page's wording: heading, subtitle, back, map title and hint, banner marks.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    /// The details cards' wording (ContactFormTexts).
    Q_PROPERTY(QVariantMap cardTexts READ cardTexts CONSTANT)
public:
    ContactFormViewModel(const ContactFormServices &services, QString nickname, QObject *parent = nullptr);
    ~ContactFormViewModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString &v);
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString &v);
    QString lastName() const { return m_lastName; }
    void setLastName(const QString &v);
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &v);
    QString code() const { return m_code; }
    virtual void setCode(const QString &v);
    QStringList titles() const;
    ContactDetails *details() { return &m_details; }
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }
    QString success() const { return m_success; }
    virtual bool canSave() const;
    virtual QVariantMap texts() const = 0;
    virtual QVariantMap cardTexts() const = 0;
    QString nickname() const { return m_nickname; }

    /// Sends the form (ignored while it may not be sent).
    Q_INVOKABLE virtual void save() = 0;
    /// "Back" and "Cancel": the previous page.
    Q_INVOKABLE virtual void back();

Q_SIGNALS:
    void fieldsChanged();
    void stateChanged();

protected:
    /// The label choices of e-mails, phones, addresses and payment terms (in
    /// parallel; a failed one counts as none), then the countries, then the
    /// currencies. \a keepLabels: rows that have a label keep it (a loaded record).
    /// Without \a paymentTerms or \a currencies those are not asked for.
    QCoro::Task<> loadChoices(bool keepLabels, bool paymentTerms = true, bool currencies = true);
    void setSaving(bool saving);
    void setError(const QString &text);
    void setSuccess(const QString &text);
    /// The text of a failed create or update: the service's message, else "Failed (<status>)".
    static QString failureText(const ApiResponse &res);
    /// The fields both bodies share: names, company, title and the three
    /// lists (blank phones and e-mails left out with \a skipBlankRows).
    QJsonObject commonBody(bool skipBlankRows) const;
    /// The payment terms id of the organisation's first payment terms label, once they loaded.
    QString firstPaymentTermsId() const { return m_firstPaymentTermsId; }
    /// Called when the label choices and countries have loaded.
    virtual void choicesLoaded() { }

    const ContactFormServices &m_services;
    QString m_nickname;
    QString m_title = QStringLiteral("Mr.");
    QString m_firstName;
    QString m_lastName;
    QString m_companyName;
    QString m_code;
    QString m_firstPaymentTermsId;
    QList<CurrencyEntry> m_currencies;
    ContactDetails m_details;
    bool m_saving = false;
    QString m_error;
    QString m_success;
};
