// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/records/ContactRecords.h"

#include <QList>
#include <QString>

/// The rules every contact and customer organisation form applies to its
/// phone, e-mail and address rows. Plain functions over the row records, so
/// that one form helper drives them and the tests need no screen.
namespace ContactRowRules {

/// The country of \a countryId in \a countries; none when it is not there.
std::optional<CountryEntry> findCountry(const QList<CountryEntry> &countries, const QString &countryId);

/// A phone row's country was chosen: the number becomes the country's
/// dialling code when the row holds nothing yet or only a bare dialling code
/// (of any country), so digits already typed are never thrown away. Returns
/// whether the number changed. An unknown country changes nothing.
bool choosePhoneCountry(ContactPhone &row, const QString &countryId, const QList<CountryEntry> &countries);

/// Whether leaving a number field asks the service to check it: the row has
/// both a country and a number.
bool needsPhoneCheck(const ContactPhone &row);

/// Writes a check's formatted number into \a row, but only when the check
/// succeeded with a number and the row still holds what was asked about
/// (\a askedCountryId, \a askedNumber): an answer for another row or an
/// outdated one is dropped. Every other outcome leaves the number as typed.
bool applyPhoneCheck(ContactPhone &row, const QString &askedCountryId, const QString &askedNumber,
    const PhoneCheck &check);

/// Placeholders of an address row's region and postal code inputs.
struct AddressPlaceholders {
    QString region = QStringLiteral("Region / State");
    QString postalCode = QStringLiteral("Postal code");
};
/// The placeholders for \a countryId: its labels, else those of the first
/// country, else the defaults.
AddressPlaceholders placeholdersFor(const QList<CountryEntry> &countries, const QString &countryId);

/// An address row's country was chosen: the country is set and the region
/// and postal code are cleared. Returns the new placeholders.
AddressPlaceholders chooseAddressCountry(
    ContactAddress &row, const QString &countryId, const QList<CountryEntry> &countries);

/// Exactly one primary row: the chosen one.
template <class Row>
void makePrimary(QList<Row> &rows, qsizetype index)
{
    if (index < 0 || index >= rows.size()) return;
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].isPrimary = i == index;
}

/// Removes a row; when it was the primary one the first remaining row
/// becomes primary.
template <class Row>
void removeRow(QList<Row> &rows, qsizetype index)
{
    if (index < 0 || index >= rows.size()) return;
    const bool wasPrimary = rows.at(index).isPrimary;
    rows.removeAt(index);
    if (wasPrimary && !rows.isEmpty()) makePrimary(rows, 0);
}

/// Appends \a row: primary only when it is the first row.
template <class Row>
void addRow(QList<Row> &rows, Row row)
{
    row.isPrimary = rows.isEmpty();
    rows.append(std::move(row));
}

} // namespace ContactRowRules
