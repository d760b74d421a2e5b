// SPDX-License-Identifier: GPL-3.0-or-later
// The contact list and the contact page against a fake organisation service:
// what they ask for, paging and deleting, stale answers, the ticket filter
// and the dialogs' failures.
#include "customers/api/ContactApis.h"
#include "customers/contacts/ContactListViewModel.h"
#include "customers/contacts/ContactPageViewModel.h"
#include "customers/picker/ContactPickerModel.h"
#include "shell/layout/ConfirmDialogService.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// Numbers become ids and zero-padded codes, so person(7) has id "c7" and code "CONT-00007". Tests
// can therefore name a row's id, such as "c21", from its number alone.
QJsonObject person(int i)
{
    return { { u"id"_s, u"c%1"_s.arg(i) }, { u"type"_s, 0 }, { u"name"_s, u"Person %1"_s.arg(i) },
        { u"display_name"_s, u"Person %1"_s.arg(i) }, { u"code"_s, u"CONT-%1"_s.arg(i, 5, 10, QLatin1Char('0')) } };
}

/// People as the service pages them.
struct PeopleStore {
    // Numbers of the people who exist right now. Pages are cut from this list at the moment of
    // each request, so a test that removes a number sees it gone in the next answer.
    QList<int> ids;
    Answer page(const FakeService::Received &r) const
    {
        // A missing or unreadable parameter converts to 0 and is lifted to 1, which keeps the
        // slice start from going negative and the page count from dividing by zero.
        const int page = std::max(1, r.query.queryItemValue(u"page"_s).toInt());
        const int limit = std::max(1, r.query.queryItemValue(u"limit"_s).toInt());
        QJsonArray items;
        // With 21 people and limit 10, page 3 runs from index 20 up to min(21, 30) = 21 and gives
        // one row. A page past the end starts at or beyond the bound and comes back with no items.
        for (qsizetype i = (page - 1) * limit; i < std::min<qsizetype>(ids.size(), page * limit); ++i)
            items.append(person(ids.at(i)));
        // The total counts everyone and not just this page. Pages are rounded up from it: 21
        // people give (21 + 9) / 10 = 3, 20 give 2, and an empty store still reports 1.
        const int total = int(ids.size());
        return Answer::ok(QJsonObject { { u"items"_s, items },
            { u"pagination"_s,
                QJsonObject { { u"page"_s, page }, { u"limit"_s, limit }, { u"total"_s, total },
                    { u"total_pages"_s, std::max(1, (total + limit - 1) / limit) } } } });
    }
};

// Status 1 and the single ticket figure are what the page test later reads back as "Inactive" and
// "7". The other figures are left out on purpose of the expected "-" on the last card.
QJsonObject overview(const QString &name)
{
    return { { u"display_name"_s, name }, { u"entry_status"_s, 1 }, { u"primary_email"_s, u"x@y.example"_s },
        { u"stats"_s, QJsonObject { { u"total_tickets"_s, 7 } } } };
}

} // namespace

