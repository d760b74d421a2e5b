// SPDX-License-Identifier: GPL-3.0-or-later
// The contact details editor's rules (rows, primary flags, countries, labels,
// the phone check) and the request lists it writes; the create and edit
// forms against a fake organisation service: what they load, what they send,
// and how they fail.
#include "customers/api/ContactApis.h"
#include "customers/contacts/details/ContactDetails.h"
#include "customers/contacts/form/ContactCreateViewModel.h"
#include "customers/contacts/form/ContactEditViewModel.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/input/CustomFieldFormModel.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <coroutine>

using namespace Qt::Literals::StringLiterals;
using Kind = ContactDetails::Kind;
using Answer = FakeService::Answer;

namespace {

// Built through the same JSON reader as a service answer, so the field names are exercised too.
// Leaving out the last two arguments gives a country without labels of its own.
CountryEntry country(const QString &id, const QString &name, const QString &code,
    const QString &region = {}, const QString &postal = {})
{
    return CountryEntry::fromJson({ { u"id"_s, id }, { u"name"_s, name }, { u"phone_number_code"_s, code },
        { u"region_label"_s, region }, { u"postal_label"_s, postal } });
}

// Reads the text through the list model's role, the way a view would, and not from the row
// structure.
QString placeholder(ContactDetails &d, int row, int role)
{
    return d.addresses()->data(d.addresses()->index(row), role).toString();
}

// The order matters: rows without a country borrow the placeholders of the first entry, India. The
// United Kingdom has no labels, for the fallback case.
QList<CountryEntry> countries()
{
    return { country(u"in"_s, u"India"_s, u"+91"_s, u"State"_s, u"PIN code"_s),
        country(u"us"_s, u"United States"_s, u"+1"_s, u"State"_s, u"ZIP code"_s),
        country(u"uk"_s, u"United Kingdom"_s, u"+44"_s) };
}

// One letter per row lets a single comparison check the number of rows and which of them is
// primary; three rows with the last one primary give "-", "-", "P". Any kind other than Phone
// reads the e-mail rows, so it must not be called for addresses.
QStringList primaries(const ContactDetails &d, Kind kind)
{
    QStringList out;
    for (int i = 0; i < d.count(kind); ++i) {
        const bool primary = kind == Kind::Phone ? d.phoneRows().at(i).isPrimary : d.emailRows().at(i).isPrimary;
        out.append(primary ? u"P"_s : u"-"_s);
    }
    return out;
}

/// Phone checks that answer when the test says so, oldest first.
class Gate {
public:
    // One entry per check in the order they were asked, as country id, space, number. It is filled
    // even while the answer is still out.
    QStringList asked;

    // The awaitable a pending check is suspended on. It lives in the frame of the suspended
    // coroutine, and the gate keeps a plain pointer to it until the answer is given.
    class Wait {
    public:
        explicit Wait(Gate *gate)
            : m_gate(gate)
        { }
        // Never ready, so each check really suspends and the test can change the rows before the
        // answer comes.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            // The pointer stays valid while the coroutine is suspended, because the awaitable is a
            // local variable of that coroutine.
            m_gate->m_waiting.append(this);
        }
        // Runs on resumption and hands over what answer() stored just before.
        PhoneCheck await_resume() const { return m_value; }

    private:
        friend class Gate;
        Gate *m_gate;
        std::coroutine_handle<> m_handle;
        PhoneCheck m_value;
    };

    ContactDetails::PhoneChecker check()
    {
        // The returned function refers to this gate, so the gate has to outlive the editor that
        // uses it. The test declares the gate first, which makes it the last to be destroyed.
        return [this](QString countryId, QString number) { return wait(this, countryId, number); };
    }
    /// The service's answer: a formatted number, or (empty) a refusal.
    void answer(const QString &formatted)
    {
        // On failure this leaves only the helper; the calling test goes on, with the failure
        // recorded.
        QVERIFY(!m_waiting.isEmpty());
        // Taken off the list before resuming, because the resumed code may ask for another check
        // or finish and destroy the awaitable.
        Wait *w = m_waiting.takeFirst();
        // An empty text produces a refusal with success and is_valid both false, delivered with
        // status 200. The refusal is thus in the body and not in the status.
        const QJsonObject body { { u"success"_s, !formatted.isEmpty() },
            { u"data"_s, QJsonObject { { u"formatted_number"_s, formatted }, { u"is_valid"_s, !formatted.isEmpty() } } } };
        // The value must be in place before the resume, which reads it at once. After the resume
        // the awaitable may be gone, so nothing may touch it any more.
        w->m_value = PhoneCheck::fromAnswer(200, QJsonDocument(body).toJson());
        w->m_handle.resume();
    }

private:
    // A static function with its arguments by value: they are copied into the coroutine's frame
    // and stay alive while it is suspended, whatever happens to the caller's strings or to the
    // lambda that called it.
    static QCoro::Task<PhoneCheck> wait(Gate *gate, QString countryId, QString number)
    {
        gate->asked.append(countryId + u' ' + number);
        Wait waiting(gate);
        co_return co_await waiting;
    }
    // Pending checks, oldest first. The pointers are not owned; each belongs to a suspended
    // coroutine.
    QList<Wait *> m_waiting;
};

