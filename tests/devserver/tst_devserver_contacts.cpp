// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts, customer organisations and suppliers of ombrel-devserver, with their entries,
// associations, logos and the reference lists, through its real binary.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// Starts one server on a temporary directory and drives its contact routes over HTTP with two
// tokens: demo belongs to both acme and globex, while sam is refused in acme. Requests go through
// org(), which needs the organisation ids that initTestCase looks up, and replies are unpacked by
// data() and items(). The slots share one database in declaration order. The create and logo slots
// remove what they add, while the renamed association and the imported customers stay for whatever
// runs after them.
class TestDevServerContacts : public QObject {
    Q_OBJECT

private:
    // Must stay ahead of m_server: destruction runs backwards, so the process object is gone
    // before its directory is deleted.
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    TestHttp m_http;
    QString m_base;
    QString m_demo;
    QString m_sam;
    // Kept as text because the ids are only pasted into addresses. Both are empty until
    // initTestCase has run, so org() is of no use before that.
    QString m_acmeId;
    QString m_globexId;

    // Puts the organisation into the address twice, as nick name in the path and as id in the
    // query. With acme, /contacts and types=0 the result ends in
    // /o/acme/api/contacts?organization_id=ID&types=0. A nick other than acme gets the id of
    // globex. The path must not bring its own question mark, and values in the query must already
    // be percent-encoded.
    QUrl org(const QString &nick, const QString &path, const QString &query = {}) const
    {
        const QString id = nick == u"acme"_s ? m_acmeId : m_globexId;
        return QUrl(m_base + u"/o/"_s + nick + u"/api"_s + path + u"?organization_id="_s + id
            + (query.isEmpty() ? QString() : u'&' + query));
    }
    HttpResult del(const QUrl &u, const QString &token)
    {
        return m_http.send("DELETE", u, {}, { { "Authorization", "Bearer " + token.toLatin1() } });
    }
    // Fits replies whose data is an object. For a list toObject() gives an empty object, so tests
    // of such routes read the array from json() themselves.
    QJsonObject data(const HttpResult &r) const { return r.json().value(u"data"_s).toObject(); }
    // For paged replies, where the records sit in data.items. A refused request gives an empty
    // array, so tests that expect no hits depend on the route having answered.
    QJsonArray items(const HttpResult &r) const
    {
        return data(r).value(u"items"_s).toArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_server.start(m_dir.path()), qPrintable(m_server.errorOutput()));
        m_base = m_server.baseUrl();
        m_demo = m_http.signIn(m_base, u"demo@ombrel.test"_s).access;
        m_sam = m_http.signIn(m_base, u"sam@ombrel.test"_s).access;
        QVERIFY(!m_demo.isEmpty() && !m_sam.isEmpty());
        const QJsonArray orgs
            = m_http
                  .get(QUrl(m_base + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                      m_demo)
                  .json()[u"data"_s]
                  .toArray();
        // The ids are looked up by nick name instead of being written into the test. An id that is
        // not a string would turn into an empty one here and stop the run at the check below.
        for (const QJsonValue &o : orgs) {
            if (o[u"nick_name"_s] == u"acme"_s) m_acmeId = o[u"id"_s].toString();
            if (o[u"nick_name"_s] == u"globex"_s) m_globexId = o[u"id"_s].toString();
        }
        QVERIFY(!m_acmeId.isEmpty() && !m_globexId.isEmpty());
    }