// Tests that talk to the service build their own harness, so sign-in, address and recorded
// requests do not carry over from one test to the next. A slot ending in _data supplies the rows
// for the slot with the same name before it.
class ContactScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listAsksByQueryAndReadsTheAddress_data()
    {
        // Column names and types must match the QFETCH calls in the test, because Qt looks them up
        // by text at run time.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // The expected text fixes the order of the parameters as well as their values, and the
        // list and search requests order them differently.
        QTest::newRow("first page lists")
            << u"/acme/contacts"_s << u"/api/contacts?organization_id=org-1&types=0&page=1&limit=10"_s;
        // A search text switches to the search path and keeps the page from the address. The "%20"
        // is expected back as a plain space because the test compares decoded queries.
        QTest::newRow("page and search from the address")
            << u"/acme/contacts?page=3&q=ann%20lee"_s
            << u"/api/contacts/search?organization_id=org-1&page=3&limit=10&types=0&q=ann lee"_s;
        // Two encoded spaces count as no search at all, so the plain list path is used and no q is
        // sent.
        QTest::newRow("a blank search lists")
            << u"/acme/contacts?q=%20%20"_s << u"/api/contacts?organization_id=org-1&types=0&page=1&limit=10"_s;
    }
    void listAsksByQueryAndReadsTheAddress()
    {
        QFETCH(QString, address);
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(address);
        // Both paths answer with an empty list, so the model settles whichever one it asks. A
        // wrong choice then shows up as a wrong path in the comparison and not as a timeout.
        h.org.setDefault("GET", u"/api/contacts"_s, Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
        h.org.setDefault("GET", u"/api/contacts/search"_s, Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
        ContactApi api(*h.api);
        ContactListViewModel list(api, PagedListModel::Options(h.router));
        // The spy has to exist before reload(), otherwise a signal sent early would be missed and
        // the wait would run out.
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        QVERIFY(settled.wait());
        const auto r = h.org.received().last();
        QFETCH(QString, expected);
        // Decoding the whole query keeps the expected rows readable; path and query are joined by
        // hand because the service records them separately.
        QCOMPARE(r.path + u'?' + r.query.toString(QUrl::FullyDecoded), expected);
    }

    void listReadsEveryPageShape_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("error");
        // The page sits inside two levels of "data" and names a total without a page count. The
        // model has to work the count out itself: 31 people at 10 a page make 4 pages.
        QTest::newRow("nested page")
            << 200 << QByteArray(R"({"success": true, "data": {"data": {"items": [{"id": "a", "name": "Ann Lee"}], "pagination": {"total": 31}}}})")
            << 1 << 31 << 4 << QString();
        // A 404 is read as "nobody here": no rows, no error text, and still one page so that the
        // page text has a valid range.
        QTest::newRow("not found is an empty list")
            << 404 << QByteArray(R"({"success": false, "message": "No contacts"})") << 0 << 0 << 1 << QString();
        QTest::newRow("failure shows the message")
            << 500 << QByteArray(R"({"success": false, "message": "Database down"})") << 0 << 0 << 1 << u"Database down"_s;
        // An answer without a message falls back to the list's own wording.
        QTest::newRow("failure without a message")
            << 500 << QByteArray("{}") << 0 << 0 << 1 << u"Failed to fetch contacts"_s;
    }
    void listReadsEveryPageShape()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(u"/acme/contacts"_s);
        // Status and body are set directly so that the bytes reach the client just as the row has
        // them, including the doubly nested one and the bare "{}".
        Answer answer;
        answer.status = status;
        answer.body = body;
        h.org.setDefault("GET", u"/api/contacts"_s, answer);
        ContactApi api(*h.api);
        ContactListViewModel list(api, PagedListModel::Options(h.router));
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        QVERIFY(settled.wait());
        QFETCH(int, rows);
        QCOMPARE(list.count(), rows);
        QFETCH(int, total);
        QCOMPARE(list.total(), total);
        QFETCH(int, pages);
        QCOMPARE(list.totalPages(), pages);
        QFETCH(QString, error);
        QCOMPARE(list.error(), error);
        // The failure rows have no people either, but they carry an error. The empty state is
        // checked for the 404 alone, where no error is shown.
        if (status == 404) QVERIFY(list.empty());
    }

    void noAnswerIsANetworkError()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        // The organisation is given a service address where no server is expected to answer, so
        // the request ends without any HTTP status. That must read differently from a 500 without
        // a message.
        h.addOrganisation(u"acme"_s, u"org-1"_s, u"http://127.0.0.1:1"_s);
        h.router.navigate(u"/acme/contacts"_s);
        ContactApi api(*h.api);
        ContactListViewModel list(api, PagedListModel::Options(h.router));
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        // The limit is twice the usual five seconds, since some systems take a while to give up on
        // a connection.
        QVERIFY(settled.wait(10000));
        QCOMPARE(list.error(), u"Network error"_s);
    }

    void deletingTheLastRowStepsBack()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        PeopleStore store;
        // At ten a page, 21 people leave exactly one on page 3, and that is the row to be deleted.
        for (int i = 1; i <= 21; ++i)
            store.ids << i;
        // The handler works on the store by reference, so a reload after the deletion is answered
        // from the shortened list.
        h.org.setHandler("GET", u"/api/contacts"_s, [&](const FakeService::Received &r) { return store.page(r); });
        h.org.setHandler("DELETE", u"/api/contacts/c21"_s, [&](const FakeService::Received &) {
            // The person is removed before the deletion is confirmed, so a reload triggered by the
            // answer finds 20 people.
            store.ids.removeAll(21);
            return Answer::ok();
        });
        h.router.navigate(u"/acme/contacts?page=3"_s);
        ContactApi api(*h.api);
        ContactListViewModel list(api, PagedListModel::Options(h.router));
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        QVERIFY(settled.wait());
        QCOMPARE(list.page(), 3);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.pageText(), u"Page 3 of 3"_s);
        list.deleteContact(u"c21"_s);
        // Page 3 of 20 people would be empty, so the model has to move to page 2 and load it,
        // which gives the people 11 to 20. Both steps happen after the call returns, hence the
        // retrying comparisons.
        QTRY_COMPARE(list.page(), 2);
        QTRY_COMPARE(list.count(), 10);
        QVERIFY(!list.empty());
        // Stepping back and loading again must not send the deletion a second time.
        QCOMPARE(h.org.count("DELETE", u"/api/contacts/c21"_s), 1);
        QCOMPARE(list.totalText(), u"Total: 20"_s);
    }

    void rowsAndLinks()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(u"/acme/contacts?page=2"_s);
        // The id contains a space to show how links escape it, and the company and creation date
        // are missing to show the placeholders.
        h.org.setDefault("GET", u"/api/contacts"_s,
            Answer::ok(QJsonObject { { u"items"_s, QJsonArray { QJsonObject { { u"id"_s, u"a b"_s }, { u"name"_s, u"ann lee"_s } } } } }));
        ContactApi api(*h.api);
        ContactListViewModel list(api, PagedListModel::Options(h.router));
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        QVERIFY(settled.wait());
        const QVariantMap row = list.get(0);
        // Initials are upper-cased from the first letters of both words, although the name came in
        // lower case.
        QCOMPARE(row.value(u"initials"_s).toString(), u"AL"_s);
        QCOMPARE(row.value(u"companyName"_s).toString(), u"—"_s);
        QCOMPARE(row.value(u"createdAt"_s).toString(), u"—"_s);
        // The current address travels in "from", with its own slashes, question mark and equals
        // sign escaped so they do not mix with the link's query. Coming back can thus restore page
        // 2.
        QCOMPARE(list.viewHref(u"a b"_s), u"/acme/contacts/view?id=a%20b&from=%2Facme%2Fcontacts%3Fpage%3D2"_s);
        // Here the id is part of the path and not of the query, and its space has to be escaped
        // there too.
        QCOMPARE(list.editHref(u"a b"_s), u"/acme/contacts/a%20b"_s);
        QCOMPARE(list.createHref(), u"/acme/contacts/new"_s);
    }

    void ticketFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<bool>("passes");
        // Empty criteria put no limit on the row. The later rows set them one at a time, against
        // the single ticket built in the test.
        QTest::newRow("nothing set") << QString() << QString() << QString() << true;
        QTest::newRow("title, any case") << u"PRINT"_s << QString() << QString() << true;
        QTest::newRow("number") << u"1042"_s << QString() << QString() << true;
        QTest::newRow("description") << u"toner"_s << QString() << QString() << true;
        QTest::newRow("no match") << u"scanner"_s << QString() << QString() << false;
        QTest::newRow("status ignoring case") << QString() << u"in progress"_s << QString() << true;
        QTest::newRow("other status") << QString() << u"Closed"_s << QString() << false;
        QTest::newRow("priority") << QString() << QString() << u"high"_s << true;
        // Search and status both match this ticket and the priority does not, which shows that all
        // set criteria must hold together.
        QTest::newRow("all three, one fails") << u"print"_s << u"In Progress"_s << u"Low"_s << false;
    }
    void ticketFilter()
    {
        // Filtering works on the converted row and not on the service's object: priority 2 has
        // become "High" here, which is why the text "high" matches.
        const QVariantMap row = ContactPageViewModel::ticketRow(QJsonObject { { u"id"_s, u"t"_s },
            { u"ticket_number"_s, u"1042"_s }, { u"title"_s, u"Printer jams"_s },
            { u"description"_s, u"Out of toner"_s }, { u"ticket_status_name"_s, u"In Progress"_s },
            { u"priority"_s, 2 } });
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QString, priority);
        QFETCH(bool, passes);
        QCOMPARE(ContactPageViewModel::passes(row, search, status, priority), passes);
    }

    void ticketRowDefaults()
    {
        // A priority number outside the known range becomes "Unknown", and a ticket without a
        // status name counts as "Open".
        const QVariantMap odd = ContactPageViewModel::ticketRow(QJsonObject { { u"priority"_s, 9 } });
        QCOMPARE(odd.value(u"status"_s).toString(), u"Open"_s);
        QCOMPARE(odd.value(u"priority"_s).toString(), u"Unknown"_s);
        // "Unknown" is never offered, so no offered priority matches it.
        for (const QString &p : { u"Low"_s, u"Medium"_s, u"High"_s, u"Urgent"_s })
            QVERIFY(!ContactPageViewModel::passes(odd, {}, {}, p));
    }

    void answersForAnotherRecordAreDropped()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        // The first contact's overview is held back at the service, so its answer can be let go
        // after the second contact has been opened.
        h.org.enqueue("GET", u"/api/contacts/overview/a"_s, Answer::ok(overview(u"Ann Old"_s)).held());
        h.org.setDefault("GET", u"/api/contacts/overview/b"_s, Answer::ok(overview(u"Ben New"_s)));
        h.org.setDefault("GET", u"/api/associated-contacts/contact/a"_s,
            Answer::ok(QJsonArray { QJsonObject { { u"id"_s, u"x"_s }, { u"contact_id"_s, u"a"_s }, { u"associated_id"_s, u"org"_s } } }).held());
        h.org.setDefault("GET", u"/api/associated-contacts/contact/b"_s, Answer::ok(QJsonArray {}));
        h.router.navigate(u"/acme/contacts/view?id=a&tab=tickets"_s);
        ContactApi contacts(*h.api);
        AssociatedContactApi associations(*h.api);
        ConfirmDialogService confirm;
        ContactPageViewModel vm(contacts, associations, {}, h.router, confirm);
        vm.start();
        QCOMPARE(vm.tab(), u"tickets"_s);
        // Both requests must have reached the service before the address changes. Otherwise there
        // might be nothing to release later, and the test would pass without a stale answer.
        QTRY_COMPARE(h.org.heldCount(), 2);
        // Another record is opened while the first one's answers are still out.
        h.router.navigate(u"/acme/contacts/view?id=b"_s);
        // The new address names no tab, so the page goes back to the overview instead of keeping
        // "tickets". It does so at once, without waiting for an answer.
        QCOMPARE(vm.tab(), u"overview"_s);
        QTRY_COMPARE(vm.name(), u"Ben New"_s);
        h.org.releaseHeld();
        // A dropped answer gives no signal to wait for. The pause lets the late ones arrive, so
        // that the checks below would notice if they were taken.
        QTest::qWait(200);
        QCOMPARE(vm.name(), u"Ben New"_s);
        // The first contact's held answer contains one association, which would appear here if it
        // were accepted.
        QVERIFY(vm.associations().isEmpty());
        QCOMPARE(vm.status(), u"Inactive"_s);
        QCOMPARE(vm.cards().first().toMap().value(u"value"_s).toString(), u"7"_s);
        QCOMPARE(vm.cards().last().toMap().value(u"value"_s).toString(), u"-"_s);
    }

    void dialogsShowTheServiceMessage()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.org.setDefault("GET", u"/api/contacts/overview/p1"_s, Answer::ok(overview(u"Pia"_s)));
        h.org.setDefault("GET", u"/api/associated-contacts/contact/p1"_s, Answer::ok(QJsonArray {}));
        h.org.setDefault("POST", u"/api/associated-contacts"_s,
            Answer::json(409, QJsonObject { { u"success"_s, false }, { u"message"_s, u"These contacts are already associated"_s } }));
        h.router.navigate(u"/acme/contacts/view?id=p1"_s);
        ContactApi contacts(*h.api);
        AssociatedContactApi associations(*h.api);
        ConfirmDialogService confirm;
        ContactPageViewModel::Tickets tickets;
        QJsonObject sentTicket;
        // The ticket call is supplied by the test: it keeps the body for the checks at the end,
        // then sends a real request so the failure comes back through the client.
        tickets.create = [&](QString nickname, QString contactId, QJsonObject body) {
            sentTicket = body;
            return h.api->orgCall(nickname, u"/api/tickets/contact/"_s + contactId, {},
                RequestOptions::json("POST", body));
        };
        h.org.setDefault("POST", u"/api/tickets/contact/p1"_s,
            Answer::json(422, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Title is required"_s } }));
        ContactPageViewModel vm(contacts, associations, tickets, h.router, confirm);
        vm.start();

        // Without a chosen party nothing is sent.
        vm.openAddAssociation();
        // The wait returns the task's own result, and false means nothing was saved.
        QVERIFY(!ServiceHarness::wait(vm.saveAssociationAsync()));
        QCOMPARE(h.org.count("POST", u"/api/associated-contacts"_s), 0);
        // The picker takes an id and a label; the id is what must arrive as associated_id in the
        // request.
        vm.associationPicker()->select(u"org9"_s, u"CUST-00009 - Initech"_s);
        vm.setRelationship(u"Manager"_s);
        QVERIFY(!ServiceHarness::wait(vm.saveAssociationAsync()));
        // A refused save keeps the dialog open, so what the user chose is not lost and the
        // service's message can be shown beside it.
        QVERIFY(vm.associationDialogOpen());
        QCOMPARE(vm.associationError(), u"These contacts are already associated"_s);
        const QJsonObject sent = h.org.received("POST", u"/api/associated-contacts"_s).first().json().toObject();
        QCOMPARE(sent.value(u"contact_id"_s).toString(), u"p1"_s);
        QCOMPARE(sent.value(u"associated_id"_s).toString(), u"org9"_s);
        QCOMPARE(sent.value(u"related_name"_s).toString(), u"Manager"_s);

        vm.openNewTicket();
        // No title was entered, yet the request goes out and the service's refusal is what the
        // dialog shows.
        QVERIFY(!ServiceHarness::wait(vm.saveTicketAsync()));
        QVERIFY(vm.ticketDialogOpen());
        QCOMPARE(vm.ticketError(), u"Title is required"_s);
        // No priority chosen is sent as 0; no organisation chosen leaves customer_id out.
        QCOMPARE(sentTicket.value(u"priority"_s).toInt(-1), 0);
        // The key itself must be absent, which an empty value would not satisfy.
        QVERIFY(!sentTicket.contains(u"customer_id"_s));
    }

    void pickerLabelsAndLeavesOutTheOpenRecord()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        // The open contact "me" is among the answers to check that it is left out. The other one
        // has two names, to show which of them the label uses.
        h.org.setDefault("GET", u"/api/contacts/filter"_s,
            Answer::ok(QJsonObject { { u"items"_s,
                QJsonArray { QJsonObject { { u"id"_s, u"me"_s }, { u"code"_s, u"CUST-1"_s }, { u"name"_s, u"Me"_s } },
                    QJsonObject { { u"id"_s, u"o2"_s }, { u"code"_s, u"CUST-2"_s }, { u"name"_s, u"List name"_s },
                        { u"display_name"_s, u"Globex"_s } } } } }));
        h.org.setDefault("GET", u"/api/contacts/search"_s, Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
        ContactApi api(*h.api);
        ContactPickerModel picker(api, u"acme"_s, 1);
        picker.setExcludeId(u"me"_s);
        // The first load has to finish before the choices are read. Of two contacts one is
        // excluded, leaving a single choice.
        ServiceHarness::wait(picker.load());
        QCOMPARE(picker.choices().size(), 1);
        // The display name wins over the plain name when both are present.
        QCOMPARE(picker.choices().first().toMap().value(u"label"_s).toString(), u"CUST-2 - Globex"_s);
        picker.setQuery(u"glo"_s);
        // The search may go out some time after the text is set, so the count is retried until the
        // one request has arrived.
        QTRY_COMPARE(h.org.count("GET", u"/api/contacts/search"_s), 1);
        const auto r = h.org.received("GET", u"/api/contacts/search"_s).first();
        QCOMPARE(r.query.queryItemValue(u"types"_s), u"1"_s);
        QCOMPARE(r.query.queryItemValue(u"q"_s), u"glo"_s);
        // The opening list comes from the filter path without any q, while typed text goes to the
        // search path.
        QCOMPARE(h.org.received("GET", u"/api/contacts/filter"_s).first().query.hasQueryItem(u"q"_s), false);
    }
};

// A core application without a GUI is enough, because the view models are driven directly and no
// window is created.
QTEST_GUILESS_MAIN(ContactScreensTest)
#include "tst_contacts_screens.moc"
