// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/contacts/form/ContactFormViewModel.h"

#include <QJsonValue>

/// The edit form of a person (`/<nick>/contacts/<id>`). The record and the
/// label choices, countries and currencies load at the same time; the
/// record's rows keep their labels whichever comes first. Fields the form
/// does not show (display name, status, credit limit, discount, tax number,
/// place of supply, type, currency, payment terms) go back as they came. A
/// record that did not load cannot be saved: the form would send an empty
/// person over the real one.
class ContactEditViewModel : public ContactFormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    /// The record loaded (Save is possible).
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
public:
    ContactEditViewModel(const ContactFormServices &services, QString nickname, QString contactId,
        QObject *parent = nullptr);
    ~ContactEditViewModel() override;

    bool loaded() const { return m_loaded; }
    bool loading() const { return m_loading; }
    bool canSave() const override;
    QString contactId() const { return m_contactId; }

    QVariantMap texts() const override;
    QVariantMap cardTexts() const override;

    /// Loads the record and the choices together.
    void load();
    Q_INVOKABLE void save() override;

    /// The update request's body.
    QJsonObject updateBody() const;

protected:
    void choicesLoaded() override;

private:
    QCoro::Task<> loadRecord();
    QCoro::Task<> saveFlow();
    void reapplyLabels();

    QString m_contactId;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_choicesLoaded = false;
    // Carried through unchanged; an undefined value was not in the record.
    QString m_displayName;
    QJsonValue m_entryStatus;
    QJsonValue m_creditLimit;
    QJsonValue m_defaultDiscount;
    QString m_taxNumber;
    QString m_placeOfSupply;
    int m_type = 0;
    QString m_currencyId;
    QString m_paymentTermsId;
};
