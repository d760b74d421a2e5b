// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <qqmlintegration.h>

class ContactDetails;

/// The rows of one kind (phones, e-mails or addresses) of a ContactDetails,
/// for the editor's cards. It only shows them: every change goes through
/// ContactDetails, which tells this model what changed.
class ContactDetailRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of ContactDetails")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        AttributeIdRole = Qt::UserRole + 1,
        LabelTextRole, // the chosen label choice's text, else empty
        LabelIndexRole, // its position among the choices, else -1
        IsPrimaryRole,
        CountryIdRole,
        CountryNameRole, // else empty
        CountryIndexRole, // else -1
        NumberRole,
        EmailRole,
        Line1Role,
        Line2Role,
        CityRole,
        RegionRole,
        PostalCodeRole,
        LatitudeRole,
        LongitudeRole,
        RegionPlaceholderRole,
        PostalPlaceholderRole,
    };

    /// \a kind is a ContactDetails::Kind.
    ContactDetailRows(const ContactDetails &details, int kind, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    friend class ContactDetails;
    // Called by ContactDetails around its changes.
    void aboutToReset() { beginResetModel(); }
    void reset(bool countChanged);
    void aboutToInsert(int at) { beginInsertRows({}, at, at); }
    void inserted();
    void aboutToRemove(int at) { beginRemoveRows({}, at, at); }
    void removed();
    void changed(int row);
    void changedAll();

    const ContactDetails &m_details;
    int m_kind;
};