    // Walks through all pages of persons and checks each record, then the separation by type and
    // the refusals. The seed data must hold at least 60 persons for this to pass.
    void listPagesByTypeWithFullRecords()
    {
        const HttpResult people = m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=0&page=1&limit=10"_s), m_demo);
        QCOMPARE(people.status, 200);
        const QJsonObject pagination = data(people).value(u"pagination"_s).toObject();
        // On failure the first 300 bytes of the reply are printed, which shows whether the server
        // sent an error or just fewer records.
        QVERIFY2(pagination.value(u"total"_s).toInt() >= 60, people.body.left(300));
        // Rounds up: 60 records give 69 / 10 = 6 pages, 61 give 70 / 10 = 7.
        QCOMPARE(pagination.value(u"totalPages"_s).toInt(), (pagination.value(u"total"_s).toInt() + 9) / 10);
        QCOMPARE(items(people).size(), 10);
        int withCoordinates = 0;
        // Pages count from 1, so the last one is totalPages itself.
        for (int page = 1; page <= pagination.value(u"totalPages"_s).toInt(); ++page) {
            for (const QJsonValue &v : items(m_http.get(
                     org(u"acme"_s, u"/contacts"_s, u"types=0&limit=10&page=%1"_s.arg(page)), m_demo))) {
                const QJsonObject c = v.toObject();
                QCOMPARE(c.value(u"type"_s).toInt(), 0);
                QVERIFY(c.value(u"code"_s).toString().startsWith(u"CONT-"_s));
                QVERIFY(!c.value(u"phone_numbers"_s).toArray().isEmpty());
                QVERIFY(!c.value(u"emails"_s).toArray().isEmpty());
                // Coordinates are optional and travel as text, where an empty string means none.
                // They are therefore counted over all pages instead of being demanded of each
                // address.
                for (const QJsonValue &a : c.value(u"addresses"_s).toArray())
                    if (!a.toObject().value(u"latitude"_s).toString().isEmpty()) ++withCoordinates;
            }
        }
        QVERIFY(withCoordinates > 3);
        // Customers and suppliers are apart; a stranger's or unknown type is refused.
        const QJsonArray customers = items(m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=1"_s), m_demo));
        QVERIFY(!customers.isEmpty());
        QVERIFY(customers.first().toObject().value(u"code"_s).toString().startsWith(u"CUST-"_s));
        QCOMPARE(m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=5"_s), m_demo).status, 422);
        // Sam has a valid session but no place in acme, hence 403. The next request has no session
        // at all, hence 401.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=0"_s), m_sam).status, 403);
        QCOMPARE(m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=0"_s)).status, 401);
    }

    // The same phone number is sent to both routes: search must find its one owner, filter must
    // find nobody. A name sent to filter then shows that the empty result was not due to the route
    // itself.
    void searchLooksIntoEntriesFilterOnlyAtNames()
    {
        const QJsonObject first = items(m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=0&limit=1"_s), m_demo))
                                      .first()
                                      .toObject();
        const QString number = first.value(u"phone_numbers"_s).toArray().first()[u"number"_s].toString();
        // In a query a bare plus sign can be read as a space, so the number has to be escaped
        // before org() appends it.
        const QString q = QString::fromLatin1(QUrl::toPercentEncoding(number));
        const QJsonArray found = items(m_http.get(org(u"acme"_s, u"/contacts/search"_s, u"types=0&q="_s + q), m_demo));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()[u"id"_s].toString(), first.value(u"id"_s).toString());
        QVERIFY(items(m_http.get(org(u"acme"_s, u"/contacts/filter"_s, u"types=0&q="_s + q), m_demo)).isEmpty());
        const QString name = QString::fromLatin1(QUrl::toPercentEncoding(first.value(u"display_name"_s).toString()));
        QVERIFY(!items(m_http.get(org(u"acme"_s, u"/contacts/filter"_s, u"types=0&q="_s + name), m_demo)).isEmpty());
        // Decodes to a percent sign and an underscore, both wildcards in SQL LIKE. Taken as such
        // they would match any name that is not empty; taken literally they match nobody.
        QVERIFY(items(m_http.get(org(u"acme"_s, u"/contacts/search"_s, u"types=0&q=%25_"_s), m_demo)).isEmpty());
    }

    void createReadUpdateDelete()
    {
        // Asks for the next free code in advance. The record made further down must get this very
        // code, so neither asking for it nor the refused request in between may use it up.
        const QString code = data(m_http.get(org(u"acme"_s, u"/contacts/code"_s, u"type=0"_s), m_demo))
                                 .value(u"code"_s)
                                 .toString();
        QVERIFY(code.startsWith(u"CONT-"_s));
        // A bad e-mail and an unknown country come back per field; nothing is stored.
        const HttpResult refused = m_http.postJson(org(u"acme"_s, u"/contacts"_s),
            { { u"type"_s, 0 }, { u"first_name"_s, u"Zed"_s },
                { u"emails"_s, QJsonArray { QJsonObject { { u"email"_s, u"not-an-address"_s } } } },
                { u"addresses"_s, QJsonArray { QJsonObject { { u"city"_s, u"X"_s }, { u"country_id"_s, u"999"_s } } } } },
            m_demo);
        QCOMPARE(refused.status, 422);
        // The keys give list, position from 0 and field, so a form can mark the exact entry. Both
        // faults are reported in one reply.
        const QJsonObject fields = refused.json()[u"errors"_s][u"fields"_s].toObject();
        QVERIFY(fields.contains(u"emails.0.email"_s));
        QVERIFY(fields.contains(u"addresses.0.country_id"_s));

        // Leaves gaps for the server to fill: the display name is empty, the e-mail has no primary
        // flag, and the primary phone number is the second one, so that simply taking the first
        // would be noticed.
        const QJsonObject body { { u"type"_s, 0 }, { u"title"_s, u"Dr."_s }, { u"first_name"_s, u"Zoe"_s },
            { u"last_name"_s, u"Quist"_s }, { u"display_name"_s, QString() },
            { u"phone_numbers"_s,
                QJsonArray { QJsonObject { { u"country_id"_s, u"1"_s }, { u"number"_s, u"+49 301 234 5678"_s },
                                 { u"is_primary"_s, false }, { u"attribute_label"_s, u"Night line"_s } },
                    QJsonObject { { u"country_id"_s, u"1"_s }, { u"number"_s, u"+49 301 234 9999"_s },
                        { u"is_primary"_s, true } } } },
            { u"emails"_s, QJsonArray { QJsonObject { { u"email"_s, u"zoe@quist.example"_s } } } },
            { u"addresses"_s,
                QJsonArray { QJsonObject { { u"line1"_s, u"Main 1"_s }, { u"latitude"_s, u"52.520008"_s },
                    { u"longitude"_s, u"13.404954"_s } } } } };
        const HttpResult made = m_http.postJson(org(u"acme"_s, u"/contacts"_s), body, m_demo);
        QCOMPARE(made.status, 201);
        const QJsonObject c = data(made);
        const QString id = c.value(u"id"_s).toString();
        // Built from first and last name, without the title.
        QCOMPARE(c.value(u"display_name"_s).toString(), u"Zoe Quist"_s);
        QCOMPARE(c.value(u"code"_s).toString(), code);
        QCOMPARE(c.value(u"phone_numbers"_s)[0][u"attribute_label"_s].toString(), u"Night line"_s);
        // Exactly one primary: the one flagged.
        QCOMPARE(c.value(u"phone_numbers"_s)[0][u"is_primary"_s].toBool(), false);
        QCOMPARE(c.value(u"phone_numbers"_s)[1][u"is_primary"_s].toBool(), true);
        // The only e-mail was sent without a flag and becomes the primary one.
        QCOMPARE(c.value(u"emails"_s)[0][u"is_primary"_s].toBool(), true);

        // An update without entry lists keeps them; the status stays unless sent.
        QCOMPARE(m_http.putJson(org(u"acme"_s, u"/contacts/"_s + id), { { u"company_name"_s, u"Quist AG"_s } }, m_demo).status, 200);
        const QJsonObject read = data(m_http.get(org(u"acme"_s, u"/contacts/"_s + id), m_demo));
        QCOMPARE(read.value(u"company_name"_s).toString(), u"Quist AG"_s);
        QCOMPARE(read.value(u"phone_numbers"_s).toArray().size(), 2);
        // Coordinates come back as the text that was sent, with all six decimals.
        QCOMPARE(read.value(u"addresses"_s)[0][u"latitude"_s].toString(), u"52.520008"_s);
        QCOMPARE(read.value(u"entry_status"_s).toInt(), 0);

        const QJsonObject overview = data(m_http.get(org(u"acme"_s, u"/contacts/overview/"_s + id), m_demo));
        // The overview must pick the flagged number, which is the second in the list.
        QCOMPARE(overview.value(u"primary_phone"_s).toString(), u"+49 301 234 9999"_s);
        QCOMPARE(overview[u"stats"_s][u"total_tickets"_s].toInt(), 0);

        // Another organisation does not see it; agents without the delete right are refused.
        QCOMPARE(m_http.get(org(u"globex"_s, u"/contacts/"_s + id), m_demo).status, 404);
        // (In globex the demo user is a plain agent.)
        const QString globexPerson = items(m_http.get(org(u"globex"_s, u"/contacts"_s, u"types=0&limit=1"_s), m_demo))
                                         .first()[u"id"_s]
                                         .toString();
        // Uses a person who does exist in globex, so the refusal is about the missing right and
        // not about an unknown id. The same user may delete in acme, so rights depend on the
        // organisation.
        QCOMPARE(del(org(u"globex"_s, u"/contacts/"_s + globexPerson), m_demo).status, 403);
        QCOMPARE(del(org(u"acme"_s, u"/contacts/"_s + id), m_demo).status, 200);
        QCOMPARE(m_http.get(org(u"acme"_s, u"/contacts/"_s + id), m_demo).status, 404);
    }

    // Takes a seeded link between a person and a company and reads it from either end. The
    // duplicate is posted with the two ids swapped, so a link counts as the same in both
    // directions.
    void associationsAreSeenFromBothEnds()
    {
        const QJsonObject person = items(m_http.get(org(u"acme"_s, u"/contacts/search"_s, u"types=0&limit=1&q=Anna"_s), m_demo))
                                       .first()
                                       .toObject();
        const QString personId = person.value(u"id"_s).toString();
        // If nobody matches Anna, first() on the empty array gives an undefined value and the id
        // is empty. Stopping here keeps the requests below from being sent without an id.
        QVERIFY(!personId.isEmpty());
        const QJsonArray seeded = m_http.get(org(u"acme"_s, u"/associated-contacts/contact/"_s + personId), m_demo)
                                      .json()
                                      .value(u"data"_s)
                                      .toArray();
        QVERIFY(!seeded.isEmpty());
        const QString companyId = seeded.first()[u"associated_id"_s].toString();
        // From the company's side the same link names the person.
        bool found = false;
        // The link keeps its direction when read from the company: contact_id is still the person,
        // and the nested contact carries the person's name.
        for (const QJsonValue &a : m_http.get(org(u"acme"_s, u"/associated-contacts/contact/"_s + companyId), m_demo)
                                       .json()
                                       .value(u"data"_s)
                                       .toArray())
            if (a[u"contact_id"_s].toString() == personId) {
                found = true;
                QCOMPARE(a[u"contact"_s][u"display_name"_s].toString(), person.value(u"display_name"_s).toString());
            }
        // Without this the slot would pass when the loop meets no matching link and compares
        // nothing.
        QVERIFY(found);
        // The same pair twice, or a record with itself, is refused.
        QCOMPARE(m_http.postJson(org(u"acme"_s, u"/associated-contacts"_s),
                     { { u"contact_id"_s, companyId }, { u"associated_id"_s, personId } }, m_demo)
                     .status,
            409);
        // Linking a record to itself is invalid input, hence 422, whereas the repeated pair is a
        // conflict with stored data, hence 409.
        QCOMPARE(m_http.postJson(org(u"acme"_s, u"/associated-contacts"_s),
                     { { u"contact_id"_s, personId }, { u"associated_id"_s, personId } }, m_demo)
                     .status,
            422);
        const QString linkId = seeded.first()[u"id"_s].toString();
        QCOMPARE(m_http.putJson(org(u"acme"_s, u"/associated-contacts/"_s + linkId),
                     { { u"id"_s, linkId }, { u"related_name"_s, u"Owner"_s } }, m_demo)
                     .status,
            200);
        // Reads position 0 again, so the renamed link has to keep its place in the person's list.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/associated-contacts/contact/"_s + personId), m_demo)
                     .json()[u"data"_s][0][u"related_name"_s]
                     .toString(),
            u"Owner"_s);
        // Another organisation's association is not found.
        QCOMPARE(del(org(u"globex"_s, u"/associated-contacts/"_s + linkId), m_demo).status, 404);
    }

    void phoneCheckFormatsAndCountriesAndCurrencies()
    {
        // The query decodes to +49 30123456789. The eleven digits after the prefix are grouped in
        // threes from the left, which leaves two at the end: 301 234 567 89.
        const HttpResult valid = m_http.get(
            org(u"acme"_s, u"/country/validate_phone"_s, u"country_id=1&phone_number=%2B49%2030123456789"_s), m_demo);
        QCOMPARE(valid.status, 200);
        QCOMPARE(data(valid).value(u"formatted_number"_s).toString(), u"+49 301 234 567 89"_s);
        // A national number with its trunk zero is the same number.
        QCOMPARE(data(m_http.get(org(u"acme"_s, u"/country/validate_phone"_s, u"country_id=1&phone_number=030123456789"_s), m_demo))
                     .value(u"formatted_number"_s)
                     .toString(),
            u"+49 301 234 567 89"_s);
        // Two digits are too few for a number, and the route says so with a status instead of an
        // empty result.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/country/validate_phone"_s, u"country_id=1&phone_number=12"_s), m_demo).status, 422);
        const QJsonArray countries = m_http.get(org(u"acme"_s, u"/country/address_phone_filter"_s), m_demo)
                                         .json()
                                         .value(u"data"_s)
                                         .toArray();
        QVERIFY(!countries.isEmpty());
        // Each country brings its own captions for region and postal code, which an address form
        // needs; the first one stands as a sample.
        QVERIFY(!countries.first()[u"region_label"_s].toString().isEmpty());
        QVERIFY(!countries.first()[u"postal_label"_s].toString().isEmpty());
        QVERIFY(!m_http.get(org(u"acme"_s, u"/currency/filter"_s), m_demo).json().value(u"data"_s).toArray().isEmpty());
        // Label choices are numbered 0 e-mail, 1 phone, 2 address, 5 payment terms.
        for (int type : { 0, 1, 2, 5 })
            QVERIFY(!m_http.get(org(u"acme"_s, u"/attribute/type"_s, u"type=%1"_s.arg(type)), m_demo)
                         .json()
                         .value(u"data"_s)
                         .toArray()
                         .isEmpty());
    }

    // Works on a customer from the seed data and ends with the logo removed, so the record is left
    // without one.
    void logoUploadAndRemoval()
    {
        const QString id = items(m_http.get(org(u"acme"_s, u"/contacts"_s, u"types=1&limit=1"_s), m_demo))
                               .first()[u"id"_s]
                               .toString();
        const QByteArray boundary = "xyzBOUNDARY";
        // File name and declared type stay the same for every upload. Only the bytes differ, so a
        // different status can only come from the content.
        auto form = [&](const QByteArray &bytes) {
            return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"logo\"; filename=\"logo.jpg\"\r\n"
                   "Content-Type: image/jpeg\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
        };
        const QList<std::pair<QByteArray, QByteArray>> headers { { "Authorization", "Bearer " + m_demo.toLatin1() },
            { "Content-Type", "multipart/form-data; boundary=" + boundary } };
        // The declared type is image/jpeg, yet the content is text, so the answer is 415.
        QCOMPARE(m_http.send("POST", org(u"acme"_s, u"/contacts/"_s + id + u"/logo"_s), form("<script>"), headers).status, 415);
        // Pictures are told by their first bytes: GIF and WebP are logos too.
        const QByteArray gif = QByteArray("GIF89a") + QByteArray(40, '\0');
        QCOMPARE(m_http.send("POST", org(u"acme"_s, u"/contacts/"_s + id + u"/logo"_s), form(gif), headers).status, 200);
        // Begins with the marker bytes of a JPEG, and the rest is filler. It need not decode,
        // since the server goes by the first bytes.
        const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'x');
        const HttpResult up = m_http.send("POST", org(u"acme"_s, u"/contacts/"_s + id + u"/logo"_s), form(jpeg), headers);
        QCOMPARE(up.status, 200);
        const QString url = data(up).value(u"logo_url"_s).toString();
        const HttpResult picture = m_http.get(QUrl(url));
        QCOMPARE(picture.status, 200);
        // This upload came after the GIF, so the address must serve the newer logo, unchanged.
        QCOMPARE(picture.body, jpeg);
        QCOMPARE(del(org(u"acme"_s, u"/contacts/"_s + id + u"/logo"_s), m_demo).status, 200);
        // Deleting has to remove the picture itself as well as the field in the record, which the
        // next line checks.
        QCOMPARE(m_http.get(QUrl(url)).status, 404);
        QVERIFY(data(m_http.get(org(u"acme"_s, u"/contacts/"_s + id), m_demo)).value(u"logo_url"_s).toString().isEmpty());
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row. The column names must match the QFETCH names there. Each row has its own source, so the
    // first import of one does not use up the other's companies.
    void erpImportAddsItsCompaniesOnce_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("companies");
        QTest::addColumn<QString>("oneOfThem");
        QTest::newRow("ERP") << u"contacts"_s << 3 << u"Blue Harbor Shipping"_s;
        QTest::newRow("Books") << u"ob-contacts"_s << 2 << u"Maple Street Bakery"_s;
    }
    void erpImportAddsItsCompaniesOnce()
    {
        QFETCH(QString, source);
        QFETCH(int, companies);
        QFETCH(QString, oneOfThem);
        const QUrl sync = org(u"acme"_s, u"/erp/sync/"_s + source);
        // Takes the token as a parameter so that the same request can be sent by a stranger and by
        // a member.
        const auto post = [&](const QString &token) {
            return m_http.send("POST", sync, {}, { { "Authorization", "Bearer " + token.toLatin1() } });
        };
        QCOMPARE(post(m_sam).status, 403); // not a member of acme
        // Must still import the full number, which shows that the refused attempt before it
        // brought nothing in.
        const HttpResult first = post(m_demo);
        QCOMPARE(first.status, 200);
        QCOMPARE(data(first).value(u"imported"_s).toInt(), companies);
        // A repeated sync recognises the companies it has already added and reports 0.
        QCOMPARE(data(post(m_demo)).value(u"imported"_s).toInt(), 0);
        // The company names contain spaces. FullyEncoded escapes them, so the text can be appended
        // to an address as org() expects.
        QUrlQuery q;
        q.addQueryItem(u"types"_s, u"1"_s);
        q.addQueryItem(u"q"_s, oneOfThem);
        const QJsonArray found
            = items(m_http.get(org(u"acme"_s, u"/contacts/filter"_s, q.toString(QUrl::FullyEncoded)), m_demo));
        // One hit after two imports confirms in the data what the counter claimed. The imported
        // company is an ordinary customer, with type 1 and a CUST- code.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()[u"type"_s].toInt(), 1);
        QVERIFY(found.first()[u"code"_s].toString().startsWith(u"CUST-"_s));
    }
};

// The slots need only a QCoreApplication with its event loop, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDevServerContacts)
#include "tst_devserver_contacts.moc"
