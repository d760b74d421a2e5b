// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/details/ContactDetailRows.h"

#include "customers/contacts/details/ContactDetails.h"
#include "customers/records/ContactRowRules.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Feeds one kind of a ContactDetails's rows to QML as a flat list model. It keeps no copy: data()
// reads the row, the label choices and the countries from the owner on each call, and turns stored
// ids into texts and positions by linear search. The owner drives the notifications in pairs, an
// aboutTo call before it touches its lists and reset(), inserted() or removed() after, so that
// views never see a count that disagrees with what they were told. changed() and changedAll()
// cover edits that keep the rows in place.
int indexOfChoice(const QList<LabelChoice> &choices, const QString &id)
{
    if (id.isEmpty()) return -1;
    for (int i = 0; i < choices.size(); ++i)
        if (choices.at(i).id == id) return i;
    return -1;
}

// An empty id means that no country is chosen, so it gives -1 without a search. If two entries
// share an id, the first one wins.
int indexOfCountry(const QList<CountryEntry> &countries, const QString &id)
{
    if (id.isEmpty()) return -1;
    for (int i = 0; i < countries.size(); ++i)
        if (countries.at(i).id == id) return i;
    return -1;
}
} // namespace

// Only the reference is stored, so the owner must outlive the model. ContactDetails passes itself
// while it is still being constructed, so nothing may be read from it here.
ContactDetailRows::ContactDetailRows(const ContactDetails &details, int kind, QObject *parent)
    : QAbstractListModel(parent)
    , m_details(details)
    , m_kind(kind)
{
}

int ContactDetailRows::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : m_details.count(ContactDetails::Kind(m_kind));
}

QVariant ContactDetailRows::data(const QModelIndex &index, int role) const
{
    const auto kind = ContactDetails::Kind(m_kind);
    // The bound is the owner's live count, which guards the at(row) calls below; a stale index
    // gives an invalid QVariant.
    if (!index.isValid() || index.row() >= m_details.count(kind)) return {};
    const int row = index.row();
    const QList<LabelChoice> &labels = m_details.labelChoices(kind);
    const QList<CountryEntry> &countries = m_details.countries();
    QString attributeId;
    QString countryId;
    bool primary = false;
    if (kind == ContactDetails::Phone) {
        const ContactPhone &p = m_details.phoneRows().at(row);
        attributeId = p.attributeId;
        countryId = p.countryId;
        primary = p.isPrimary;
        // Roles that belong to one kind are answered inside its branch. Asked of another kind,
        // such as EmailRole on a phone row, they fall through to the last switch and give an
        // invalid QVariant.
        if (role == NumberRole) return p.number;
    } else if (kind == ContactDetails::Email) {
        const ContactEmail &e = m_details.emailRows().at(row);
        attributeId = e.attributeId;
        primary = e.isPrimary;
        if (role == EmailRole) return e.email;
    } else {
        const ContactAddress &a = m_details.addressRows().at(row);
        attributeId = a.attributeId;
        countryId = a.countryId;
        switch (role) {
        case Line1Role: return a.line1;
        case Line2Role: return a.line2;
        case CityRole: return a.city;
        case RegionRole: return a.region;
        case PostalCodeRole: return a.postalCode;
        case LatitudeRole: return a.latitude;
        case LongitudeRole: return a.longitude;
        case RegionPlaceholderRole: return ContactRowRules::placeholdersFor(countries, a.countryId).region;
        case PostalPlaceholderRole:
            return ContactRowRules::placeholdersFor(countries, a.countryId).postalCode;
        default: break;
        }
    }
    switch (role) {
    case AttributeIdRole: return attributeId;
    case LabelTextRole: {
        const int i = indexOfChoice(labels, attributeId);
        // With choice ids "a" and "b", attribute id "b" gives index 1 and that choice's label,
        // while "x" gives index -1 and an empty text.
        return i < 0 ? QString() : labels.at(i).label;
    }
    case LabelIndexRole: return indexOfChoice(labels, attributeId);
    // Address rows leave this false, and e-mail rows leave countryId empty, so their country name
    // is empty and their country index -1.
    case IsPrimaryRole: return primary;
    case CountryIdRole: return countryId;
    case CountryNameRole: {
        const int i = indexOfCountry(countries, countryId);
        return i < 0 ? QString() : countries.at(i).name;
    }
    case CountryIndexRole: return indexOfCountry(countries, countryId);
    default: return {};
    }
}

QHash<int, QByteArray> ContactDetailRows::roleNames() const
{
    return {
        { AttributeIdRole, "attributeId" },
        { LabelTextRole, "labelText" },
        { LabelIndexRole, "labelIndex" },
        { IsPrimaryRole, "isPrimary" },
        { CountryIdRole, "countryId" },
        { CountryNameRole, "countryName" },
        { CountryIndexRole, "countryIndex" },
        { NumberRole, "number" },
        { EmailRole, "email" },
        { Line1Role, "line1" },
        { Line2Role, "line2" },
        { CityRole, "city" },
        { RegionRole, "region" },
        { PostalCodeRole, "postalCode" },
        { LatitudeRole, "latitude" },
        { LongitudeRole, "longitude" },
        { RegionPlaceholderRole, "regionPlaceholder" },
        { PostalPlaceholderRole, "postalPlaceholder" },
    };
}

// The caller works out whether the count changes, because the old rows are already gone by now.
void ContactDetailRows::reset(bool countChanges)
{
    endResetModel();
    if (countChanges) Q_EMIT countChanged();
}

void ContactDetailRows::inserted()
{
    endInsertRows();
    Q_EMIT countChanged();
}

void ContactDetailRows::removed()
{
    endRemoveRows();
    Q_EMIT countChanged();
}

void ContactDetailRows::changed(int row)
{
    // No role list is passed, so views read every role again; one edit can alter several, as a
    // country does with its name, index and placeholders.
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i);
}

void ContactDetailRows::changedAll()
{
    const int n = rowCount();
    // An empty list has no first or last index to name, so nothing is sent.
    if (n > 0) Q_EMIT dataChanged(index(0), index(n - 1));
}