// Sends the bytes unchanged with any status, for bodies the usual helpers would not produce, such
// as "{}" or nothing at all.
Answer raw(int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}

/// The client against a fake organisation service that answers everything
/// the forms load.
struct FormRig : ServiceHarness {
    FormRig()
    {
        // The organisation and the sign-in are set up here, so tests need only choose an address
        // before creating a form.
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn();
        // One path serves all label lists, told apart by the type parameter: 0 for e-mails, 1 for
        // phones, 2 for addresses, and anything else gets the payment terms. A missing type
        // converts to 0 and would get the e-mail labels.
        org.setHandler("GET", u"/api/attribute/type"_s, [](const FakeService::Received &r) {
            const int type = r.query.queryItemValue(u"type"_s).toInt();
            const auto attr = [](const QString &id, const QString &name) {
                return QJsonObject { { u"id"_s, id }, { u"name"_s, name } };
            };
            if (type == 0) return Answer::ok(QJsonArray { attr(u"e-work"_s, u"Work"_s) });
            // Phones have two labels so that a test can tell which one becomes the default.
            if (type == 1) return Answer::ok(QJsonArray { attr(u"p-work"_s, u"Work"_s), attr(u"p-home"_s, u"Home"_s) });
            if (type == 2) return Answer::ok(QJsonArray { attr(u"a-office"_s, u"Office"_s) });
            return Answer::ok(QJsonArray { attr(u"terms-30"_s, u"Net 30"_s) });
        });
        org.setDefault("GET", u"/api/country/address_phone_filter"_s,
            Answer::ok(QJsonArray { QJsonObject { { u"id"_s, u"in"_s }, { u"name"_s, u"India"_s },
                { u"phone_number_code"_s, u"+91"_s }, { u"region_label"_s, u"State"_s },
                { u"postal_label"_s, u"PIN code"_s } } }));
        org.setDefault("GET", u"/api/currency/filter"_s,
            Answer::ok(QJsonArray { QJsonObject { { u"id"_s, u"inr"_s }, { u"code"_s, u"INR"_s } } }));
        // The default value gives a new form something to store without any typing, so a
        // successful create is followed by a custom field request.
        org.setDefault("GET", u"/api/custom-fields/active"_s,
            Answer::ok(QJsonArray { QJsonObject { { u"id"_s, u"f1"_s }, { u"label"_s, u"Plan"_s },
                { u"name"_s, u"plan"_s }, { u"field_type"_s, u"text"_s }, { u"default_value"_s, u"Gold"_s } } }));
        org.setDefault("GET", u"/api/contacts/code"_s, Answer::ok(QJsonObject { { u"code"_s, u"CONT-00042"_s } }));
    }
    // Requests of one method and path, in the form the tests count and inspect them.
    QList<FakeService::Received> sent(const QByteArray &method, const QString &path) const
    {
        return org.received(method, path);
    }
    // Members are built in the order they are declared. The base class has already made the client
    // they use, and the services object must come last because it is given all the others.
    ContactApi contacts { *api };
    CountryApi countries { *api };
    CurrencyApi currencies { *api };
    AttributeTypeApi attributeTypes { *api };
    CustomFieldApi fields { *api };
    CustomFieldValueApi fieldValues { *api };
    ContactFormServices services { *api, router, contacts, countries, currencies, attributeTypes, fields,
        fieldValues };
};

/// A create form that has loaded everything.
std::unique_ptr<ContactCreateViewModel> loadedCreateForm(FormRig &rig, bool embedded = false)
{
    // The form is built on the rig's services, so the rig has to outlive it; the tests declare the
    // rig first.
    auto vm = std::make_unique<ContactCreateViewModel>(rig.services, u"acme"_s, embedded);
    vm->load();
    ContactCreateViewModel *form = vm.get();
    // The custom field row and the code come from separate answers, so both are awaited. If they
    // do not arrive in time the result is null, which is why callers check the pointer before
    // using it.
    if (!QTest::qWaitFor([&] { return form->customFields()->rowCount() == 1 && !form->code().isEmpty(); }))
        return {};
    return vm;
}

} // namespace

