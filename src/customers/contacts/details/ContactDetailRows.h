// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <qqmlintegration.h>

/// One row of the contact details editor: a phone number, an e-mail address
/// or a postal address (the fields of the other kinds stay empty). `key`
/// tells rows apart for as long as they live, so that an answer that
/// arrives later (the phone check) finds the row it was asked for even
/// after rows before it were added or removed.
class ContactDetailRow {
public:
    ContactDetailRow() = default;

    quint64 key = 0;
    QString attributeId; // the label attribute
    QString label; // the secondary label value (an id or a free text) behind the label reference
    bool isPrimary = false;
    // Phone
    QString countryId; // also addresses
    QString number;
    // E-mail
    QString email;
    // Address
    QString line1;
    QString line2;
    QString city;
    QString region;
    QString postalCode;
    QString latitude;
    QString longitude;
    QString regionPlaceholder;
    QString postalPlaceholder;
};

/// A label the rows of one kind may carry ("Work").
class DetailLabelChoice {
public:
    DetailLabelChoice() = default;
    DetailLabelChoice(QString id, QString label)
        : id(std::move(id))
        , label(std::move(label))
    { }
    QString id;
    QString label;
};

/// What the editor needs of a country.
class DetailCountry {
public:
    DetailCountry() = default;
    QString id;
    QString name;
    QString phoneCode; // "+91"
    QString regionLabel; // placeholder of an address's region
    QString postalLabel; // placeholder of an address's postal code
};

/// The position of the choice with \a id; -1 when none has it.
int indexOfChoice(const QList<DetailLabelChoice> &choices, const QString &id);
int indexOfCountry(const QList<DetailCountry> &countries, const QString &id);

/// The rows of one kind, for the editor's cards. Changes go through
/// ContactDetails, which knows the label choices and the countries; the
/// model only shows them.
class ContactDetailRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of ContactDetails")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        AttributeIdRole,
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

    /// \a labels and \a countries name the rows' labels and countries on screen; they
    /// belong to the editor and outlive the model.
    ContactDetailRows(const QList<DetailLabelChoice> &labels, const QList<DetailCountry> &countries,
        QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ContactDetailRow> &rows() const { return m_rows; }
    bool isValidRow(int row) const { return row >= 0 && row < m_rows.size(); }
    const ContactDetailRow &at(int row) const { return m_rows.at(row); }
    /// The position of the row with \a key; -1 when it is gone.
    int indexOfKey(quint64 key) const;

    void setRows(QList<ContactDetailRow> rows);
    void insert(int at, ContactDetailRow row);
    void remove(int row);
    /// Changes one row in place and tells the views.
    template<typename Change> void change(int row, Change &&apply)
    {
        if (!isValidRow(row)) return;
        apply(m_rows[row]);
        const QModelIndex i = index(row);
        Q_EMIT dataChanged(i, i);
    }
    /// Every row changed (label choices or countries arrived).
    void refreshAll();

Q_SIGNALS:
    void countChanged();

private:
    const QList<DetailLabelChoice> &m_labels;
    const QList<DetailCountry> &m_countries;
    QList<ContactDetailRow> m_rows;
};
