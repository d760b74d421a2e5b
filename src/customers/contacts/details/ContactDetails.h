// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/contacts/details/ContactDetailRows.h"
#include "customers/records/ContactRecords.h"

#include <QJsonArray>
#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

/// What the contact details editor edits: the phone, e-mail and address rows
/// of a person or a customer organisation, with the label choices of each
/// kind and the countries. The forms load the choices and the record into it
/// and take the request's lists out of it; the cards
/// (ContactDetailsEditor.qml) show its rows and send every change here, which
/// applies the shared row rules (ContactRowRules): exactly one primary phone
/// and e-mail, a phone's country sets its dialling prefix, an address's
/// country sets its placeholders and clears its region and postal code, and
/// a number is checked when its field is left. It knows nothing of the map:
/// the forms that have one write the picked place through setPickedCoordinates().
class ContactDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the form's view model")
    Q_PROPERTY(ContactDetailRows *phones READ phones CONSTANT)
    Q_PROPERTY(ContactDetailRows *emails READ emails CONSTANT)
    Q_PROPERTY(ContactDetailRows *addresses READ addresses CONSTANT)
    /// The label choices of each kind, as {id, label}.
    Q_PROPERTY(QVariantList phoneLabels READ phoneLabels NOTIFY labelsChanged)
    Q_PROPERTY(QVariantList emailLabels READ emailLabels NOTIFY labelsChanged)
    Q_PROPERTY(QVariantList addressLabels READ addressLabels NOTIFY labelsChanged)
    /// The countries, as {id, name}.
    Q_PROPERTY(QVariantList countries READ countryList NOTIFY countriesChanged)
public:
    enum Kind { Phone, Email, Address };
    Q_ENUM(Kind)

    /// Asks the service about a number (CountryApi::validatePhone, read with PhoneCheck::fromAnswer).
    using PhoneChecker = std::function<QCoro::Task<PhoneCheck>(QString countryId, QString number)>;

    explicit ContactDetails(QObject *parent = nullptr);
    ~ContactDetails() override;

    void setPhoneChecker(PhoneChecker check) { m_phoneChecker = std::move(check); }

    ContactDetailRows *phones() { return &m_phoneModel; }
    ContactDetailRows *emails() { return &m_emailModel; }
    ContactDetailRows *addresses() { return &m_addressModel; }
    const QList<ContactPhone> &phoneRows() const { return m_phones; }
    const QList<ContactEmail> &emailRows() const { return m_emails; }
    const QList<ContactAddress> &addressRows() const { return m_addresses; }
    int count(Kind kind) const;
    QVariantList phoneLabels() const { return choiceList(Phone); }
    QVariantList emailLabels() const { return choiceList(Email); }
    QVariantList addressLabels() const { return choiceList(Address); }
    QVariantList countryList() const;
    const QList<LabelChoice> &labelChoices(Kind kind) const { return m_labels[kind]; }
    const QList<CountryEntry> &countries() const { return m_countries; }
    QString defaultAttributeId(Kind kind) const { return m_defaultAttributeIds[kind]; }

    // --- loading ------------------------------------------------------------

    /// A new form's rows: one of each kind with the default label, the phone
    /// and e-mail rows primary.
    void startNew();
    /// The label choices of \a kind and the label new rows take (the answer's
    /// default, else the one before). Then every row takes that label (only
    /// rows without one when \a keepLabels, as on a loaded record), and a row
    /// without a secondary label takes the first choice.
    void setLabelChoices(Kind kind, const LabelChoices &choices, bool keepLabels);
    /// The countries: address rows take their placeholders from them.
    void setCountries(QList<CountryEntry> countries);
    /// Replaces the rows (a loaded record's entries; an empty list shows no rows).
    void setPhones(QList<ContactPhone> rows);
    void setEmails(QList<ContactEmail> rows);
    void setAddresses(QList<ContactAddress> rows);

    // --- editing (from the cards) --------------------------------------------

    /// Appends a row (or puts it first with \a atTop): the default label, and
    /// primary only when it is the first of its kind.
    Q_INVOKABLE void add(Kind kind, bool atTop = false);
    /// Drops a row; when it was the primary one, the first remaining row becomes primary.
    Q_INVOKABLE void remove(Kind kind, int row);
    /// Makes \a row the only primary row of its kind.
    Q_INVOKABLE void setPrimary(Kind kind, int row);
    /// The label picker: the chosen choice names the row's label.
    Q_INVOKABLE void chooseLabel(Kind kind, int row, const QString &attributeId);
    Q_INVOKABLE void chooseCountry(Kind kind, int row, const QString &countryId);
    /// One text of a row: "number", "email", "line1", "line2", "city", "region",
    /// "postalCode", "latitude" or "longitude".
    Q_INVOKABLE void setText(Kind kind, int row, const QString &field, const QString &value);
    /// The number field of \a row was left: with a country and a number, the
    /// service's formatted number replaces what was typed, in that row only and
    /// only while it still holds what was checked.
    Q_INVOKABLE void checkPhone(int row);
    /// The address row whose "Map" opened the map picker.
    Q_INVOKABLE void setMapTarget(int row);
    /// The map picked a place: it goes into the map's address row (if it is still there).
    Q_INVOKABLE void setPickedCoordinates(const QString &latitude, const QString &longitude);

    // --- writing ------------------------------------------------------------

    /// The `phone_numbers` of a request: rows whose number is not blank, or every row.
    QJsonArray phoneEntries(bool skipBlank) const;
    /// The `emails`: rows whose e-mail is not blank, or every row.
    QJsonArray emailEntries(bool skipBlank) const;
    /// The `addresses`: every row, `country_id` only when set.
    QJsonArray addressEntries() const;

Q_SIGNALS:
    void labelsChanged();
    void countriesChanged();

private:
    QVariantList choiceList(Kind kind) const;
    QString firstLabel(Kind kind) const;
    ContactDetailRows &model(Kind kind);
    QList<quint64> &keys(Kind kind) { return m_keys[kind]; }
    int rowOfKey(Kind kind, quint64 key) const;
    QCoro::Task<> runPhoneCheck(quint64 key, QString countryId, QString number);

    QList<LabelChoice> m_labels[3];
    QString m_defaultAttributeIds[3];
    QList<CountryEntry> m_countries;
    QList<ContactPhone> m_phones;
    QList<ContactEmail> m_emails;
    QList<ContactAddress> m_addresses;
    // Each row's key, beside it: the phone check and the map find their row by it.
    QList<quint64> m_keys[3];
    quint64 m_nextKey = 1;
    quint64 m_mapTarget = 0;
    ContactDetailRows m_phoneModel;
    ContactDetailRows m_emailModel;
    ContactDetailRows m_addressModel;
    PhoneChecker m_phoneChecker;
};
