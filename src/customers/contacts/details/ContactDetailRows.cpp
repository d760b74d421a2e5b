// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/details/ContactDetailRows.h"

using namespace Qt::Literals::StringLiterals;

int indexOfChoice(const QList<DetailLabelChoice> &choices, const QString &id)
{
    if (id.isEmpty()) return -1;
    for (int i = 0; i < choices.size(); ++i)
        if (choices.at(i).id == id) return i;
    return -1;
}

int indexOfCountry(const QList<DetailCountry> &countries, const QString &id)
{
    if (id.isEmpty()) return -1;
    for (int i = 0; i < countries.size(); ++i)
        if (countries.at(i).id == id) return i;
    return -1;
}

ContactDetailRows::ContactDetailRows(const QList<DetailLabelChoice> &labels,
    const QList<DetailCountry> &countries, QObject *parent)
    : QAbstractListModel(parent)
    , m_labels(labels)
    , m_countries(countries)
{
}

int ContactDetailRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ContactDetailRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isValidRow(index.row())) return {};
    const ContactDetailRow &r = m_rows.at(index.row());
    switch (role) {
    case KeyRole: return r.key;
    case AttributeIdRole: return r.attributeId;
    case LabelTextRole: {
        const int i = indexOfChoice(m_labels, r.attributeId);
        return i < 0 ? QString() : m_labels.at(i).label;
    }
    case LabelIndexRole: return indexOfChoice(m_labels, r.attributeId);
    case IsPrimaryRole: return r.isPrimary;
    case CountryIdRole: return r.countryId;
    case CountryNameRole: {
        const int i = indexOfCountry(m_countries, r.countryId);
        return i < 0 ? QString() : m_countries.at(i).name;
    }
    case CountryIndexRole: return indexOfCountry(m_countries, r.countryId);
    case NumberRole: return r.number;
    case EmailRole: return r.email;
    case Line1Role: return r.line1;
    case Line2Role: return r.line2;
    case CityRole: return r.city;
    case RegionRole: return r.region;
    case PostalCodeRole: return r.postalCode;
    case LatitudeRole: return r.latitude;
    case LongitudeRole: return r.longitude;
    case RegionPlaceholderRole: return r.regionPlaceholder;
    case PostalPlaceholderRole: return r.postalPlaceholder;
    default: return {};
    }
}

QHash<int, QByteArray> ContactDetailRows::roleNames() const
{
    return {
        { KeyRole, "rowKey" },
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

int ContactDetailRows::indexOfKey(quint64 key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).key == key) return i;
    return -1;
}

void ContactDetailRows::setRows(QList<ContactDetailRow> rows)
{
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges) Q_EMIT countChanged();
}

void ContactDetailRows::insert(int at, ContactDetailRow row)
{
    at = std::clamp(at, 0, int(m_rows.size()));
    beginInsertRows({}, at, at);
    m_rows.insert(at, std::move(row));
    endInsertRows();
    Q_EMIT countChanged();
}

void ContactDetailRows::remove(int row)
{
    if (!isValidRow(row)) return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void ContactDetailRows::refreshAll()
{
    if (m_rows.isEmpty()) return;
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}
