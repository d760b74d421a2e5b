// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/contacts/details/ContactDetailRows.h"

#include <QJsonArray>
#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

/// What the contact details editor edits: the phone, e-mail and address rows
/// of a contact or customer organisation, with the label choices of each kind
/// and the countries. The forms load the choices and the record into it and
/// take the request's lists out of it; the cards (ContactDetailsEditor.qml)
/// show its rows and send every change here, where the rules live: exactly
/// one primary phone and e-mail, a phone's country sets its dialling prefix,
/// an address's country sets its placeholders and clears its region and
/// postal code, and a phone number is checked when its field is left.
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

    /// Asks the service to check a number; answers the formatted number, or
    /// empty when there is none to take (invalid, failed, not understood).
    using PhoneCheck = std::function<QCoro::Task<QString>(QString countryId, QString number)>;

    explicit ContactDetails(QObject *parent = nullptr);
    ~ContactDetails() override;

    void setPhoneCheck(PhoneCheck check) { m_phoneCheck = std::move(check); }

    ContactDetailRows *phones() { return &m_phones; }
    ContactDetailRows *emails() { return &m_emails; }
    ContactDetailRows *addresses() { return &m_addresses; }
    ContactDetailRows &rows(Kind kind);
    const ContactDetailRows &rows(Kind kind) const;
    QVariantList phoneLabels() const { return choiceList(Phone); }
    QVariantList emailLabels() const { return choiceList(Email); }
    QVariantList addressLabels() const { return choiceList(Address); }
    QVariantList countryList() const;
    const QList<DetailLabelChoice> &labelChoices(Kind kind) const { return m_labels[kind]; }
    const QList<DetailCountry> &countries() const { return m_countries; }
    QString defaultAttributeId(Kind kind) const { return m_defaultAttributeIds[kind]; }

    // --- loading ------------------------------------------------------------

    /// A new form's rows: one of each kind with the default label, the phone
    /// and e-mail rows primary.
    void startNew();
    /// The label choices of \a kind and the label new rows take. Then every
    /// row takes \a defaultAttributeId (only rows without a label when
    /// \a keepLabels, as on a loaded record), and a row without a
    /// secondary label takes the first choice.
    void setLabelChoices(Kind kind, QList<DetailLabelChoice> choices, const QString &defaultAttributeId,
        bool keepLabels);
    /// The countries; every address row takes the placeholders of its
    /// country, else of the first country, else "Region / State" and "Postal code".
    void setCountries(QList<DetailCountry> countries);
    /// Replaces the rows of \a kind (a loaded record's entries); keys are given here.
    void setRows(Kind kind, QList<ContactDetailRow> rows);

    // --- editing (from the cards) --------------------------------------------

    /// Appends a row (or puts it first with \a atTop): the default label, not primary.
    Q_INVOKABLE void add(Kind kind, bool atTop = false);
    /// Drops a row; when it was the primary one, the first remaining row becomes primary.
    Q_INVOKABLE void remove(Kind kind, int row);
    /// Makes \a row the only primary row of its kind.
    Q_INVOKABLE void setPrimary(Kind kind, int row);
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
    /// The map picked a place: its coordinates go into the map's address row.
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
    /// The user changed something (not sent while loading).
    void edited();

private:
    ContactDetailRow newRow(Kind kind, bool primary) const;
    QVariantList choiceList(Kind kind) const;
    void applyPlaceholders(ContactDetailRow &row) const;
    QCoro::Task<> runPhoneCheck(quint64 key, QString countryId, QString number);
    void addLabelReference(QJsonObject &entry, Kind kind, const ContactDetailRow &row) const;

    QList<DetailLabelChoice> m_labels[3];
    QString m_defaultAttributeIds[3];
    QList<DetailCountry> m_countries;
    ContactDetailRows m_phones;
    ContactDetailRows m_emails;
    ContactDetailRows m_addresses;
    PhoneCheck m_phoneCheck;
    quint64 m_nextKey = 1;
    quint64 m_mapTarget = 0;
};