// The first tests work on the details editor alone, without a service. Those from the create form
// onwards use a FormRig of their own, so queued answers and recorded requests are not shared.
class TestContactForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newFormStartsWithOnePrimaryRowEach()
    {
        ContactDetails d;
        d.startNew();
        // A list's only row has to be primary, since nothing else could be.
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"P"_s }));
        QCOMPARE(primaries(d, Kind::Email), QStringList({ u"P"_s }));
        QCOMPARE(d.addresses()->rowCount(), 1);
        // Before any label choices are set, each kind of row starts with its own fixed attribute
        // id. Later tests show these being replaced once choices arrive.
        QCOMPARE(d.phoneRows().at(0).attributeId, u"d019d7f3-c5ae-4d85-8ed1-223a6087ffea"_s);
        QCOMPARE(d.emailRows().at(0).attributeId, u"37e32dbd-0769-44c6-8a70-818f94c0daa9"_s);
        QCOMPARE(d.addressRows().at(0).attributeId, u"fc66be9d-9756-410a-b012-4b7e7c9d5c44"_s);
        // No countries are known yet, so the general wording is used.
        QCOMPARE(placeholder(d, 0, ContactDetailRows::RegionPlaceholderRole), u"Region / State"_s);
        QCOMPARE(placeholder(d, 0, ContactDetailRows::PostalPlaceholderRole), u"Postal code"_s);
    }

    void primaryStaysSingle()
    {
        ContactDetails d;
        d.startNew();
        d.add(Kind::Phone);
        d.add(Kind::Phone);
        // Adding rows never moves the flag; it stays with the first one.
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"P"_s, u"-"_s, u"-"_s }));
        // Setting one row clears the flag on the one that had it.
        d.setPrimary(Kind::Phone, 2);
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"-"_s, u"-"_s, u"P"_s }));
        // Removing the primary row makes the first remaining one primary.
        d.remove(Kind::Phone, 2);
        QCOMPARE(primaries(d, Kind::Phone), QStringList({ u"P"_s, u"-"_s }));
        // Removing another row leaves the primary where it is.
        d.add(Kind::Email);
        // The flag goes to the second of two rows, a third is added, and then the first is
        // removed. The flagged row moves up to index 0 and keeps its flag, which a stored index
        // would get wrong.
        d.setPrimary(Kind::Email, 1);
        d.add(Kind::Email);
        d.remove(Kind::Email, 0);
        QCOMPARE(primaries(d, Kind::Email), QStringList({ u"P"_s, u"-"_s }));
        // "📍 Address" puts the new row first.
        d.setText(Kind::Address, 0, u"city"_s, u"Pune"_s);
        // With the second argument the row goes in at index 0, so the address with the city moves
        // to index 1.
        d.add(Kind::Address, true);
        QCOMPARE(d.addressRows().at(0).city, QString());
        QCOMPARE(d.addressRows().at(1).city, u"Pune"_s);
    }

    void phoneCountryPrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("number");
        // The rows separate numbers that are nothing but a prefix, which may be replaced, from
        // numbers with real digits, which must survive a change of country.
        QTest::newRow("empty takes the prefix") << QString() << u"in"_s << u"+91"_s;
        // "+1" is the whole prefix of a known country with nothing after it, so it is swapped for
        // India's.
        QTest::newRow("bare prefix of another country") << u"+1"_s << u"in"_s << u"+91"_s;
        QTest::newRow("a lone plus") << u"+"_s << u"uk"_s << u"+44"_s;
        QTest::newRow("already the new prefix") << u"+91 98765 43210"_s << u"in"_s << u"+91 98765 43210"_s;
        // Real digits follow the prefix, so the text stays even though it no longer fits the
        // chosen country.
        QTest::newRow("digits typed stay") << u"+1 415 555 0100"_s << u"in"_s << u"+1 415 555 0100"_s;
        QTest::newRow("digits without a prefix stay") << u"98765 43210"_s << u"in"_s << u"98765 43210"_s;
        // "zz" is not in the country list, so there is no prefix to write.
        QTest::newRow("unknown country changes nothing") << u"555"_s << u"zz"_s << u"555"_s;
    }
    void phoneCountryPrefix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, country);
        QFETCH(QString, number);
        ContactDetails d;
        // The prefixes come from this list, so it has to be set before a country is chosen.
        d.setCountries(countries());
        d.startNew();
        // The number is typed first, because the rule depends on what is in the field at the
        // moment the country is chosen.
        d.setText(Kind::Phone, 0, u"number"_s, typed);
        d.chooseCountry(Kind::Phone, 0, country);
        QCOMPARE(d.phoneRows().at(0).number, number);
    }

    void addressCountrySetsPlaceholdersAndClears()
    {
        ContactDetails d;
        d.startNew();
        // The countries arrive after the row exists, as they do when a form loads them, and the
        // existing row has to pick up the new placeholders.
        d.setCountries(countries());
        // Without a country of its own, a row takes the first country's placeholders.
        QCOMPARE(placeholder(d, 0, ContactDetailRows::RegionPlaceholderRole), u"State"_s);
        QCOMPARE(placeholder(d, 0, ContactDetailRows::PostalPlaceholderRole), u"PIN code"_s);
        d.setText(Kind::Address, 0, u"region"_s, u"Maharashtra"_s);
        d.setText(Kind::Address, 0, u"postalCode"_s, u"411001"_s);
        d.setText(Kind::Address, 0, u"city"_s, u"Pune"_s);
        // Region and postal code belong to the old country's scheme and are cleared by the change,
        // while the city is kept.
        d.chooseCountry(Kind::Address, 0, u"us"_s);
        const ContactAddress &row = d.addressRows().at(0);
        QCOMPARE(placeholder(d, 0, ContactDetailRows::PostalPlaceholderRole), u"ZIP code"_s);
        QCOMPARE(row.region, QString());
        QCOMPARE(row.postalCode, QString());
        QCOMPARE(row.city, u"Pune"_s);
        // A country without labels of its own gets the general ones.
        d.chooseCountry(Kind::Address, 0, u"uk"_s);
        // The general wording must come back here, and not the labels of the country chosen before
        // or of the first one in the list.
        QCOMPARE(placeholder(d, 0, ContactDetailRows::RegionPlaceholderRole), u"Region / State"_s);
        QCOMPARE(placeholder(d, 0, ContactDetailRows::PostalPlaceholderRole), u"Postal code"_s);
    }

    void labelChoicesAfterTheRecordKeepItsLabels()
    {
        ContactDetails d;
        ContactPhone loaded;
        loaded.attributeId = u"home"_s;
        loaded.label = u"Home"_s;
        ContactPhone bare;
        // One row with a label and one without, set before the choices, as when the record is
        // answered faster than the label list.
        d.setPhones({ loaded, bare });
        // The last argument says that the rows come from a record. Labels already there are then
        // kept, and the default fills the gaps.
        d.setLabelChoices(Kind::Phone, { { { u"work"_s, u"Work"_s }, { u"home"_s, u"Home"_s } }, u"work"_s }, true);
        QCOMPARE(d.phoneRows().at(0).attributeId, u"home"_s);
        QCOMPARE(d.phoneRows().at(0).label, u"Home"_s);
        // The label's display text, read through the model, is the record's own.
        QCOMPARE(d.phones()->data(d.phones()->index(0), ContactDetailRows::LabelTextRole).toString(), u"Home"_s);
        // Only the row without a label takes the default.
        QCOMPARE(d.phoneRows().at(1).attributeId, u"work"_s);
        // A row that takes the default holds the choice's id in its label, "work", and not the
        // text "Work" shown to the user.
        QCOMPARE(d.phoneRows().at(1).label, u"work"_s);
        // A create form's rows all take the default.
        ContactDetails fresh;
        fresh.startNew();
        // With false, even a row that already has an attribute id from startNew() changes to the
        // default.
        fresh.setLabelChoices(Kind::Email, { { { u"e1"_s, u"Personal"_s } }, u"e1"_s }, false);
        QCOMPARE(fresh.emailRows().at(0).attributeId, u"e1"_s);
        // The default is remembered, so rows added afterwards take it as well.
        fresh.add(Kind::Email);
        QCOMPARE(fresh.emailRows().at(1).label, u"e1"_s);
    }

    void entriesForTheRequest()
    {
        ContactDetails d;
        d.startNew();
        // Set before the second row is added: the first row changes to "work" now, and the next
        // one starts with it.
        d.setLabelChoices(Kind::Phone, { { { u"work"_s, u"Work"_s } }, u"work"_s }, false);
        d.add(Kind::Phone);
        // The second row gets the number and the first stays blank but primary, which matters for
        // the flag checked below.
        d.setText(Kind::Phone, 1, u"number"_s, u"+91 98765 43210"_s);
        d.setCountries(countries());
        // The number already starts with India's prefix, so choosing the country leaves it as it
        // is.
        d.chooseCountry(Kind::Phone, 1, u"in"_s);
        // Blank rows are left out of a create, kept in an update.
        QCOMPARE(d.phoneEntries(true).size(), 1);
        // The argument decides whether blank rows are dropped: true leaves one of the two phones,
        // false keeps both.
        QCOMPARE(d.phoneEntries(false).size(), 2);
        QCOMPARE(d.emailEntries(true).size(), 0);
        QCOMPARE(d.emailEntries(false).size(), 1);
        // The only entry left is the second row. The primary one was blank and was dropped, and
        // the flag is not handed on, so is_primary is false here.
        const QJsonObject phone = d.phoneEntries(true).first().toObject();
        // A label that is one of the choices is sent under both keys with the same id.
        QCOMPARE(phone.value(u"attribute_id"_s).toString(), u"work"_s);
        QCOMPARE(phone.value(u"attribute_value_id"_s).toString(), u"work"_s);
        QCOMPARE(phone.value(u"country_id"_s).toString(), u"in"_s);
        QCOMPARE(phone.value(u"is_primary"_s).toBool(), false);
        QCOMPARE(phone.value(u"number"_s).toString(), u"+91 98765 43210"_s);
        // Every address row is sent, country_id only when set; texts as empty strings.
        const QJsonArray addresses = d.addressEntries();
        QCOMPARE(addresses.size(), 1);
        const QJsonObject address = addresses.first().toObject();
        // Checked as a missing key, because an empty country id would be a different request.
        QVERIFY(!address.contains(u"country_id"_s));
        for (const QString &key : { u"city"_s, u"latitude"_s, u"line1"_s, u"line2"_s, u"longitude"_s,
                 u"postal_code"_s, u"region"_s })
            QCOMPARE(address.value(key), QJsonValue(QString()));
        // A label that is no choice goes as a free text; none, neither field.
        QVERIFY(!address.contains(u"attribute_value_id"_s) && !address.contains(u"attribute_label"_s));
        // Replaces the blank address with one whose label matches no choice, so its text has to be
        // sent as it stands.
        ContactAddress free;
        free.label = u"Summer house"_s;
        d.setAddresses({ free });
        QCOMPARE(d.addressEntries().first().toObject().value(u"attribute_label"_s).toString(), u"Summer house"_s);
    }

    void phoneCheckAnswersOnlyItsRow()
    {
        Gate gate;
        ContactDetails d;
        // Checks now go to the gate and stay open until the test answers them.
        d.setPhoneChecker(gate.check());
        d.setCountries(countries());
        d.startNew();
        // Choosing the country first writes "+91" into the empty field, and the next line replaces
        // it with the full number.
        d.chooseCountry(Kind::Phone, 0, u"in"_s);
        d.setText(Kind::Phone, 0, u"number"_s, u"+919876543210"_s);
        // Nothing to check without a country.
        d.add(Kind::Phone);
        d.setText(Kind::Phone, 1, u"number"_s, u"5550100"_s);
        // The second row has a number but no country, so no check may be asked for it.
        d.checkPhone(1);
        QVERIFY(gate.asked.isEmpty());

        d.checkPhone(0);
        // The request is already recorded when checkPhone() returns, since the coroutine runs up
        // to its first suspension at once.
        QCOMPARE(gate.asked, QStringList({ u"in +919876543210"_s }));
        // A row added above it meanwhile: the answer still finds its row.
        d.add(Kind::Phone);
        // While the answer is out, the list changes around the checked row: a third row is added
        // and made primary, then the middle one is removed. The checked row ends at index 0 and
        // the new one at index 1.
        d.setPrimary(Kind::Phone, 2);
        d.remove(Kind::Phone, 1);
        QCOMPARE(d.phoneRows().at(0).number, u"+919876543210"_s);
        gate.answer(u"+91 98765 43210"_s);
        QCOMPARE(d.phoneRows().at(0).number, u"+91 98765 43210"_s);
        // The neighbouring blank row must not receive the formatted number.
        QCOMPARE(d.phoneRows().at(1).number, QString());

        // An answer for a number typed over meanwhile is dropped.
        d.checkPhone(0);
        // The number is changed while its check is open, so the answer no longer belongs to what
        // the field shows and must not overwrite it.
        d.setText(Kind::Phone, 0, u"number"_s, u"+91 11 2345 6789"_s);
        gate.answer(u"+91 98765 43210"_s);
        QCOMPARE(d.phoneRows().at(0).number, u"+91 11 2345 6789"_s);
        // An answer for a row removed meanwhile changes no other row.
        d.chooseCountry(Kind::Phone, 1, u"us"_s);
        d.setText(Kind::Phone, 1, u"number"_s, u"+1 415 555 0100"_s);
        d.checkPhone(1);
        // The row is gone before its answer comes. The answer must neither bring it back nor land
        // in the row that is left.
        d.remove(Kind::Phone, 1);
        gate.answer(u"+1 (415) 555-0100"_s);
        QCOMPARE(d.phones()->rowCount(), 1);
        QCOMPARE(d.phoneRows().at(0).number, u"+91 11 2345 6789"_s);
        // No formatted number: the number stays as typed.
        d.checkPhone(0);
        // An empty text makes the gate send a refusal.
        gate.answer(QString());
        QCOMPARE(d.phoneRows().at(0).number, u"+91 11 2345 6789"_s);
    }

    void mapPicksIntoItsRow()
    {
        ContactDetails d;
        d.startNew();
        d.add(Kind::Address);
        // The map is opened for the second of two addresses. From here on the target has to follow
        // that row and not its index.
        d.setMapTarget(1);
        // A row put first while the map is open does not take the place.
        d.add(Kind::Address, true);
        // A row was put in front, so the target has moved from index 1 to 2 and takes the
        // coordinates there.
        d.setPickedCoordinates(u"20.593700"_s, u"78.962900"_s);
        QCOMPARE(d.addressRows().at(2).latitude, u"20.593700"_s);
        QCOMPARE(d.addressRows().at(2).longitude, u"78.962900"_s);
        QCOMPARE(d.addressRows().at(0).latitude, QString());
        // Its row removed: the pick goes nowhere.
        d.remove(Kind::Address, 2);
        // Two rows remain, and neither may take a place that was picked for the removed one.
        d.setPickedCoordinates(u"1.000000"_s, u"2.000000"_s);
        QCOMPARE(d.addressRows().at(0).latitude, QString());
        QCOMPARE(d.addressRows().at(1).latitude, QString());
    }

    void createLoadsAndSendsThePerson()
    {
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/new"_s);
        auto form = loadedCreateForm(rig);
        QVERIFY(form);
        QCOMPARE(form->code(), u"CONT-00042"_s);
        QCOMPARE(form->title(), u"Mr."_s);
        // The field's default is filled in without typing, so it counts as a value to store.
        QCOMPARE(form->customFields()->value(0), u"Gold"_s);
        // The label choices of the four types were all asked for.
        QStringList types;
        for (const auto &r : rig.sent("GET", u"/api/attribute/type"_s))
            types.append(r.query.queryItemValue(u"type"_s));
        // The order in which the lists are requested does not matter, so the types are sorted
        // before comparing.
        types.sort();
        QCOMPARE(types, QStringList({ u"0"_s, u"1"_s, u"2"_s, u"5"_s }));
        ContactDetails *d = form->details();
        // The first of the two phone labels has become the default of the row that was already
        // there.
        QCOMPARE(d->phoneRows().at(0).attributeId, u"p-work"_s);

        QVERIFY(!form->canSave()); // no company name yet
        form->setFirstName(u"Asha"_s);
        form->setLastName(u"Rao"_s);
        form->setCompanyName(u"Rao Traders"_s);
        QVERIFY(form->canSave());
        d->chooseCountry(Kind::Phone, 0, u"in"_s);
        d->setText(Kind::Phone, 0, u"number"_s, u"+91 98765 43210"_s);
        // The map is given its row before the coordinates, because a pick without a target has
        // nowhere to go.
        d->setMapTarget(0);
        d->setPickedCoordinates(u"18.520430"_s, u"73.856743"_s);

        // The id in this answer is used in the path of the second request, so the custom fields
        // can be stored only after the create has been answered.
        rig.org.enqueue("POST", u"/api/contacts"_s, Answer::ok(QJsonObject { { u"id"_s, u"c-9"_s } }));
        rig.org.enqueue("PUT", u"/api/custom-field-values/contact/c-9"_s, Answer::ok());
        form->save();
        // The form leaves for the list after a successful save, so the path is what the test waits
        // for; the checks below then see both requests.
        QTRY_COMPARE(rig.router.path(), u"/acme/contacts"_s);
        QCOMPARE(form->success(), u"Contact created"_s);
        QVERIFY(!form->saving());

        const QJsonObject body = rig.sent("POST", u"/api/contacts"_s).first().json().toObject();
        // The fallback of -1 tells a 0 that was really sent from a missing key, which would
        // otherwise read the same.
        QCOMPARE(body.value(u"type"_s).toInt(-1), 0);
        // The code shown in the form was loaded and not typed by the user. It is sent as an empty
        // string.
        QCOMPARE(body.value(u"code"_s), QJsonValue(QString()));
        QCOMPARE(body.value(u"title"_s).toString(), u"Mr."_s);
        QCOMPARE(body.value(u"company_name"_s).toString(), u"Rao Traders"_s);
        QCOMPARE(body.value(u"entry_status"_s).toInt(-1), 0);
        QCOMPARE(body.value(u"credit_limit"_s).toInt(-1), 0);
        // The rig's one payment term is taken as the default and sent without being chosen,
        // whereas the currency has been loaded but is left out until someone picks it.
        QCOMPARE(body.value(u"payment_terms_id"_s).toString(), u"terms-30"_s);
        QVERIFY(!body.contains(u"currency_id"_s));
        // The blank e-mail row stays out; the one address row goes, with the picked place.
        QCOMPARE(body.value(u"emails"_s).toArray().size(), 0);
        QCOMPARE(body.value(u"phone_numbers"_s).toArray().size(), 1);
        const QJsonObject address = body.value(u"addresses"_s).toArray().first().toObject();
        QCOMPARE(address.value(u"latitude"_s).toString(), u"18.520430"_s);
        // The address row took the first address label as its default.
        QCOMPARE(address.value(u"attribute_id"_s).toString(), u"a-office"_s);
        const QJsonArray values = rig.sent("PUT", u"/api/custom-field-values/contact/c-9"_s).first().json().toArray();
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.first().toObject().value(u"value"_s).toString(), u"Gold"_s);
    }

    void createFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the service's message") << 422 << QByteArray(R"({"success": false, "message": "Company name is required"})")
                                               << u"Company name is required"_s;
        // Status 200 is not enough: a body with success false counts as a failure and its message
        // is shown.
        QTest::newRow("refused inside a 200") << 200 << QByteArray(R"({"success": false, "message": "Duplicate"})")
                                              << u"Duplicate"_s;
        // Without a message the text is built from the status number.
        QTest::newRow("no message") << 500 << QByteArray("{}") << u"Failed (500)"_s;
    }
    void createFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/new"_s);
        auto form = loadedCreateForm(rig);
        QVERIFY(form);
        // The company name is what the form needs before it can be saved.
        form->setCompanyName(u"Rao Traders"_s);
        rig.org.enqueue("POST", u"/api/contacts"_s, raw(status, body));
        form->save();
        // Waits for the request to finish. The form must be free again after a failure, so the
        // user can correct the entry and retry.
        QTRY_VERIFY(!form->saving());
        QCOMPARE(form->error(), error);
        QCOMPARE(rig.router.path(), u"/acme/contacts/new"_s);
        // No contact was created, so there is nothing to attach custom fields to.
        QCOMPARE(rig.sent("PUT", u"/api/custom-field-values/contact/c-9"_s).size(), 0);
    }

    // The person exists once its create succeeded: saving again after the custom
    // fields failed stores only them, for that person.
    void customFieldFailureRetriesOnlyTheFields()
    {
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/new"_s);
        auto form = loadedCreateForm(rig);
        QVERIFY(form);
        form->setCompanyName(u"Rao Traders"_s);
        rig.org.enqueue("POST", u"/api/contacts"_s, Answer::ok(QJsonObject { { u"id"_s, u"c-9"_s } }));
        // The create succeeds and the second step fails, which leaves a contact without its custom
        // fields.
        rig.org.enqueue("PUT", u"/api/custom-field-values/contact/c-9"_s,
            Answer::json(500, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Disk full"_s } }));
        form->save();
        // Waits for the error and not for the address, since the form stays on its page in this
        // case.
        QTRY_VERIFY(!form->error().isEmpty());
        QCOMPARE(form->error(), u"Contact created, but the custom fields were not saved: Disk full"_s);
        QVERIFY(!form->saving());
        QCOMPARE(rig.router.path(), u"/acme/contacts/new"_s);
        // The id is kept after the failure. It is what tells the next save to skip the create.
        QCOMPARE(form->createdId(), u"c-9"_s);

        // Only the custom field answer is queued for the second attempt, because no further create
        // is expected.
        rig.org.enqueue("PUT", u"/api/custom-field-values/contact/c-9"_s, Answer::ok());
        form->save();
        QTRY_COMPARE(rig.router.path(), u"/acme/contacts"_s);
        // A second create would leave a duplicate contact. One create and two custom field
        // requests over both saves show that only the failed step was repeated.
        QCOMPARE(rig.sent("POST", u"/api/contacts"_s).size(), 1);
        QCOMPARE(rig.sent("PUT", u"/api/custom-field-values/contact/c-9"_s).size(), 2);
        // The old message must not remain after the retry has worked.
        QCOMPARE(form->error(), QString());
    }

    void embeddedFormReportsThePerson()
    {
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/tickets/create"_s);
        auto form = loadedCreateForm(rig, true);
        QVERIFY(form);
        // Both spies are connected before anything can be sent. An embedded form tells its host
        // through these signals instead of changing the address.
        QSignalSpy created(form.get(), &ContactCreateViewModel::created);
        QSignalSpy cancelled(form.get(), &ContactCreateViewModel::cancelled);
        form->setFirstName(u"Asha"_s);
        form->setLastName(u"Rao"_s);
        form->setCompanyName(u"Rao Traders"_s);
        // The answer gives a code and a display name but no plain name, yet the person handed to
        // the host must have all of them.
        rig.org.enqueue("POST", u"/api/contacts"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"c-9"_s }, { u"code"_s, u"CONT-00009"_s },
                { u"display_name"_s, u"Asha Rao"_s } }));
        rig.org.enqueue("PUT", u"/api/custom-field-values/contact/c-9"_s, Answer::ok());
        form->save();
        // The signal comes once, after the custom fields have been stored as well; a second one
        // would make the host add the person twice.
        QTRY_COMPARE(created.size(), 1);
        // What the host page needs to offer the person and choose it.
        const QVariantMap person = created.first().first().toMap();
        QCOMPARE(person.value(u"id"_s).toString(), u"c-9"_s);
        QCOMPARE(person.value(u"code"_s).toString(), u"CONT-00009"_s);
        QCOMPARE(person.value(u"display_name"_s).toString(), u"Asha Rao"_s);
        QCOMPARE(person.value(u"name"_s).toString(), u"Asha Rao"_s);
        // It stays on its host's page.
        QCOMPARE(rig.router.path(), u"/acme/tickets/create"_s);
        // Going back is also left to the host: the form reports a cancel and the address stays the
        // same.
        form->back();
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(rig.router.path(), u"/acme/tickets/create"_s);
    }

    void editFailedLoadCannotSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("message") << 404 << QByteArray(R"({"success": false, "message": "Contact not found"})")
                                 << u"Contact not found"_s;
        // The body is completely empty, so there is no JSON to read a message from.
        QTest::newRow("no message") << 500 << QByteArray() << u"Failed to load contact"_s;
    }
    void editFailedLoadCannotSave()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/c-1"_s);
        rig.org.enqueue("GET", u"/api/contacts/c-1"_s, raw(status, body));
        ContactEditViewModel form(rig.services, u"acme"_s, u"c-1"_s);
        form.load();
        QTRY_COMPARE(form.error(), error);
        QVERIFY(!form.loaded());
        // A company name would be enough in the create form. Here it must not be, because saving a
        // form whose record never loaded would overwrite the contact with blank fields.
        form.setCompanyName(u"Typed anyway"_s);
        QVERIFY(!form.canSave());
        // Called although canSave() is false, to show that save() itself refuses and does not rely
        // on a disabled button.
        form.save();
        // Gives a request sent by mistake time to reach the service, since there is no signal to
        // wait for when nothing is sent.
        QTest::qWait(50);
        QCOMPARE(rig.sent("PUT", u"/api/contacts/c-1"_s).size(), 0);
    }

    void editCarriesTheRecordThrough()
    {
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/c-1"_s);
        // A supplier without a status or amounts, whose rows have labels of their own.
        const QJsonObject record { { u"id"_s, u"c-1"_s }, { u"type"_s, 2 }, { u"code"_s, u"SUP-00003"_s },
            { u"title"_s, u"Dr."_s }, { u"first_name"_s, u"Ravi"_s }, { u"company_name"_s, u"Ravi Supplies"_s },
            { u"display_name"_s, u"Ravi Supplies"_s }, { u"tax_number"_s, u"GST-1"_s },
            { u"currency"_s, QJsonObject { { u"id"_s, u"inr"_s } } },
            { u"emails"_s, QJsonArray { QJsonObject { { u"attribute_id"_s, u"e-custom"_s },
                { u"email"_s, u"ravi@example.test"_s }, { u"is_primary"_s, true },
                { u"attribute_label"_s, u"Billing"_s } } } } };
        // The answer is queued before the form loads, and the rig's defaults supply the label,
        // country and currency lists.
        rig.org.enqueue("GET", u"/api/contacts/c-1"_s, Answer::ok(record));
        ContactEditViewModel form(rig.services, u"acme"_s, u"c-1"_s);
        form.load();
        QTRY_VERIFY(form.loaded());
        // Choices arrive after the record: the record's label stays.
        QTRY_VERIFY(rig.sent("GET", u"/api/currency/filter"_s).size() == 1);
        // The line above shows only that the currency request has arrived. The short pause lets
        // the answers get back to the form before the labels are checked.
        QTest::qWait(20);
        // The service offers just "e-work" for e-mails, so the record's "e-custom" is no choice at
        // all and must still not be replaced by the default.
        QCOMPARE(form.details()->emailRows().at(0).attributeId, u"e-custom"_s);
        QCOMPARE(form.details()->emailRows().at(0).label, u"Billing"_s);
        // Without phone numbers in the record, there are no phone rows.
        QCOMPARE(form.details()->phoneRows().size(), 0);
        QVERIFY(form.canSave());
        // The one field the user changes; the rest of the body must come from the record.
        form.setCode(u"SUP-00004"_s);

        rig.org.enqueue("PUT", u"/api/contacts/c-1"_s, Answer::ok());
        form.save();
        QTRY_COMPARE(rig.router.path(), u"/acme/contacts"_s);
        QCOMPARE(form.success(), u"Customer updated"_s);
        const QJsonObject body = rig.sent("PUT", u"/api/contacts/c-1"_s).first().json().toObject();
        QCOMPARE(body.value(u"type"_s).toInt(), 2);
        QCOMPARE(body.value(u"code"_s).toString(), u"SUP-00004"_s);
        QCOMPARE(body.value(u"title"_s).toString(), u"Dr."_s);
        QCOMPARE(body.value(u"tax_number"_s).toString(), u"GST-1"_s);
        // The record nests the currency as an object with an id, and the update sends that id as a
        // plain field.
        QCOMPARE(body.value(u"currency_id"_s).toString(), u"inr"_s);
        // The record names no payment terms, so the default from the loaded list is sent, as on a
        // create.
        QCOMPARE(body.value(u"payment_terms_id"_s).toString(), u"terms-30"_s);
        // Not in the record, not in the update: no status turned "Inactive", no amount turned "".
        QVERIFY(!body.contains(u"entry_status"_s));
        QVERIFY(!body.contains(u"credit_limit"_s));
        QVERIFY(!body.contains(u"default_discount_percentage"_s));
        // The one e-mail goes back and no phone entry is made up for a record that had none.
        QCOMPARE(body.value(u"emails"_s).toArray().size(), 1);
        QCOMPARE(body.value(u"phone_numbers"_s).toArray().size(), 0);
    }

    void editKeepsWhatTheRecordSays()
    {
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/c-1"_s);
        // The amounts come in two forms, one as a number and one as text. The payment terms
        // "terms-60" are not in the list the rig offers.
        rig.org.enqueue("GET", u"/api/contacts/c-1"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"c-1"_s }, { u"company_name"_s, u"X"_s }, { u"entry_status"_s, 1 },
                { u"credit_limit"_s, 2500.5 }, { u"default_discount_percentage"_s, u"7.5"_s },
                { u"payment_terms_id"_s, u"terms-60"_s } }));
        ContactEditViewModel form(rig.services, u"acme"_s, u"c-1"_s);
        form.load();
        QTRY_VERIFY(form.loaded());
        rig.org.enqueue("PUT", u"/api/contacts/c-1"_s, Answer::ok());
        form.save();
        // Waiting for the request itself is enough here, because only its body is checked.
        QTRY_COMPARE(rig.sent("PUT", u"/api/contacts/c-1"_s).size(), 1);
        const QJsonObject body = rig.sent("PUT", u"/api/contacts/c-1"_s).first().json().toObject();
        QCOMPARE(body.value(u"entry_status"_s).toInt(-1), 1);
        QCOMPARE(body.value(u"credit_limit"_s).toDouble(), 2500.5);
        QCOMPARE(body.value(u"default_discount_percentage"_s).toDouble(), 7.5);
        // A value that is missing from the loaded choices is kept and not replaced by the default
        // "terms-30".
        QCOMPARE(body.value(u"payment_terms_id"_s).toString(), u"terms-60"_s);
        // The record has no type and the update sends 0; the fallback of -1 shows that the key is
        // really there.
        QCOMPARE(body.value(u"type"_s).toInt(-1), 0);
    }

    void editNeedsOrganisationAndRecordIds()
    {
        FormRig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/contacts/c-1"_s);
        rig.org.setDefault("GET", u"/api/contacts/c-1"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"c-1"_s }, { u"company_name"_s, u"X"_s } }));
        ContactEditViewModel form(rig.services, u"acme"_s, u"c-1"_s);
        form.load();
        QTRY_VERIFY(form.loaded());
        // The form was built for "acme", but saving looks at the organisation in the current
        // address, so leaving that address is enough to stop it.
        rig.router.navigate(u"/"_s); // no organisation in the address any more
        form.save();
        // Compared without waiting: the refusal is set before save() returns, and no request is
        // started.
        QCOMPARE(form.error(), u"Organization ID missing"_s);
        QCOMPARE(rig.sent("PUT", u"/api/contacts/c-1"_s).size(), 0);
    }
};

// Each test file has its own main function, so the two run as separate programs. The generated
// file is included below it because the class with Q_OBJECT is declared in this source and not in
// a header.
QTEST_GUILESS_MAIN(TestContactForm)
#include "tst_customers_contactform.moc"
