// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's rules, global search against a fake organisation service, the
// shared confirmation and the toasts.

#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ErrorPageRules.h"
#include "shell/layout/GlobalSearchViewModel.h"
#include "shell/layout/SearchRules.h"
#include "shell/layout/ShellHooks.h"
#include "shell/layout/ShellRules.h"
#include "shell/layout/ToastService.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using SearchRules::Kind;
using Answer = FakeService::Answer;

namespace {
// The mixed letters and digits matter: toUpper() yields a different string, so the upper-case row
// below really tests case-insensitive matching.
const QString Uuid = u"3f2a9c1e-7b4d-4e8a-9c21-0a1b2c3d4e5f"_s;

// Takes key and value pairs so a payload can be written inline. A key given twice keeps its last
// value, since insert replaces.
QJsonObject obj(std::initializer_list<std::pair<QString, QJsonValue>> fields)
{
    QJsonObject o;
    for (const auto &[k, v] : fields)
        o.insert(k, v);
    return o;
}

// Flattens the crumbs to one string list, so a single comparison covers count, order and text
// together.
QStringList labels(const QList<ShellRules::Crumb> &crumbs)
{
    QStringList out;
    for (const auto &c : crumbs)
        out << c.label;
    return out;
}

QStringList hrefs(const QList<ShellRules::Crumb> &crumbs)
{
    QStringList out;
    for (const auto &c : crumbs)
        out << c.href;
    return out;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data twin once per row. The class
// has no fields: every test builds its services as locals, so tests can run alone or in any order.
// Tests that wait for an answer use the QTRY macros, which keep the event loop turning until the
// condition holds or time runs out.
class TestShellLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The labels and hrefs columns run in parallel, one entry per crumb. The first path segment is
    // the organisation nickname: it gets no crumb of its own but starts every href.
    void breadcrumbs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("hrefs");
        QTest::newRow("dashboard") << u"/acme/dashboard"_s << QString() << QStringList { u"Dashboard"_s }
                                   << QStringList { u"/acme/dashboard"_s };
        QTest::newRow("conversation: the uuid is skipped")
            << u"/acme/tickets/"_s + Uuid << QString() << QStringList { u"Tickets"_s }
            << QStringList { u"/acme/tickets"_s };
        // A skipped uuid loses its crumb but must stay in the hrefs after it, in the case it was
        // given. Edit therefore links to /acme/tickets/<UUID>/edit, while Tickets still links to
        // the plain list.
        QTest::newRow("upper-case uuid is skipped too")
            << u"/acme/tickets/"_s + Uuid.toUpper() + u"/edit"_s << QString()
            << QStringList { u"Tickets"_s, u"Edit"_s }
            << QStringList { u"/acme/tickets"_s, u"/acme/tickets/"_s + Uuid.toUpper() + u"/edit"_s };
        // Hyphens split a segment into words, so custom-fields becomes Custom Fields. Each href is
        // the path up to and including its own segment.
        QTest::newRow("unknown segments are capitalised words")
            << u"/acme/settings/ticket/custom-fields"_s << QString()
            << QStringList { u"Settings"_s, u"Ticket"_s, u"Custom Fields"_s }
            << QStringList { u"/acme/settings"_s, u"/acme/settings/ticket"_s,
                   u"/acme/settings/ticket/custom-fields"_s };
        // Capitalising words would give Sla Policies and Create, so these two labels have to come
        // from a fixed table that is consulted first.
        QTest::newRow("table labels") << u"/acme/sla-policies/create"_s << QString()
                                      << QStringList { u"SLA Policies"_s, u"New"_s }
                                      << QStringList { u"/acme/sla-policies"_s, u"/acme/sla-policies/create"_s };
        // With both number and title in the query, the segment 42 is labelled from them,
        // percent-decoded and joined by a middle dot. The href stays the bare path without the
        // query.
        QTest::newRow("number and title name an unknown segment")
            << u"/acme/tickets/42"_s << u"number=TK-42&title=Printer%20on%20fire"_s
            << QStringList { u"Tickets"_s, u"TK-42 · Printer on fire"_s }
            << QStringList { u"/acme/tickets"_s, u"/acme/tickets/42"_s };
        // Without a number the title is ignored and the label falls back to the capitalised words
        // of the segment.
        QTest::newRow("only a title is not enough")
            << u"/acme/tickets/open-items"_s << u"title=x"_s
            << QStringList { u"Tickets"_s, u"Open Items"_s }
            << QStringList { u"/acme/tickets"_s, u"/acme/tickets/open-items"_s };
        QTest::newRow("nickname alone has none") << u"/acme"_s << QString() << QStringList() << QStringList();
    }
    void breadcrumbs()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, hrefs);
        const auto crumbs = ShellRules::breadcrumbs(path, QUrlQuery(query));
        // The leading :: is needed because QFETCH has declared local lists named labels and hrefs,
        // which hide the helper functions.
        QCOMPARE(::labels(crumbs), labels);
        QCOMPARE(::hrefs(crumbs), hrefs);
    }

    // Each row pins five answers for one path, so a change to one rule shows up wherever it
    // disagrees with the others. An empty rail means no rail item is lit, and an empty create
    // means the page offers no create target.
    void frameRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rail");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<QString>("create");
        QTest::addColumn<bool>("narrowSearch");
        // A bare nickname lights the dashboard item but still shows the back button, unlike
        // /acme/dashboard itself in the next row.
        QTest::newRow("nickname only") << u"/acme"_s << u"dashboard"_s << true << true << QString() << true;
        QTest::newRow("dashboard") << u"/acme/dashboard"_s << u"dashboard"_s << false << true << QString() << true;
        QTest::newRow("tickets") << u"/acme/tickets"_s << u"tickets"_s << false << true
                                 << u"/acme/tickets/create"_s << true;
        // The one row that hides the bottom bar: a uuid under tickets is an open conversation. The
        // create target still belongs to the tickets section.
        QTest::newRow("conversation") << u"/acme/tickets/"_s + Uuid << u"tickets"_s << true << false
                                      << u"/acme/tickets/create"_s << true;
        // Same depth as a conversation, but create is not a uuid, so the bar stays. Depth alone
        // must not decide it.
        QTest::newRow("ticket creation keeps the bar") << u"/acme/tickets/create"_s << u"tickets"_s << true
                                                       << true << u"/acme/tickets/create"_s << true;
        // Contacts and organizations create under /new, whereas tickets use /create, so the target
        // cannot be built from one common suffix.
        QTest::newRow("contact view") << u"/acme/contacts/view"_s << u"contacts"_s << true << true
                                      << u"/acme/contacts/new"_s << true;
        QTest::newRow("organizations") << u"/acme/organizations"_s << u"organizations"_s << false << true
                                       << u"/acme/organizations/new"_s << true;
        QTest::newRow("reports") << u"/acme/reports/ticket"_s << u"reports"_s << true << true << QString() << true;
        // The account page lights the same rail key as other settings pages but counts as top
        // level, so it has no back button. It is also the one row without the narrow search.
        QTest::newRow("account is top level, settings lit") << u"/acme/account"_s << u"workspace"_s << false
                                                            << true << QString() << false;
        QTest::newRow("agents under settings") << u"/acme/agents"_s << u"workspace"_s << true << true
                                               << QString() << true;
        // Sections match on the whole segment. A prefix test would take tickets-v2 for tickets,
        // light the wrong rail item and offer a create target.
        QTest::newRow("second workspace") << u"/acme/tickets-v2"_s << u"workspace"_s << true << true
                                          << QString() << true;
        QTest::newRow("knowledge base") << u"/acme/knowledge-base/x"_s << u"workspace"_s << true << true
                                        << QString() << true;
        QTest::newRow("profile lights nothing") << u"/acme/profile"_s << QString() << true << true
                                                << QString() << true;
    }
    void frameRules()
    {
        QFETCH(QString, path);
        QFETCH(QString, rail);
        QFETCH(bool, back);
        QFETCH(bool, bottomBar);
        QFETCH(QString, create);
        QFETCH(bool, narrowSearch);
        QCOMPARE(ShellRules::highlightedRailKey(path), rail);
        QCOMPARE(ShellRules::showBack(path), back);
        QCOMPARE(ShellRules::showBottomBar(path), bottomBar);
        QCOMPARE(ShellRules::createTarget(path), create);
        QCOMPARE(ShellRules::showNarrowSearch(path), narrowSearch);
    }

    // Label and target are joined as label=target, so one list checks the order, the text and the
    // links of the rail at once.
    void navItemsAndBreakpoint()
    {
        QStringList rail;
        for (const auto &i : ShellRules::railItems(u"acme"_s))
            rail << i.label + u'=' + i.target;
        QCOMPARE(rail,
            (QStringList { u"Dashboard=/acme/dashboard"_s, u"Tickets=/acme/tickets"_s,
                u"Contacts=/acme/contacts"_s, u"Orgs=/acme/organizations"_s,
                u"Reports=/acme/reports/ticket"_s, u"Settings=/acme/account"_s }));
        QStringList bottom;
        for (const auto &i : ShellRules::bottomBarItems(u"acme"_s))
            bottom << i.label;
        QCOMPARE(bottom,
            (QStringList { u"Dashboard"_s, u"Tickets"_s, u"Contacts"_s, u"Orgs"_s, u"You"_s }));
        // A page below account keeps the item lit, but /acme/accounts must not, although it begins
        // with the same letters.
        QVERIFY(ShellRules::bottomBarItemLit(u"/acme/account/security"_s, u"account"_s));
        QVERIFY(!ShellRules::bottomBarItemLit(u"/acme/accounts"_s, u"account"_s));

        // The limit of 768 is itself wide. The fractional 767.5 guards against rounding the width
        // up before comparing.
        QVERIFY(ShellRules::isNarrow(767.5));
        QVERIFY(!ShellRules::isNarrow(768));
        // Zero gives an empty text, not "0". The default cap is 9, so 9 prints as it is and 10
        // becomes 9+. The second argument moves the cap: 120 with 99 gives 99+.
        QCOMPARE(ShellRules::badgeText(0), QString());
        QCOMPARE(ShellRules::badgeText(9), u"9"_s);
        QCOMPARE(ShellRules::badgeText(10), u"9+"_s);
        QCOMPARE(ShellRules::badgeText(120, 99), u"99+"_s);
    }

    // Rows cover the body shapes the reader accepts: a list under data.items, data, items, or at
    // the top. A list under another key, such as rows, yields zero items rather than an error.
    void searchItemsReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("data.items") << QByteArray(R"({"data":{"items":[{"id":1},{"id":2}]}})") << 2;
        QTest::newRow("data list") << QByteArray(R"({"data":[{"id":1}]})") << 1;
        // An empty data object must not hide the list that sits beside it.
        QTest::newRow("items") << QByteArray(R"({"items":[{"id":1}],"data":{}})") << 1;
        QTest::newRow("bare list") << QByteArray(R"([{"id":1},{"id":2},{"id":3}])") << 3;
        QTest::newRow("nothing usable") << QByteArray(R"({"data":{"rows":[{"id":1}]}})") << 0;
    }
    void searchItemsReadLeniently()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // The array case has to be picked out first: object() on an array document returns an
        // empty object, and the bare list row would count 0 instead of 3.
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        QCOMPARE(SearchRules::itemsOf(value).size(), count);
    }

    // One accumulator takes all the batches, so an id seen in an earlier add drops the same id
    // later, even under another kind. Results keep the order in which they were added.
    void searchDedupeGroupsAndTexts()
    {
        SearchRules::Accumulator acc;
        // The numeric id 7 becomes the string "7" and its missing title reads Untitled. The third
        // entry has no id and is dropped.
        acc.add(Kind::Ticket,
            { obj({ { u"id"_s, u"t1"_s }, { u"title"_s, u"Printer"_s }, { u"ticket_number"_s, u"TK-1"_s },
                  { u"customer_name"_s, u"Globex"_s }, { u"assigned_agent_name"_s, u"Sam"_s } }),
                obj({ { u"id"_s, 7 } }), obj({ { u"title"_s, u"no id"_s } }) },
            u"acme"_s, u"pr"_s);
        // Id 7 already belongs to a ticket, so this contact disappears and c1 remains, with its
        // phone as subtitle.
        acc.add(Kind::Contact,
            { obj({ { u"id"_s, 7 }, { u"display_name"_s, u"Also 7"_s } }),
                obj({ { u"id"_s, u"c1"_s }, { u"name"_s, u"Ann"_s }, { u"phone"_s, u"+1 555"_s } }) },
            u"acme"_s, u"pr"_s);
        // c1 was taken by the contact above, which leaves k1 with the fallback title Unknown.
        acc.add(Kind::Customer, { obj({ { u"id"_s, u"c1"_s } }), obj({ { u"id"_s, u"k1"_s } }) }, u"acme"_s, u"pr"_s);
        acc.add(Kind::Agent,
            { obj({ { u"id"_s, u"a1"_s }, { u"display_name"_s, u"Priya"_s }, { u"role_name"_s, u"Agent"_s } }),
                obj({ { u"id"_s, u"a2"_s } }) },
            u"acme"_s, u"pr"_s);
        // Statuses are matched against the query here, ignoring case: OP is found in Open and
        // Reopened but not in Closed. The other kinds are not filtered, as Ann stays under the
        // query pr. The name may come from either key, and a missing ticket_count reads as 0
        // tickets.
        acc.add(Kind::TicketStatus,
            { obj({ { u"id"_s, u"s1"_s }, { u"name"_s, u"Open"_s }, { u"ticket_count"_s, 12 } }),
                obj({ { u"id"_s, u"s2"_s }, { u"ticket_status_name"_s, u"Closed"_s } }),
                obj({ { u"id"_s, u"s3"_s }, { u"ticket_status_name"_s, u"Reopened"_s } }) },
            u"acme"_s, u"OP"_s);

        const auto r = acc.results();
        QStringList got;
        for (const auto &x : r)
            got << SearchRules::typeName(x.kind) + u':' + x.id + u':' + x.title + u':' + x.subtitle;
        QCOMPARE(got,
            (QStringList { u"ticket:t1:Printer:Globex"_s, u"ticket:7:Untitled:"_s, u"contact:c1:Ann:+1 555"_s,
                u"customer:k1:Unknown:"_s, u"agent:a1:Priya:Agent"_s, u"agent:a2:Unknown Agent:"_s,
                u"ticket_status:s1:Open:12 tickets"_s, u"ticket_status:s3:Reopened:0 tickets"_s }));
        QCOMPARE(r.at(0).number, u"TK-1"_s);
        // The ticket had no status, so the link carries Open as the default. The from value is
        // itself a path, so its slashes are percent-encoded to survive inside the query.
        QCOMPARE(r.at(0).href,
            u"/acme/tickets/t1?title=Printer&number=TK-1&status=Open&from=%2Facme%2Ftickets"_s);
        QCOMPARE(r.at(2).href, u"/acme/contacts/view?id=c1"_s);
        QCOMPARE(r.at(3).href, u"/acme/organizations/view?id=k1"_s);
        // Agents and statuses link to their list page without an id, while contacts and customers
        // link to a view of the single record.
        QCOMPARE(r.at(4).href, u"/acme/agents"_s);
        QCOMPARE(r.at(6).href, u"/acme/ticket-status"_s);
        QCOMPARE(SearchRules::noResultsText(u"zz"_s), u"No results for \"zz\""_s);
    }

    // Runs a whole search from dialog to navigation. The nickname in the current route selects the
    // organisation, and its id org-1 then appears in the requests, so sign-in, organisation and
    // route must be set up before the query.
    void globalSearchRunsSixRequestsInOrder()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(u"/acme/dashboard"_s);
        h.org.setDefault("GET", u"/api/tickets/search"_s,
            Answer::ok(obj({ { u"items"_s, QJsonArray { obj({ { u"id"_s, u"t1"_s }, { u"title"_s, u"Printer"_s } }) } } })));
        // All three contact requests share this path, so this one answer makes each of them fail.
        h.org.setDefault("GET", u"/api/contacts/search"_s, Answer::json(500, obj({ { u"success"_s, false } })));
        // The first agent reuses the ticket's id t1 to provoke the duplicate rule across two
        // separate answers.
        h.org.setDefault("GET", u"/api/organizations/org-1/agent"_s,
            Answer::ok(QJsonArray { obj({ { u"id"_s, u"t1"_s } }), obj({ { u"id"_s, u"a1"_s }, { u"name"_s, u"Priya"_s } }) }));
        h.org.setDefault("GET", u"/api/ticket-status"_s,
            Answer::ok(QJsonArray { obj({ { u"id"_s, u"s1"_s }, { u"name"_s, u"Printing"_s } }),
                obj({ { u"id"_s, u"s2"_s }, { u"name"_s, u"Open"_s } }) }));

        GlobalSearchViewModel search(*h.api, h.router, 0);
        // The contacts' search is lent by another feature; here it sends what that one does.
        QList<int> contactTypes;
        search.setContactSearch([&](QString nickname, QString q, int page, int limit, int types) {
            contactTypes << types;
            // The order of these parameters shows in the query strings compared below, so
            // reordering them breaks the expected list.
            return h.api->orgCall(nickname, u"/api/contacts/search"_s,
                { { u"page"_s, page }, { u"limit"_s, limit }, { u"types"_s, types }, { u"q"_s, q } });
        });
        search.openDialog();
        QVERIFY(search.isOpen());
        QCOMPARE(search.statusText(), u"Type to search tickets, contacts, customers, agents and more…"_s);
        search.setQuery(u"  print "_s);
        // Checking busy alone could pass before the search has begun, so rows are awaited as well.
        QTRY_VERIFY(!search.busy() && search.count() > 0);

        QStringList sent;
        for (const auto &r : h.org.received())
            sent << r.path + u'?' + r.query.toString(QUrl::FullyDecoded);
        // The spaces around print are trimmed before sending. The status request has no q: it
        // fetches a page of 50, and the matching is done on this side.
        QCOMPARE(sent,
            (QStringList { u"/api/tickets/search?organization_id=org-1&q=print&filter_type=all&page=1&limit=10"_s,
                u"/api/contacts/search?organization_id=org-1&page=1&limit=8&types=0&q=print"_s,
                u"/api/contacts/search?organization_id=org-1&page=1&limit=8&types=1&q=print"_s,
                u"/api/contacts/search?organization_id=org-1&page=1&limit=8&types=2&q=print"_s,
                u"/api/organizations/org-1/agent?page=1&limit=6&q=print"_s,
                u"/api/ticket-status?organization_id=org-1&page=1&limit=50"_s }));

        QCOMPARE(contactTypes, (QList<int> { 0, 1, 2 }));
        // Failing contact searches are skipped; t1 from the agents is dropped.
        QStringList ids;
        for (const auto &r : search.results())
            ids << r.id;
        // s2 is missing because Open does not contain print, whereas Printing does.
        QCOMPARE(ids, (QStringList { u"t1"_s, u"a1"_s, u"s1"_s }));
        // Row 1 is a1. The dropped t1 came first in the agents' answer, so the group start has to
        // be worked out from the surviving rows, or the heading would be lost.
        QCOMPARE(search.data(search.index(1), GlobalSearchViewModel::FirstInGroupRole).toBool(), true);
        QCOMPARE(search.data(search.index(1), GlobalSearchViewModel::HeadingRole).toString(), u"Agents"_s);

        // Keys: the selection moves and stops at both ends; Enter opens.
        search.moveSelection(-1);
        QCOMPARE(search.selectedIndex(), 0);
        search.moveSelection(1);
        search.moveSelection(1);
        search.moveSelection(1);
        // With three rows the steps run 0, 1, 2 and the third move stays at 2. The step back below
        // selects row 1, the agent, which is why opening it leads to /acme/agents.
        QCOMPARE(search.selectedIndex(), 2);
        search.moveSelection(-1);
        search.openSelected();
        QVERIFY(!search.isOpen());
        // Opening a result also resets the dialog, so the next time it starts without old text or
        // rows.
        QCOMPARE(search.query(), QString());
        QCOMPARE(search.count(), 0);
        QCOMPARE(h.router.path(), u"/acme/agents"_s);

        // Toggle closes an open dialog; nothing found says so.
        search.toggle();
        QVERIFY(search.isOpen());
        // These defaults replace the earlier answers. Contacts keep failing with 500, so the test
        // also shows that a failed source does not stop the empty-result text from appearing.
        h.org.setDefault("GET", u"/api/ticket-status"_s, Answer::ok(QJsonArray {}));
        h.org.setDefault("GET", u"/api/tickets/search"_s, Answer::ok(QJsonArray {}));
        h.org.setDefault("GET", u"/api/organizations/org-1/agent"_s, Answer::ok(QJsonArray {}));
        search.setQuery(u"zz"_s);
        QTRY_COMPARE(search.statusText(), u"No results for \"zz\""_s);
        search.toggle();
        QVERIFY(!search.isOpen());
    }

    // There is no sign-in, and the route / holds no nickname, so the search must fail with its own
    // error before anything is sent. The empty request list proves that.
    void globalSearchNeedsAnOrganisation()
    {
        ServiceHarness h;
        QVERIFY(h.isReady());
        h.router.navigate(u"/"_s);
        GlobalSearchViewModel search(*h.api, h.router, 0);
        search.openDialog();
        // Calls search directly and waits for its task, so the error is already set when the next
        // line reads it.
        ServiceHarness::wait(search.search(u"x"_s));
        QCOMPARE(search.error(), u"Organization not found"_s);
        QCOMPARE(h.org.received().size(), 0);
        // An emptied query clears the error at once.
        search.setQuery(u"x"_s);
        // A query of spaces counts as empty. The checks below do not wait, so both the error and
        // the busy state must be cleared within setQuery, even though x was set just before.
        search.setQuery(u" "_s);
        QCOMPARE(search.error(), QString());
        QVERIFY(!search.busy());
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("confirm") << true;
        QTest::newRow("cancel") << false;
    }
    void confirmAnswers()
    {
        QFETCH(bool, accept);
        ConfirmDialogService confirm;
        // Empty means not answered yet, which a plain bool could not tell apart from a cancel.
        std::optional<bool> answer;
        // The coroutine runs up to its co_await as soon as it is called, so the dialog is open
        // when ask() returns. Its captures live in the lambda object, which therefore has to
        // outlive the suspended call.
        auto ask = [&]() -> QCoro::Task<> {
            ConfirmDialogService::Options o;
            // The markup checks that the message comes back unchanged. Title and cancel text are
            // left unset to exercise their defaults.
            o.message = u"Delete <b>it</b>?"_s;
            o.confirmText = u"Delete"_s;
            o.destructive = true;
            answer = co_await confirm.confirm(o);
        };
        ask();
        QVERIFY(confirm.isOpen());
        QCOMPARE(confirm.title(), u"Are you sure?"_s);
        QCOMPARE(confirm.message(), u"Delete <b>it</b>?"_s);
        QCOMPARE(confirm.confirmText(), u"Delete"_s);
        QCOMPARE(confirm.cancelText(), u"Cancel"_s);
        QVERIFY(confirm.destructive());
        accept ? confirm.accept() : confirm.reject();
        QVERIFY(!confirm.isOpen());
        // The dialog closes at once, but the waiting coroutine may resume later through the event
        // loop, hence the retrying check.
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, accept);
    }

    // Asking while a question is open replaces it. The first caller receives false rather than
    // waiting forever, and the dialog stays open with the second question.
    void confirmAskedAgainAnswersTheFirstNo()
    {
        ConfirmDialogService confirm;
        std::optional<bool> first;
        std::optional<bool> second;
        // The title is taken by value so that it lives in the coroutine's own frame. The target is
        // a reference, so first and second must outlive their calls.
        auto ask = [&](std::optional<bool> &into, QString title) -> QCoro::Task<> {
            ConfirmDialogService::Options o;
            o.title = title;
            into = co_await confirm.confirm(o);
        };
        ask(first, u"One"_s);
        ask(second, QString());
        QCOMPARE(confirm.title(), u"Are you sure?"_s); // empty means the default
        QCOMPARE(confirm.confirmText(), u"Confirm"_s);
        QTRY_VERIFY(first.has_value());
        QCOMPARE(*first, false);
        QVERIFY(confirm.isOpen());
        // This answer belongs to the second caller alone, as the first has already been given its
        // no.
        confirm.accept();
        QTRY_VERIFY(second.has_value());
        QCOMPARE(*second, true);
    }

    // The manual clock moves only through advance, so the test can stand exactly on either side of
    // an expiry without sleeping.
    void toastsExpireAndStack()
    {
        ManualClock clock;
        ToastService toasts(clock);
        // Given no duration, a toast lives 4000 ms; the next one asks for 5000 and so outlasts it.
        const QString a = toasts.show(u"Saved"_s, u"success"_s);
        toasts.show(u"Live"_s, u"warning"_s, 5000, u"body"_s, u"t-1"_s);
        toasts.show(u"Odd kind"_s, u"<b>"_s);
        QCOMPARE(toasts.count(), 3);
        // A kind that is not recognised falls back to info instead of being passed on as text.
        QCOMPARE(toasts.toasts().at(2).kind, u"info"_s);
        QCOMPARE(toasts.toasts().at(1).ticketId, u"t-1"_s);

        // At 3999 ms all three remain. One more millisecond reaches 4000, where Saved and Odd kind
        // go: a toast is expired at its limit, not after it. Live follows at 5000.
        clock.advance(3999);
        toasts.removeExpired();
        QCOMPARE(toasts.count(), 3);
        clock.advance(1);
        toasts.removeExpired();
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.toasts().first().title, u"Live"_s);
        QSignalSpy activated(&toasts, &ToastService::ticketActivated);
        // Activation takes the toast's id, but the signal carries the ticket id stored with it.
        toasts.activate(toasts.toasts().first().id);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().toString(), u"t-1"_s);
        clock.advance(1000);
        toasts.removeExpired();
        QCOMPARE(toasts.count(), 0);

        // The newest four stay; dismissing takes one out.
        for (int i = 0; i < 6; ++i)
            toasts.show(QString::number(i));
        // Of toasts 0 to 5 the oldest two are pushed out, leaving 2, 3, 4 and 5. Dismissing the
        // first then leaves 3 at the front.
        QCOMPARE(toasts.count(), 4);
        QCOMPARE(toasts.toasts().first().title, u"2"_s);
        toasts.dismiss(toasts.toasts().first().id);
        toasts.dismiss(a); // long gone: nothing happens
        QCOMPARE(toasts.count(), 3);
        QCOMPARE(toasts.toasts().first().title, u"3"_s);
    }

    // Here nothing calls removeExpired. The service has to drop the toast by its own timer while
    // the retrying check runs the event loop.
    void toastTimerRemovesThem()
    {
        ToastService toasts(Clock::system());
        toasts.show(u"Quick"_s, u"info"_s, 1);
        QTRY_COMPARE(toasts.count(), 0);
    }

    void errorPageTexts()
    {
        QCOMPARE(ErrorPageRules::heading(404), u"Page not found"_s);
        QCOMPARE(ErrorPageRules::heading(500), u"Something went wrong"_s);
        QCOMPARE(ErrorPageRules::message(404), u"The page you're looking for doesn't exist or was moved."_s);
        QCOMPARE(ErrorPageRules::message(500), u"Something went wrong."_s);
        // A message passed in replaces the default text for the code.
        QCOMPARE(ErrorPageRules::message(500, u"Boom"_s), u"Boom"_s);
    }

    // Checks the bell and the availability hook on their own, with no service behind them.
    void hooksDefaultOff()
    {
        NotificationBell bell;
        QSignalSpy requested(&bell, &NotificationBell::panelRequested);
        bell.setUnreadCount(12);
        QCOMPARE(bell.badgeText(), u"9+"_s);
        bell.togglePanel();
        QVERIFY(bell.panelOpen());
        bell.togglePanel();
        QVERIFY(!bell.panelOpen());
        // Two toggles give one signal: opening the panel requests it, closing does not.
        QCOMPARE(requested.count(), 1);

        AvailabilityHook availability;
        // The hook starts hidden and away, so a frame that never sets it up shows nothing.
        QVERIFY(!availability.shown());
        QCOMPARE(availability.title(), u"Away"_s);
        availability.setAvailable(true);
        QCOMPARE(availability.title(), u"Checked in"_s);
    }
};

// Supplies main with an application object, which the timers and coroutines above need for their
// event loop. The moc include after it is required because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestShellLayout)
#include "tst_shell_layout.moc"
