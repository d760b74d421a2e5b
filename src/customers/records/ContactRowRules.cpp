// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/records/ContactRowRules.h"

namespace ContactRowRules {

// Row edits work on the row and country list passed in and keep nothing between calls. Countries
// are found by a linear id search that returns a copy, or nothing for an unknown id. A country
// choice may fill a phone number, which a check answer can later replace; for an address it resets
// the dependent fields.
std::optional<CountryEntry> findCountry(const QList<CountryEntry> &countries, const QString &countryId)
{
    for (const CountryEntry &c : countries)
        if (c.id == countryId) return c;
    return std::nullopt;
}

namespace {
/// Nothing but a dialling code: "+", "+49", "+ 49".
bool isBarePrefix(const QString &number, const QList<CountryEntry> &countries)
{
    QString compact = number;
    compact.remove(u' ');
    if (compact.isEmpty() || compact == u"+") return true;
    // Codes of all countries count, so a lone "+49" gives way to "+1", while "+49 30" compacts to
    // "+4930" and stays unless some country has that code.
    for (const CountryEntry &c : countries) {
        QString code = c.phoneNumberCode;
        code.remove(u' ');
        if (!code.isEmpty() && compact == code) return true;
    }
    return false;
}
} // namespace

bool choosePhoneCountry(ContactPhone &row, const QString &countryId, const QList<CountryEntry> &countries)
{
    const std::optional<CountryEntry> country = findCountry(countries, countryId);
    if (!country) return false;
    // Set before the number is looked at: false can still mean that the country changed.
    row.countryId = countryId;
    const QString code = country->phoneNumberCode;
    if (code.isEmpty() || row.number.startsWith(code)) return false;
    if (!isBarePrefix(row.number.trimmed(), countries)) return false;
    row.number = code;
    return true;
}

bool needsPhoneCheck(const ContactPhone &row)
{
    return !row.countryId.isEmpty() && !row.number.trimmed().isEmpty();
}

bool applyPhoneCheck(ContactPhone &row, const QString &askedCountryId, const QString &askedNumber,
    const PhoneCheck &check)
{
    if (!check.success || check.formattedNumber.isEmpty()) return false;
    // Compared exactly, without trimming, so even a space typed while the check ran makes the
    // answer outdated.
    if (row.countryId != askedCountryId || row.number != askedNumber) return false;
    row.number = check.formattedNumber;
    return true;
}

AddressPlaceholders placeholdersFor(const QList<CountryEntry> &countries, const QString &countryId)
{
    AddressPlaceholders out;
    std::optional<CountryEntry> country = findCountry(countries, countryId);
    // Covers an empty id too; the built-in texts remain only when the list is empty.
    if (!country && !countries.isEmpty()) country = countries.first();
    if (country) {
        out.region = country->regionLabel;
        out.postalCode = country->postalLabel;
    }
    return out;
}

AddressPlaceholders chooseAddressCountry(
    ContactAddress &row, const QString &countryId, const QList<CountryEntry> &countries)
{
    row.countryId = countryId;
    row.region.clear();
    row.postalCode.clear();
    return placeholdersFor(countries, countryId);
}

} // namespace ContactRowRules
