// SPDX-License-Identifier: GPL-3.0-or-later
// The contact details editor's rules (rows, primary flags, countries, labels,
// the phone check) and the request lists it writes.
#include "customers/contacts/details/ContactDetails.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <coroutine>

using namespace Qt::Literals::StringLiterals;
using Kind = ContactDetails::Kind;

namespace {

DetailCountry country(const QString &id, const QString &name, const QString &code,
    const QString &region = {}, const QString &postal = {})
{
    DetailCountry c;
    c.id = id;
    c.name = name;
    c.phoneCode = code;
    c.regionLabel = region;
    c.postalLabel = postal;
    return c;
}

QList<DetailCountry> countries()
{
    return { country(u"in"_s, u"India"_s, u"+91"_s, u"State"_s, u"PIN code"_s),
        country(u"us"_s, u"United States"_s, u"+1"_s, u"State"_s, u"ZIP code"_s),
        country(u"uk"_s, u"United Kingdom"_s, u"+44"_s) };
}

QStringList primaries(const ContactDetails &d, Kind kind)
{
    QStringList out;
    for (const ContactDetailRow &r : d.rows(kind).rows())
        out.append(r.isPrimary ? u"P"_s : u"-"_s);
    return out;
}

/// Phone checks that answer when the test says so, oldest first.
class Gate {
public:
    QStringList asked;

    class Wait {
    public:
        explicit Wait(Gate *gate)
            : m_gate(gate)
        { }
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            m_gate->m_waiting.append(this);
        }
        QString await_resume() const { return m_value; }

    private:
        friend class Gate;
        Gate *m_gate;
        std::coroutine_handle<> m_handle;
        QString m_value;
    };

    ContactDetails::PhoneCheck check()
    {
        return [this](QString countryId, QString number) { return wait(this, countryId, number); };
    }
    void answer(const QString &formatted)
    {
        QVERIFY(!m_waiting.isEmpty());
        Wait *w = m_waiting.takeFirst();
        w->m_value = formatted;
        w->m_handle.resume();
    }

private:
    static QCoro::Task<QString> wait(Gate *gate, QString countryId, QString number)
    {
        gate->asked.append(countryId + u' ' + number);
        Wait waiting(gate);
        co_return co_await waiting;
    }
    QList<Wait *> m_waiting;
};

} // namespace

class TestContactForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newFormStartsWithOnePrimaryRowEach()
    {
        ContactDetails d;
        d.startNew();
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"P"_s }));
        QCOMPARE(primaries(d, Kind::Email), QStringList({ u"P"_s }));
        QCOMPARE(d.addresses()->rowCount(), 1);
        QCOMPARE(d.phones()->at(0).attributeId, u"d019d7f3-c5ae-4d85-8ed1-223a6087ffea"_s);
        QCOMPARE(d.emails()->at(0).attributeId, u"37e32dbd-0769-44c6-8a70-818f94c0daa9"_s);
        QCOMPARE(d.addresses()->at(0).attributeId, u"fc66be9d-9756-410a-b012-4b7e7c9d5c44"_s);
        QCOMPARE(d.addresses()->at(0).regionPlaceholder, u"Region / State"_s);
        QCOMPARE(d.addresses()->at(0).postalPlaceholder, u"Postal code"_s);
    }

    void primaryStaysSingle()
    {
        ContactDetails d;
        d.startNew();
        d.add(Kind::Phone);
        d.add(Kind::Phone);
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"P"_s, u"-"_s, u"-"_s }));
        d.setPrimary(Kind::Phone, 2);
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"-"_s, u"-"_s, u"P"_s }));
        // Removing the primary row makes the first remaining one primary.
        d.remove(Kind::Phone, 2);
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"P"_s, u"-"_s }));
        // Removing another row leaves the primary where it is.
        d.add(Kind::Email);
        d.setPrimary(Kind::Email, 1);
        d.add(Kind::Email);
        d.remove(Kind::Email, 0);
        QCOMPARE(primaries(d, Kind::Email), QStringList({ u"P"_s, u"-"_s }));
        // "📍 Address" puts the new row first.
        d.setText(Kind::Address, 0, u"city"_s, u"Pune"_s);
        d.add(Kind::Address, true);
        QCOMPARE(d.addresses()->at(0).city, QString());
        QCOMPARE(d.addresses()->at(1).city, u"Pune"_s);
    }

    void phoneCountryPrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("number");
        QTest::newRow("empty takes the prefix") << QString() << u"in"_s << u"+91"_s;
        QTest::newRow("bare prefix of another country") << u"+1"_s << u"in"_s << u"+91"_s;
        QTest::newRow("a lone plus") << u"+"_s << u"uk"_s << u"+44"_s;
        QTest::newRow("already the new prefix") << u"+91 98765 43210"_s << u"in"_s << u"+91 98765 43210"_s;
        QTest::newRow("digits typed stay") << u"+1 415 555 0100"_s << u"in"_s << u"+1 415 555 0100"_s;
        QTest::newRow("digits without a prefix stay") << u"98765 43210"_s << u"in"_s << u"98765 43210"_s;
        QTest::newRow("unknown country changes nothing") << QString() << u"zz"_s << QString();
    }
    void phoneCountryPrefix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, country);
        QFETCH(QString, number);
        ContactDetails d;
        d.setCountries(countries());
        d.startNew();
        d.setText(Kind::Phone, 0, u"number"_s, typed);
        d.chooseCountry(Kind::Phone, 0, country);
        QCOMPARE(d.phones()->at(0).number, number);
        QCOMPARE(d.phones()->at(0).countryId, country);
    }

    void addressCountrySetsPlaceholdersAndClears()
    {
        ContactDetails d;
        d.startNew();
        d.setCountries(countries());
        // Without a country of its own, a row takes the first country's placeholders.
        QCOMPARE(d.addresses()->at(0).regionPlaceholder, u"State"_s);
        QCOMPARE(d.addresses()->at(0).postalPlaceholder, u"PIN code"_s);
        d.setText(Kind::Address, 0, u"region"_s, u"Maharashtra"_s);
        d.setText(Kind::Address, 0, u"postalCode"_s, u"411001"_s);
        d.setText(Kind::Address, 0, u"city"_s, u"Pune"_s);
        d.chooseCountry(Kind::Address, 0, u"us"_s);
        const ContactDetailRow &row = d.addresses()->at(0);
        QCOMPARE(row.postalPlaceholder, u"ZIP code"_s);
        QCOMPARE(row.region, QString());
        QCOMPARE(row.postalCode, QString());
        QCOMPARE(row.city, u"Pune"_s);
        // A country without labels of its own gets the general ones.
        d.chooseCountry(Kind::Address, 0, u"uk"_s);
        QCOMPARE(d.addresses()->at(0).regionPlaceholder, u"Region / State"_s);
        QCOMPARE(d.addresses()->at(0).postalPlaceholder, u"Postal code"_s);
    }

    void labelChoicesAfterTheRecordKeepItsLabels()
    {
        ContactDetails d;
        ContactDetailRow loaded;
        loaded.attributeId = u"home"_s;
        loaded.label = u"Home"_s;
        ContactDetailRow bare;
        d.setRows(Kind::Phone, { loaded, bare });
        d.setLabelChoices(Kind::Phone, { { u"work"_s, u"Work"_s }, { u"home"_s, u"Home"_s } }, u"work"_s, true);
        QCOMPARE(d.phones()->at(0).attributeId, u"home"_s);
        QCOMPARE(d.phones()->at(0).label, u"Home"_s);
        QCOMPARE(d.phones()->data(d.phones()->index(0), ContactDetailRows::LabelTextRole).toString(), u"Home"_s);
        // Only the row without a label takes the default.
        QCOMPARE(d.phones()->at(1).attributeId, u"work"_s);
        QCOMPARE(d.phones()->at(1).label, u"work"_s);
        // A create form's rows all take the default.
        ContactDetails fresh;
        fresh.startNew();
        fresh.setLabelChoices(Kind::Email, { { u"e1"_s, u"Personal"_s } }, u"e1"_s, false);
        QCOMPARE(fresh.emails()->at(0).attributeId, u"e1"_s);
        fresh.add(Kind::Email);
        QCOMPARE(fresh.emails()->at(1).label, u"e1"_s);
    }

    void entriesForTheRequest()
    {
        ContactDetails d;
        d.startNew();
        d.setLabelChoices(Kind::Phone, { { u"work"_s, u"Work"_s } }, u"work"_s, false);
        d.add(Kind::Phone);
        d.setText(Kind::Phone, 1, u"number"_s, u"+91 98765 43210"_s);
        d.setCountries(countries());
        d.chooseCountry(Kind::Phone, 1, u"in"_s);
        // Blank rows are left out of a create, kept in an update.
        QCOMPARE(d.phoneEntries(true).size(), 1);
        QCOMPARE(d.phoneEntries(false).size(), 2);
        QCOMPARE(d.emailEntries(true).size(), 0);
        QCOMPARE(d.emailEntries(false).size(), 1);
        const QJsonObject phone = d.phoneEntries(true).first().toObject();
        QCOMPARE(phone.value(u"attribute_id"_s).toString(), u"work"_s);
        QCOMPARE(phone.value(u"attribute_value_id"_s).toString(), u"work"_s);
        QCOMPARE(phone.value(u"country_id"_s).toString(), u"in"_s);
        QCOMPARE(phone.value(u"is_primary"_s).toBool(), false);
        QCOMPARE(phone.value(u"number"_s).toString(), u"+91 98765 43210"_s);
        // Every address row is sent, country_id only when set; texts as empty strings.
        const QJsonArray addresses = d.addressEntries();
        QCOMPARE(addresses.size(), 1);
        const QJsonObject address = addresses.first().toObject();
        QVERIFY(!address.contains(u"country_id"_s));
        for (const QString &key : { u"city"_s, u"latitude"_s, u"line1"_s, u"line2"_s, u"longitude"_s,
                 u"postal_code"_s, u"region"_s })
            QCOMPARE(address.value(key), QJsonValue(QString()));
        // A label that is no choice goes as a free text; none, neither field.
        QVERIFY(!address.contains(u"attribute_value_id"_s) && !address.contains(u"attribute_label"_s));
        ContactDetailRow free;
        free.label = u"Summer house"_s;
        d.setRows(Kind::Address, { free });
        QCOMPARE(d.addressEntries().first().toObject().value(u"attribute_label"_s).toString(), u"Summer house"_s);
    }

    void phoneCheckAnswersOnlyItsRow()
    {
        Gate gate;
        ContactDetails d;
        d.setPhoneCheck(gate.check());
        d.setCountries(countries());
        d.startNew();
        d.chooseCountry(Kind::Phone, 0, u"in"_s);
        d.setText(Kind::Phone, 0, u"number"_s, u"+919876543210"_s);
        // Nothing to check without a country.
        d.add(Kind::Phone);
        d.setText(Kind::Phone, 1, u"number"_s, u"5550100"_s);
        d.checkPhone(1);
        QVERIFY(gate.asked.isEmpty());

        d.checkPhone(0);
        QCOMPARE(gate.asked, QStringList({ u"in +919876543210"_s }));
        // A row added above it meanwhile: the answer still finds its row.
        d.add(Kind::Phone);
        d.setPrimary(Kind::Phone, 2);
        d.remove(Kind::Phone, 1);
        QCOMPARE(d.phones()->at(0).number, u"+919876543210"_s);
        gate.answer(u"+91 98765 43210"_s);
        QCOMPARE(d.phones()->at(0).number, u"+91 98765 43210"_s);
        QCOMPARE(d.phones()->at(1).number, QString());

        // An answer for a number typed over meanwhile is dropped.
        d.checkPhone(0);
        d.setText(Kind::Phone, 0, u"number"_s, u"+91 11 2345 6789"_s);
        gate.answer(u"+91 98765 43210"_s);
        QCOMPARE(d.phones()->at(0).number, u"+91 11 2345 6789"_s);
        // An answer for a row removed meanwhile changes no other row.
        d.chooseCountry(Kind::Phone, 1, u"us"_s);
        d.setText(Kind::Phone, 1, u"number"_s, u"+1 415 555 0100"_s);
        d.checkPhone(1);
        d.remove(Kind::Phone, 1);
        gate.answer(u"+1 (415) 555-0100"_s);
        QCOMPARE(d.phones()->rowCount(), 1);
        QCOMPARE(d.phones()->at(0).number, u"+91 11 2345 6789"_s);
        // No formatted number: the number stays as typed.
        d.checkPhone(0);
        gate.answer(QString());
        QCOMPARE(d.phones()->at(0).number, u"+91 11 2345 6789"_s);
    }

    void mapPicksIntoItsRow()
    {
        ContactDetails d;
        d.startNew();
        d.add(Kind::Address);
        d.setMapTarget(1);
        // A row put first while the map is open does not take the place.
        d.add(Kind::Address, true);
        d.setPickedCoordinates(u"20.593700"_s, u"78.962900"_s);
        QCOMPARE(d.addresses()->at(2).latitude, u"20.593700"_s);
        QCOMPARE(d.addresses()->at(2).longitude, u"78.962900"_s);
        QCOMPARE(d.addresses()->at(0).latitude, QString());
        // Its row removed: the pick goes nowhere.
        d.remove(Kind::Address, 2);
        d.setPickedCoordinates(u"1.000000"_s, u"2.000000"_s);
        QCOMPARE(d.addresses()->at(0).latitude, QString());
        QCOMPARE(d.addresses()->at(1).latitude, QString());
    }
};

QTEST_GUILESS_MAIN(TestContactForm)
#include "tst_customers_contactform.moc"
