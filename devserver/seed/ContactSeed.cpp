// SPDX-License-Identifier: GPL-3.0-or-later
#include "seed/ContactSeed.h"

#include "Database.h"
#include "DevServer.h"
#include "Time.h"
#include "identity/ReferenceData.h"

#include "seed/Media.h"

#include <QCryptographicHash>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::seed {

namespace {

const QUuid kNamespace = QUuid::fromString(u"{0f6b8f43-2c5e-4f5a-b1d7-8a3e6c9d2b10}"_s);

QString stableId(const QString &name)
{
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

struct City {
    const char *name, *region, *postal, *country, *lat, *lon;
};
const City kCities[] = {
    { "Berlin", "Berlin", "10115", "1", "52.520008", "13.404954" },
    { "Munich", "Bavaria", "80331", "1", "48.137154", "11.576124" },
    { "Hamburg", "Hamburg", "20095", "1", "53.551086", "9.993682" },
    { "London", "Greater London", "EC1A 1BB", "3", "51.507351", "-0.127758" },
    { "Paris", "Île-de-France", "75001", "2", "48.856613", "2.352222" },
    { "New York", "New York", "10007", "4", "40.712776", "-74.005974" },
    { "Cologne", "North Rhine-Westphalia", "50667", "1", "50.937531", "6.960279" },
    { "Frankfurt", "Hesse", "60311", "1", "50.110924", "8.682127" },
};
const char *const kStreets[] = { "Hauptstraße", "Market Street", "Rue de la Paix", "Lindenallee",
    "Station Road", "Broadway", "Schillerplatz", "Kingsway" };
const char *const kTitles[] = { "Mr.", "Ms.", "Dr.", "Mrs.", "Mx.", "Prof." };
const char *const kRelations[] = { "Employee", "Manager", "Purchaser", "Technical contact" };
const char *const kExtraFirst[] = { "Uma", "Viktor", "Wen", "Xavier", "Yara", "Zeno", "Aiko",
    "Bruno", "Carla", "Dmitri", "Esme" };
const char *const kExtraLast[]
    = { "Schmidt", "Moreau", "Tanaka", "Silva", "Novak", "O'Brien", "Larsen", "Weber" };

struct Country {
    const char *id, *code;
};
const Country kPhoneCountries[] = { { "1", "+49" }, { "3", "+44" }, { "4", "+1" }, { "2", "+33" } };
// National digits per country above (as the phone check counts them).
const int kDigits[] = { 11, 10, 10, 9 };

/// A number that passes the phone check, written as the check formats it.
QString phoneNumber(int i, int countryIndex)
{
    QString digits = QString::number(3000000000LL + qint64(i) * 7919LL);
    digits = digits.left(kDigits[countryIndex]).rightJustified(kDigits[countryIndex], u'5');
    return reference::formatPhone(QString::fromLatin1(kPhoneCountries[countryIndex].code), digits);
}

QString attributeId(Database &db, const QString &orgId, int type, const QString &name)
{
    QString id = db.scalar(u"SELECT id FROM attributes WHERE org_id = ? AND attribute_type = ? AND name = ?"_s,
                       { orgId, type, name })
                     .toString();
    if (id.isEmpty())
        id = db.scalar(u"SELECT id FROM attributes WHERE org_id = ? AND attribute_type = ? "
                       u"ORDER BY entry_type, name LIMIT 1"_s,
                   { orgId, type })
                 .toString();
    return id;
}

} // namespace

void addDemoContactDetails(Services &s, const QString &orgId, const QString &nick, int extraPeople)
{
    Database &db = *s.db;
    const QString mobile = attributeId(db, orgId, 1, u"Mobile"_s);
    const QString office = attributeId(db, orgId, 1, u"Office"_s);
    const QString workMail = attributeId(db, orgId, 0, u"Work"_s);
    const QString headOffice = attributeId(db, orgId, 2, u"Head Office"_s);
    const QString billing = attributeId(db, orgId, 2, u"Billing"_s);
    const QString creator = u"Demo Admin"_s;

    // More people, spread over the customer organisations.
    const QList<QVariantMap> customers = db.all(
        u"SELECT id, display_name FROM contacts WHERE org_id = ? AND type = 1 ORDER BY code"_s, { orgId });
    for (int i = 0; i < extraPeople && !customers.isEmpty(); ++i) {
        const QString first = QString::fromUtf8(kExtraFirst[i % std::size(kExtraFirst)]);
        const QString last = QString::fromUtf8(kExtraLast[(i * 3) % std::size(kExtraLast)]);
        const QString name = first + u' ' + last;
        const QString id = stableId(nick + u"/extra-person/"_s + QString::number(i));
        QString mailName = (first + u'.' + last).toLower();
        mailName.remove(u'\'');
        db.exec(u"INSERT INTO contacts(id, org_id, type, display_name, email, customer_id, created_at) "
                u"VALUES(?,?,0,?,?,?,?)"_s,
            { id, orgId, name, mailName + u"@client.example"_s,
                customers.at(i % customers.size()).value(u"id"_s),
                isoTime(QDateTime::currentDateTimeUtc().addDays(-i)) });
    }

    const QString customerCompany = u"(SELECT display_name FROM contacts cu WHERE cu.id = c.customer_id)"_s;
    const QList<QVariantMap> rows = db.all(u"SELECT c.id, c.type, c.display_name, c.email, c.customer_id, "_s
            + customerCompany + u" AS company FROM contacts c WHERE c.org_id = ? ORDER BY c.type, c.created_at, c.id"_s,
        { orgId });
    int counters[3] = { 0, 0, 0 };
    const char *const prefixes[] = { "CONT", "CUST", "SUPP" };
    int i = 0;
    for (const QVariantMap &row : rows) {
        const QString id = row.value(u"id"_s).toString();
        const int type = row.value(u"type"_s).toInt();
        const QString name = row.value(u"display_name"_s).toString();
        const QString code = QString::fromLatin1(prefixes[type])
            + u"-%1"_s.arg(++counters[type], 5, 10, QLatin1Char('0'));
        const int countryIndex = i % 3 == 2 ? (i / 3) % 4 : 0;
        const QString phone = phoneNumber(i, countryIndex);
        QString first, last, company;
        if (type == 0) {
            first = name.section(u' ', 0, 0);
            last = name.section(u' ', 1);
            company = row.value(u"company"_s).toString();
        } else {
            company = name;
        }
        db.exec(u"UPDATE contacts SET code = ?, title = ?, first_name = ?, last_name = ?, "
                u"company_name = ?, phone = ?, created_by = ?, entry_status = ?, "
                u"currency_id = ? WHERE id = ?"_s,
            { code, type == 0 ? QString::fromLatin1(kTitles[i % std::size(kTitles)]) : QString(),
                first, last, company, phone, creator, i % 17 == 16 ? 1 : 0,
                type == 0 ? QString() : u"cur-eur"_s, id });
        db.exec(u"INSERT INTO contact_phones(id, contact_id, attribute_id, country_id, number, is_primary, position) "
                u"VALUES(?,?,?,?,?,1,0)"_s,
            { stableId(id + u"/phone/0"_s), id, type == 0 ? mobile : office,
                QString::fromLatin1(kPhoneCountries[countryIndex].id), phone });
        if (i % 4 == 1)
            db.exec(u"INSERT INTO contact_phones(id, contact_id, attribute_id, label, country_id, number, is_primary, position) "
                    u"VALUES(?,?,?,?,?,?,0,1)"_s,
                { stableId(id + u"/phone/1"_s), id, office, u"Direct line"_s, u"1"_s,
                    phoneNumber(i + 500, 0) });
        db.exec(u"INSERT INTO contact_emails(id, contact_id, attribute_id, email, is_primary, position) "
                u"VALUES(?,?,?,?,1,0)"_s,
            { stableId(id + u"/email/0"_s), id, workMail, row.value(u"email"_s) });
        if (type != 0 || i % 2 == 0) {
            const City &city = kCities[i % std::size(kCities)];
            // Every organisation and every third person is placed on the map.
            const bool placed = type != 0 || i % 3 == 0;
            db.exec(u"INSERT INTO contact_addresses(id, contact_id, attribute_id, line1, line2, city, "
                    u"region, postal_code, country_id, latitude, longitude, is_primary, position) "
                    u"VALUES(?,?,?,?,?,?,?,?,?,?,?,1,0)"_s,
                { stableId(id + u"/address/0"_s), id, type == 0 ? billing : headOffice,
                    u"%1 %2"_s.arg(QString::fromUtf8(kStreets[i % std::size(kStreets)])).arg(3 + i * 7 % 90),
                    i % 5 == 0 ? u"Floor 2"_s : QString(), QString::fromUtf8(city.name),
                    QString::fromUtf8(city.region), QString::fromLatin1(city.postal),
                    QString::fromLatin1(city.country),
                    placed ? QString::fromLatin1(city.lat) : QString(),
                    placed ? QString::fromLatin1(city.lon) : QString() });
        }
        // People are linked with their company.
        if (type == 0 && !row.value(u"customer_id"_s).toString().isEmpty())
            db.exec(u"INSERT OR IGNORE INTO contact_associations(id, org_id, contact_id, associated_id, "
                    u"related_name, created_at) VALUES(?,?,?,?,?,?)"_s,
                { stableId(id + u"/association"_s), orgId, id, row.value(u"customer_id"_s),
                    QString::fromLatin1(kRelations[i % std::size(kRelations)]), isoNow() });
        ++i;
    }
}

void addDemoCustomerOrganisations(
    Services &s, const QString &orgId, const QString &nick, const QStringList &names)
{
    // Created a little after the first ones, so that those keep their codes.
    const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(60);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        s.db->exec(u"INSERT INTO contacts(id, org_id, type, display_name, email, created_at) "
                   u"VALUES(?,?,1,?,?,?)"_s,
            { stableId(nick + u"/more-customer/"_s + QString::number(i)), orgId, name,
                u"contact@"_s + name.section(u' ', 0, 0).toLower() + u".example"_s,
                isoTime(base.addSecs(i)) });
    }
}

void addDemoLogos(Services &s, const QString &orgId)
{
    const QList<QVariantMap> customers = s.db->all(
        u"SELECT id FROM contacts WHERE org_id = ? AND type = 1 ORDER BY code"_s, { orgId });
    for (qsizetype i = 0; i < customers.size(); i += 2) {
        const QString id = customers.at(i).value(u"id"_s).toString();
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash((id + u"/logo"_s).toUtf8(), QCryptographicHash::Md5).toHex());
        s.db->exec(u"INSERT INTO contact_logos(key, contact_id, mime_type, data) VALUES(?,?,?,?)"_s,
            { key, id, u"image/png"_s, makeLogoPng(int(i / 2)) });
        s.db->exec(u"UPDATE contacts SET logo_key = ? WHERE id = ?"_s, { key, id });
    }
}

} // namespace ombrel::devserver::seed
