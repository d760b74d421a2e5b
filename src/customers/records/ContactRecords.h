// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The records of people, customer organisations and suppliers, which share
// one shape (`Contact`, told apart by `type`), and the small reference
// records the contact forms need. Every reader takes whatever the service
// sent: missing or mistyped fields read as empty, aliases are applied here
// once so that nobody downstream looks for them again.

namespace ContactType {
inline constexpr int Person = 0;
inline constexpr int Customer = 1;
inline constexpr int Supplier = 2;
} // namespace ContactType

/// Label attribute ids of new rows until the organisation's own labels have
/// loaded (and kept when it has none).
namespace DefaultLabelIds {
inline constexpr auto phone = "d019d7f3-c5ae-4d85-8ed1-223a6087ffea";
inline constexpr auto email = "37e32dbd-0769-44c6-8a70-818f94c0daa9";
inline constexpr auto address = "fc66be9d-9756-410a-b012-4b7e7c9d5c44";
} // namespace DefaultLabelIds

/// The attribute types whose labels the contact forms ask for.
namespace LabelType {
inline constexpr int Email = 0;
inline constexpr int Phone = 1;
inline constexpr int Address = 2;
inline constexpr int PaymentTerms = 5;
} // namespace LabelType

/// One label a row may carry ("Work", "Home").
struct LabelChoice {
    QString id;
    QString label;
    bool operator==(const LabelChoice &) const = default;
};

/// The label choices of one attribute type, as `getType` answers them.
struct LabelChoices {
    QList<LabelChoice> choices;
    /// The attribute id new rows take; empty when the answer named none.
    QString defaultAttributeId;

    /// \a data is the answer's `data`: an array of attributes (one choice
    /// each, the first one's id the default), or one attribute whose values
    /// list gives the choices (its id the default).
    static LabelChoices fromData(const QJsonValue &data);
};

/// Adds the label reference of an entry being written: `attribute_value_id`
/// when \a label is the id or name of one of \a choices, else `attribute_label`
/// when it is not empty, else neither.
void writeLabelReference(QJsonObject &entry, const QString &label, const QList<LabelChoice> &choices);

/// The label an entry read from the service carries: `label`, else
/// `attribute_label` (text, or an object's `name`), else `attribute_value.name`.
QString readEntryLabel(const QJsonObject &entry);

struct ContactPhone {
    QString id;
    QString attributeId;
    QString countryId;
    QString number;
    bool isPrimary = false;
    // Read only.
    QString countryName;
    QString attributeName;
    bool isVerified = false;
    /// The secondary label value (see writeLabelReference).
    QString label;

    static ContactPhone fromJson(const QJsonObject &o);
    /// The entry as the forms write it: no `id`, no read-only fields, and
    /// `number` left out when empty.
    QJsonObject toWriteJson(const QList<LabelChoice> &choices = {}) const;
};

struct ContactEmail {
    QString id;
    QString attributeId;
    QString email;
    bool isPrimary = false;
    QString attributeName;
    bool isVerified = false;
    QString label;

    static ContactEmail fromJson(const QJsonObject &o);
    QJsonObject toWriteJson(const QList<LabelChoice> &choices = {}) const;
};

struct ContactAddress {
    QString id;
    QString attributeId;
    QString line1;
    QString line2;
    QString city;
    QString region;
    QString postalCode;
    QString countryId;
    /// Decimal text; empty when unset.
    QString latitude;
    QString longitude;
    bool isPrimary = false;
    QString label;

    static ContactAddress fromJson(const QJsonObject &o);
    /// `country_id` is left out when empty.
    QJsonObject toWriteJson(const QList<LabelChoice> &choices = {}) const;
};

struct Contact {
    QString id;
    int type = ContactType::Person;
    QString code;
    QString title;
    QString firstName;
    QString lastName;
    QString displayName;
    /// The list name of list and search answers.
    QString name;
    QString companyName;
    /// 0 active, 1 inactive; no value when the record did not say.
    std::optional<int> entryStatus;
    double creditLimit = 0;
    double defaultDiscountPercentage = 0;
    QString currencyId;
    QString paymentTermsId;
    QString taxNumber;
    QString placeOfSupply;
    QString logoUrl;
    QString organizationId;
    QList<ContactPhone> phoneNumbers;
    QList<ContactEmail> emails;
    QList<ContactAddress> addresses;
    QString createdBy;
    QString createdAt;

    /// `currency_id` is also taken from `currency.id`, `payment_terms_id`
    /// from `payment_terms.id`.
    static Contact fromJson(const QJsonObject &o);
    static QList<Contact> listFromJson(const QJsonArray &items);
    /// The name to show: `display_name`, else `name`, else the first and last name.
    QString shownName() const;
    /// The fields list rows and pickers show (id, type, name, code, ...).
    QVariantMap toVariantMap() const;
};

/// Up to two initials of \a name, upper case; "?" when there is none.
QString contactInitials(const QString &name);

struct OverviewTicket {
    QString id;
    QString ticketNumber;
    QString title;
    QString description;
    QString status;
    QString priority;
    QString createdAt;

    static OverviewTicket fromJson(const QJsonObject &o);
};

struct ContactOverview {
    QString displayName;
    QString companyName;
    int entryStatus = 0;
    QString primaryEmail;
    QString primaryPhone;
    QString logoUrl;
    int totalTickets = 0;
    int openTickets = 0;
    int bugsRaised = 0;
    QString lastActivity; // "-" when missing
    QList<OverviewTicket> recentTickets;

    static ContactOverview fromJson(const QJsonObject &o);
};

/// A labelled link between two records; the same link is seen from both ends.
struct ContactAssociation {
    QString id;
    QString contactId;
    QString associatedId;
    QString relatedName;
    // The other party's summary.
    QString displayName;
    QString companyName;
    QString email;
    QString phoneNumber;

    static ContactAssociation fromJson(const QJsonObject &o);
    static QList<ContactAssociation> listFromJson(const QJsonValue &data);
    /// The other party seen from the record \a recordId: `associated_id`,
    /// unless that is \a recordId itself, then `contact_id`.
    QString otherPartyId(const QString &recordId) const;
};

struct CountryEntry {
    QString id;
    QString name;
    QString phoneNumberCode;
    int phoneDigitCount = 0;
    QString regionLabel; // "Region / State" when the service gave none
    QString postalLabel; // "Postal code" when the service gave none

    static CountryEntry fromJson(const QJsonObject &o);
    static QList<CountryEntry> listFromJson(const QJsonValue &data);
};

struct CurrencyEntry {
    QString id;
    QString code;
    QString name;

    static CurrencyEntry fromJson(const QJsonObject &o);
    static QList<CurrencyEntry> listFromJson(const QJsonValue &data);
};

/// One page of the contacts list, search or filter.
struct ContactListPage {
    QJsonArray items;
    int total = 0;
    int totalPages = 1;

    /// Items at `data.items`, else `data.data.items`; the total at
    /// `pagination.total` (beside the items), else the number of items; the
    /// page count at `totalPages`, else `total_pages`, else total divided by
    /// \a pageSize rounded up; at least 1.
    static ContactListPage fromBody(const QJsonValue &body, int pageSize);
    QList<Contact> contacts() const { return Contact::listFromJson(items); }
};

/// What the phone check answered. Text that is not JSON counts as a failure
/// whose message is that text.
struct PhoneCheck {
    bool success = false;
    bool isValid = false;
    QString message;
    /// `formatted_number`, else `phone`, else `formatted`; only on a 2xx
    /// answer with `success` true.
    QString formattedNumber;

    static PhoneCheck fromAnswer(int status, const QByteArray &body);
};
