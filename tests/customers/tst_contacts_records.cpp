// SPDX-License-Identifier: GPL-3.0-or-later
// Contact records as the service sends them, the label choices and
// references, the list page reader, the phone check answer and the rules
// of the form rows.
#include "customers/api/ContactApis.h"
#include "customers/records/ContactRecords.h"
#include "customers/records/ContactRowRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QJsonValue parse(const QByteArray &json)
{
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

QList<CountryEntry> countries()
{
    return CountryEntry::listFromJson(parse(R"([
        {"id": "de", "name": "Germany", "phone_number_code": "+49", "region_type": "State"},
        {"id": "fr", "name": "France", "phone_number_code": "+33", "region_label": "Région",
         "postal_code_label": "Code postal"},
        {"id": "xx", "name": "Nowhere"}])"));
}
} // namespace

class ContactRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listPage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::newRow("items and camel page count")
            << QByteArray(R"({"data": {"items": [{}, {}], "pagination": {"total": 25, "totalPages": 3}}})")
            << 2 << 25 << 3;
        QTest::newRow("nested page, snake page count")
            << QByteArray(R"({"data": {"data": {"items": [{}], "pagination": {"total": 31, "total_pages": 4}}}})")
            << 1 << 31 << 4;
        QTest::newRow("no page count: total over size")
            << QByteArray(R"({"data": {"items": [{}], "pagination": {"total": 21}}})") << 1 << 21 << 3;
        QTest::newRow("no total: the items")
            << QByteArray(R"({"data": {"items": [{}, {}, {}]}})") << 3 << 3 << 1;
        QTest::newRow("empty: still one page")
            << QByteArray(R"({"data": {"items": [], "pagination": {"total": 0, "totalPages": 0}}})")
            << 0 << 0 << 1;
        QTest::newRow("not an object") << QByteArray(R"("oops")") << 0 << 0 << 1;
    }
    void listPage()
    {
        QFETCH(QByteArray, body);
        const ContactListPage page = ContactListPage::fromBody(parse(body), 10);
        QFETCH(int, items);
        QCOMPARE(page.items.size(), items);
        QFETCH(int, total);
        QCOMPARE(page.total, total);
        QFETCH(int, pages);
        QCOMPARE(page.totalPages, pages);
    }

    void labelChoices_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("defaultId");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("array of attributes")
            << QByteArray(R"([{"id": "a1", "name": "Work"}, {"id": "a2", "label": "Home"}, {"name": "no id"}])")
            << u"a1"_s << QStringList { u"a1"_s, u"a2"_s } << QStringList { u"Work"_s, u"Home"_s };
        QTest::newRow("object with values")
            << QByteArray(R"({"id": "t1", "values": [{"id": "v1", "label": "Work"}, {"value": "v2", "name": "Home"}]})")
            << u"t1"_s << QStringList { u"v1"_s, u"v2"_s } << QStringList { u"Work"_s, u"Home"_s };
        QTest::newRow("first present list, string elements")
            << QByteArray(R"({"id": "t2", "items": "not a list", "options": ["Mobile", {"key": "k"}], "attribute_values": [{"id": "late"}]})")
            << u"t2"_s << QStringList { u"Mobile"_s, u"k"_s } << QStringList { u"Mobile"_s, u"k"_s };
        QTest::newRow("valuesArray spelling")
            << QByteArray(R"({"id": "t3", "valuesArray": [{"id": 7, "value": "Seven"}]})")
            << u"t3"_s << QStringList { u"7"_s } << QStringList { u"Seven"_s };
        QTest::newRow("nothing usable") << QByteArray("null") << QString() << QStringList() << QStringList();
    }
    void labelChoices()
    {
        QFETCH(QByteArray, data);
        const LabelChoices parsed = LabelChoices::fromData(parse(data));
        QFETCH(QString, defaultId);
        QCOMPARE(parsed.defaultAttributeId, defaultId);
        QStringList gotIds, gotLabels;
        for (const LabelChoice &c : parsed.choices) {
            gotIds << c.id;
            gotLabels << c.label;
        }
        QFETCH(QStringList, ids);
        QCOMPARE(gotIds, ids);
        QFETCH(QStringList, labels);
        QCOMPARE(gotLabels, labels);
    }

    void labelReference_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("valueId");
        QTest::addColumn<QString>("freeLabel");
        QTest::newRow("by id") << u"v2"_s << u"v2"_s << QString();
        QTest::newRow("by name") << u"Work"_s << u"v1"_s << QString();
        QTest::newRow("neither: free text") << u"Night line"_s << QString() << u"Night line"_s;
        QTest::newRow("empty: nothing") << QString() << QString() << QString();
    }
    void labelReference()
    {
        QFETCH(QString, label);
        QJsonObject entry;
        writeLabelReference(entry, label, { { u"v1"_s, u"Work"_s }, { u"v2"_s, u"Home"_s } });
        QFETCH(QString, valueId);
        QCOMPARE(entry.value("attribute_value_id"_L1).toString(), valueId);
        QFETCH(QString, freeLabel);
        QCOMPARE(entry.value("attribute_label"_L1).toString(), freeLabel);
        QCOMPARE(entry.size(), label.isEmpty() ? 0 : 1);
    }

    void contactReadsAliasesAndTolerates()
    {
        const Contact c = Contact::fromJson(parse(R"({
            "id": "c1", "type": "1", "code": "CUST-00003", "display_name": "Acme",
            "currency": {"id": "eur"}, "payment_terms": {"id": "net30"}, "entry_status": 1,
            "phone_numbers": [{"number": "+49 30 1", "is_primary": true, "attribute_label": {"id": "x", "name": "Desk"}},
                              "junk"],
            "emails": [{"email": "a@b.example", "attribute_value": {"id": "v", "name": "Work"}}],
            "addresses": [{"line1": "Main St 1", "latitude": 52.5, "longitude": "13.400000"}],
            "credit_limit": "not a number", "logo_url": 5})").toObject());
        QCOMPARE(c.type, 1);
        QCOMPARE(c.currencyId, u"eur"_s);
        QCOMPARE(c.paymentTermsId, u"net30"_s);
        QCOMPARE(c.entryStatus, std::optional<int>(1));
        QCOMPARE(c.phoneNumbers.size(), 1);
        QCOMPARE(c.phoneNumbers.first().label, u"Desk"_s);
        QCOMPARE(c.emails.first().label, u"Work"_s);
        QCOMPARE(c.addresses.first().latitude, u"52.500000"_s);
        QCOMPARE(c.creditLimit, 0.0);
        QVERIFY(c.logoUrl.isEmpty() || c.logoUrl == u"5"_s);
        // Direct fields win over the nested spelling; a record without a status says so.
        const Contact d = Contact::fromJson(parse(R"({"currency_id": "usd", "currency": {"id": "eur"}})").toObject());
        QCOMPARE(d.currencyId, u"usd"_s);
        QVERIFY(!d.entryStatus.has_value());
    }

    void writeBodiesLeaveOutEmptyNumbersAndCountries()
    {
        ContactPhone phone;
        phone.attributeId = u"a"_s;
        phone.number = u"  "_s;
        QVERIFY(!phone.toWriteJson().contains("number"_L1));
        QVERIFY(!phone.toWriteJson().contains("country_id"_L1));
        ContactAddress address;
        QVERIFY(!address.toWriteJson().contains("country_id"_L1));
        address.countryId = u"de"_s;
        QCOMPARE(address.toWriteJson().value("country_id"_L1).toString(), u"de"_s);
    }

    void associationOtherParty_data()
    {
        QTest::addColumn<QString>("openRecord");
        QTest::addColumn<QString>("other");
        QTest::newRow("seen from the person") << u"p1"_s << u"org1"_s;
        QTest::newRow("seen from the other end") << u"org1"_s << u"p1"_s;
    }
    void associationOtherParty()
    {
        const ContactAssociation a = ContactAssociation::fromJson(
            parse(R"({"id": "as", "contact_id": "p1", "associated_id": "org1", "related_name": "Manager"})").toObject());
        QFETCH(QString, openRecord);
        QFETCH(QString, other);
        QCOMPARE(a.otherPartyId(openRecord), other);
    }

    void overviewDefaults()
    {
        const ContactOverview o = ContactOverview::fromJson(parse(R"({"display_name": "Ann Lee",
            "recent_tickets": [{"id": "t", "Description": "Old spelling", "priority": "High"}]})").toObject());
        QCOMPARE(o.totalTickets, 0);
        QCOMPARE(o.lastActivity, u"-"_s);
        QCOMPARE(o.recentTickets.first().description, u"Old spelling"_s);
        QCOMPARE(o.recentTickets.first().status, u"Open"_s);
    }

    void countryLabels()
    {
        const QList<CountryEntry> list = countries();
        QCOMPARE(list.at(0).regionLabel, u"State"_s);
        QCOMPARE(list.at(0).postalLabel, u"Postal code"_s);
        QCOMPARE(list.at(1).regionLabel, u"Région"_s);
        QCOMPARE(list.at(1).postalLabel, u"Code postal"_s);
        QCOMPARE(list.at(2).regionLabel, u"Region / State"_s);
    }

    void nextCode_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("object") << QByteArray(R"({"success": true, "data": {"code": "CONT-00007"}})") << u"CONT-00007"_s;
        QTest::newRow("the code itself") << QByteArray(R"({"success": true, "data": "CONT-00008"})") << u"CONT-00008"_s;
        QTest::newRow("a number") << QByteArray(R"({"success": true, "data": 42})") << u"42"_s;
    }
    void nextCode()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QCOMPARE(ContactApi::nextCodeOf(ApiResponse::fromParts(200, body)), code);
    }

    void phoneCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("message");
        QTest::newRow("formatted_number")
            << 200 << QByteArray(R"({"success": true, "data": {"formatted_number": "+49 30 123", "phone": "x"}})")
            << true << u"+49 30 123"_s << QString();
        QTest::newRow("phone") << 200 << QByteArray(R"({"success": true, "data": {"phone": "+33 1"}})")
                               << true << u"+33 1"_s << QString();
        QTest::newRow("formatted") << 200 << QByteArray(R"({"success": true, "data": {"formatted": "+1 2"}})")
                                   << true << u"+1 2"_s << QString();
        QTest::newRow("refused") << 422 << QByteArray(R"({"success": true, "data": {"formatted_number": "+1"}})")
                                 << false << QString() << QString();
        QTest::newRow("invalid") << 200 << QByteArray(R"({"success": false, "message": "Too short", "data": {"formatted_number": "+1"}})")
                                 << false << QString() << u"Too short"_s;
        QTest::newRow("not JSON") << 502 << QByteArray("Bad Gateway") << false << QString() << u"Bad Gateway"_s;
    }
    void phoneCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const PhoneCheck check = PhoneCheck::fromAnswer(status, body);
        QFETCH(bool, success);
        QCOMPARE(check.success, success);
        QFETCH(QString, formatted);
        QCOMPARE(check.formattedNumber, formatted);
        QFETCH(QString, message);
        QCOMPARE(check.message, message);
    }

    void phoneCountry_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty takes the code") << QString() << u"de"_s << u"+49"_s;
        QTest::newRow("a bare code is swapped") << u"+33"_s << u"de"_s << u"+49"_s;
        QTest::newRow("already that code") << u"+49 30 1234"_s << u"de"_s << u"+49 30 1234"_s;
        QTest::newRow("typed digits stay") << u"+33 1 23 45"_s << u"de"_s << u"+33 1 23 45"_s;
        QTest::newRow("unknown country changes nothing") << QString() << u"zz"_s << QString();
    }
    void phoneCountry()
    {
        ContactPhone row;
        QFETCH(QString, number);
        row.number = number;
        QFETCH(QString, country);
        ContactRowRules::choosePhoneCountry(row, country, countries());
        QFETCH(QString, expected);
        QCOMPARE(row.number, expected);
    }

    void phoneCheckIsWrittenOnlyIntoItsRow()
    {
        ContactPhone row;
        row.countryId = u"de"_s;
        row.number = u"030123"_s;
        QVERIFY(ContactRowRules::needsPhoneCheck(row));
        PhoneCheck ok;
        ok.success = true;
        ok.formattedNumber = u"+49 30 123"_s;
        // Asked about another number (the row changed since, or another row asked).
        QVERIFY(!ContactRowRules::applyPhoneCheck(row, u"de"_s, u"0301"_s, ok));
        QCOMPARE(row.number, u"030123"_s);
        PhoneCheck refused = ok;
        refused.success = false;
        QVERIFY(!ContactRowRules::applyPhoneCheck(row, u"de"_s, u"030123"_s, refused));
        QVERIFY(ContactRowRules::applyPhoneCheck(row, u"de"_s, u"030123"_s, ok));
        QCOMPARE(row.number, u"+49 30 123"_s);
        row.countryId.clear();
        QVERIFY(!ContactRowRules::needsPhoneCheck(row));
    }

    void addressCountrySetsPlaceholdersAndClears()
    {
        ContactAddress row;
        row.region = u"Bavaria"_s;
        row.postalCode = u"80331"_s;
        row.city = u"Munich"_s;
        const auto placeholders = ContactRowRules::chooseAddressCountry(row, u"fr"_s, countries());
        QCOMPARE(placeholders.region, u"Région"_s);
        QCOMPARE(placeholders.postalCode, u"Code postal"_s);
        QVERIFY(row.region.isEmpty() && row.postalCode.isEmpty());
        QCOMPARE(row.city, u"Munich"_s);
        QCOMPARE(row.countryId, u"fr"_s);
        // Unknown country: the first country's labels; none at all: the defaults.
        QCOMPARE(ContactRowRules::placeholdersFor(countries(), u"zz"_s).region, u"State"_s);
        QCOMPARE(ContactRowRules::placeholdersFor({}, u"zz"_s).region, u"Region / State"_s);
    }

    void exactlyOnePrimary()
    {
        QList<ContactEmail> rows;
        for (int i = 0; i < 3; ++i) {
            ContactEmail e;
            e.email = QString::number(i);
            e.isPrimary = true; // what the caller says does not matter
            ContactRowRules::addRow(rows, e);
        }
        auto primaries = [&] {
            QStringList out;
            for (const ContactEmail &e : rows)
                if (e.isPrimary) out << e.email;
            return out;
        };
        QCOMPARE(primaries(), QStringList { u"0"_s });
        ContactRowRules::makePrimary(rows, 2);
        QCOMPARE(primaries(), QStringList { u"2"_s });
        ContactRowRules::removeRow(rows, 0); // not primary: nothing moves
        QCOMPARE(primaries(), QStringList { u"2"_s });
        ContactRowRules::removeRow(rows, 1); // the primary: the first remaining takes over
        QCOMPARE(primaries(), QStringList { u"1"_s });
        ContactRowRules::removeRow(rows, 0);
        QVERIFY(rows.isEmpty());
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << u"ann lee"_s << u"AL"_s;
        QTest::newRow("three words") << u"Mary Ann  Smith"_s << u"MA"_s;
        QTest::newRow("one word") << u"Acme"_s << u"A"_s;
        QTest::newRow("none") << u"  "_s << u"?"_s;
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(contactInitials(name), initials);
    }
};

QTEST_GUILESS_MAIN(ContactRecordsTest)
#include "tst_contacts_records.moc"
