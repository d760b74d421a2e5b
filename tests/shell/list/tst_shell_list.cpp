// SPDX-License-Identifier: GPL-3.0-or-later
// The shared paged list model against a fake organisation service that pages
// a list of names: paging and the address, search delay, stale answers,
// failures, and the step back after a delete.

#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "shell/list/PagedListModel.h"
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {
// Drives a small PagedListModel subclass through paging, search and deletion, and compares the
// rows it holds, the requests the service received, and the router's address and history. Each
// test builds a Rig first and then a model from the rig's options, so the model is destroyed
// before the router and services it points to. Requests reach the fake service, whose handlers
// read the rig's store, so a deletion shows in the next page. The search delay runs on a manual
// clock while answers arrive through the event loop, so a test advances the scheduler first and
// then waits for settled.
const QString ThingsPath = u"/api/things"_s;

/// A screen's model as a developer writes one: its request, its reader, its roles.
class ThingListModel : public PagedListModel {
    Q_OBJECT
public:
    // The client is kept by reference and must outlive the model. With abortable false the model's
    // own abort signal is withheld from the request, so a superseded request still brings its
    // answer back.
    ThingListModel(ApiClient &api, Options options, bool abortable = true)
        : PagedListModel(std::move(options))
        , m_api(api)
        , m_abortable(abortable)
    { }
    int answers = 0; // answers that came back to fetch(), taken or not

protected:
    QCoro::Task<ApiResponse> fetch(PageRequest r) override
    {
        // The guard has to be taken before co_await: the model may be destroyed while the request
        // is under way, and the coroutine would then resume with a dangling this.
        QPointer<ThingListModel> self(this);
        const QueryItems query { { u"page"_s, r.page }, { u"limit"_s, r.limit }, { u"q"_s, r.query } };
        // An empty token stands in for the model's own, so aborting the older request does not
        // reach the client.
        const RequestOptions options = RequestOptions::get(m_abortable ? r.abort : AbortToken());
        const ApiResponse res = co_await m_api.orgCall(nickname(), ThingsPath, query, options);
        // Counts before the base class decides whether to use the answer, so a test can tell that
        // a dropped answer really arrived.
        if (self) ++answers;
        co_return res;
    }
    // The order matters: the first key gets the role Qt::UserRole + 1, which the paging test reads
    // as "id".
    QStringList roleKeys() const override { return { u"id"_s, u"name"_s }; }
    // The keys must match roleKeys(). toString() turns a missing or non-string value into an empty
    // string, so a numeric id would be lost; the store sends ids as strings.
    QVariantMap readRow(const QJsonObject &item) const override
    {
        QVariantMap row;
        row.insert(u"id"_s, item.value(u"id"_s).toString());
        row.insert(u"name"_s, item.value(u"name"_s).toString());
        return row;
    }

private:
    ApiClient &m_api;
    bool m_abortable;
};

/// The service's side: names paged and searched as the organisation service does.
struct ThingStore {
    // The position in this list is the order of the pages, and the DELETE handler shortens it in
    // place.
    QStringList names;

    explicit ThingStore(int n)
    {
        for (int i = 1; i <= n; ++i)
            names << u"thing %1"_s.arg(i);
    }
    // Searches first and cuts the page afterwards, so total and totalPages count the matches and
    // not all names. With 5 matches, page 2 and limit 2 it skips 2, returns "thing 3" and "thing
    // 4", and reports (5 + 2 - 1) / 2 = 3 pages.
    Answer page(const FakeService::Received &r) const
    {
        // A missing or unreadable number becomes 0 through toInt() and is raised to 1. For the
        // limit this also prevents a division by zero below.
        const int page = std::max(1, r.query.queryItemValue(u"page"_s).toInt());
        const int limit = std::max(1, r.query.queryItemValue(u"limit"_s).toInt());
        const QString q = r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
        QStringList matches;
        // An empty search text is contained in every name, so a request without q matches them
        // all.
        for (const QString &n : names)
            if (n.contains(q, Qt::CaseInsensitive)) matches << n;
        QJsonArray items;
        // A page past the end gives no items but still the true total. The id is what follows the
        // first space: "thing 12" has the id "12".
        for (const QString &n : matches.mid((page - 1) * limit, limit))
            items.append(QJsonObject { { u"id"_s, n.section(u' ', 1) }, { u"name"_s, n } });
        const int total = int(matches.size());
        return Answer::ok(QJsonObject { { u"items"_s, items },
            { u"pagination"_s,
                QJsonObject { { u"page"_s, page }, { u"limit"_s, limit }, { u"total"_s, total },
                    { u"totalPages"_s, std::max(1, (total + limit - 1) / limit) } } } });
    }
};

// The clock is declared before the scheduler and the toasts, which are built from it. The request
// handlers capture this, so a rig must stay where it was constructed.
struct Rig {
    ServiceHarness h;
    ThingStore store;
    ManualClock clock;
    ManualScheduler scheduler { clock };
    ConfirmDialogService confirm;
    ToastService toasts { clock };

    explicit Rig(const QString &location, int things = 5)
        : store(things)
    {
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(u"/acme/dashboard"_s);
        // The address has to be in place before a model is built, because the tests expect page
        // and query to be read from it at construction.
        h.router.navigate(location);
        h.org.setHandler("GET", ThingsPath, [this](const auto &r) { return store.page(r); });
        h.org.setHandler("DELETE", ThingsPath, [this](const FakeService::Received &r) {
            // Rebuilds the name from the id, so id 5 removes "thing 5". An unknown id removes
            // nothing and is still answered with ok.
            store.names.removeAll(u"thing "_s + r.query.queryItemValue(u"id"_s));
            return Answer::ok();
        });
    }
    // The options carry pointers into this rig, so the rig must outlive each model made from them.
    // With a page size of 2, the default 5 things make three pages, the last with a single row.
    PagedListModel::Options options(int pageSize = 2)
    {
        PagedListModel::Options o(h.router);
        o.scheduler = &scheduler;
        o.confirm = &confirm;
        o.toasts = &toasts;
        o.pageSize = pageSize;
        return o;
    }
    QStringList names(const PagedListModel &m) const
    {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.get(i).value(u"name"_s).toString();
        return out;
    }
    // Call it only after a GET has arrived: last() needs a list that is not empty.
    QUrlQuery lastQuery() const { return h.org.received("GET", ThingsPath).last().query; }
};
} // namespace

class TestShellList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesFollowAndFillTheAddress()
    {
        Rig rig(u"/acme/things?page=2&q=thing"_s);
        ThingListModel m(*rig.h.api, rig.options());
        QCOMPARE(m.page(), 2);
        QCOMPARE(m.query(), u"thing"_s);
        // Nothing has been requested yet, and a list that has not loaded does not count as empty.
        QVERIFY(!m.loading() && !m.empty());

        // wait() needs a signal emitted after it is called, which works here because an answer
        // comes only once the event loop runs.
        QSignalSpy settled(&m, &PagedListModel::settled);
        m.reload();
        QVERIFY(m.loading());
        QCOMPARE(m.placeholderCount(), 2);
        QVERIFY(settled.wait());
        QCOMPARE(rig.lastQuery().queryItemValue(u"page"_s), u"2"_s);
        QCOMPARE(rig.lastQuery().queryItemValue(u"limit"_s), u"2"_s);
        QCOMPARE(rig.lastQuery().queryItemValue(u"q"_s), u"thing"_s);
        QCOMPARE(rig.names(m), (QStringList { u"thing 3"_s, u"thing 4"_s }));
        QCOMPARE(m.totalPages(), 3);
        QCOMPARE(m.total(), 5);
        QVERIFY(m.hasPrev() && m.hasNext() && !m.loading() && !m.empty());
        QCOMPARE(m.data(m.index(1), Qt::UserRole + 1).toString(), u"4"_s); // the "id" role

        // Next: a new history entry, so Back returns to page 2.
        const auto history = rig.h.router.history().size();
        m.nextPage();
        // The whole text is compared, so the order counts: the changed page goes behind the q that
        // was already there.
        QCOMPARE(rig.h.router.location(), u"/acme/things?q=thing&page=3"_s);
        QCOMPARE(rig.h.router.history().size(), history + 1);
        QVERIFY(settled.wait());
        QCOMPARE(rig.names(m), QStringList { u"thing 5"_s });
        QVERIFY(!m.hasNext());

        // Only the router is told to go back; the model has to notice the new address and load
        // page 2 by itself.
        rig.h.router.back();
        QVERIFY(settled.wait());
        QCOMPARE(m.page(), 2);
        QCOMPARE(rig.names(m), (QStringList { u"thing 3"_s, u"thing 4"_s }));

        // Prev to page 1 leaves the page out of the address.
        m.prevPage();
        QCOMPARE(rig.h.router.location(), u"/acme/things?q=thing"_s);
        QVERIFY(settled.wait());
        QVERIFY(!m.hasPrev());

        // Another screen's address is never written or followed.
        rig.h.router.navigate(u"/acme/other?page=3"_s);
        // The model was on page 1, so it moves to 2 and loads, while the other screen's page=3 is
        // neither taken over nor overwritten.
        m.nextPage();
        QCOMPARE(rig.h.router.location(), u"/acme/other?page=3"_s);
        QVERIFY(settled.wait());
        QCOMPARE(m.page(), 2);
    }

    void searchWaitsAndReplacesTheEntry()
    {
        Rig rig(u"/acme/things?page=3"_s, 12);
        ThingListModel m(*rig.h.api, rig.options());
        m.setSearchDelayMs(300);
        QSignalSpy settled(&m, &PagedListModel::settled);
        // Taken before the searches, to show that a search replaces the current entry and adds
        // none.
        const auto history = rig.h.router.history().size();

        m.setQuery(u"1"_s);
        m.setQuery(u"1 "_s); // outer spaces: no new search
        m.setQuery(u"thing 1"_s);
        // One millisecond short of the delay nothing may start; the next step completes the 300
        // and starts the one search.
        rig.scheduler.advance(299);
        QVERIFY(!m.loading());
        rig.scheduler.advance(1);
        QVERIFY(m.loading());
        QVERIFY(settled.wait());
        QCOMPARE(rig.h.org.count("GET", ThingsPath), 1);
        QCOMPARE(rig.lastQuery().queryItemValue(u"q"_s, QUrl::FullyDecoded), u"thing 1"_s);
        // A new search starts over on page 1, although the address began with page 3, and page 1
        // is then left out of the address.
        QCOMPARE(m.page(), 1);
        // The search also matches "thing 11" and "thing 12", but a page holds two rows.
        QCOMPARE(rig.names(m), (QStringList { u"thing 1"_s, u"thing 10"_s }));
        QCOMPARE(rig.h.router.query().queryItemValue(u"q"_s, QUrl::FullyDecoded), u"thing 1"_s);
        QVERIFY(!rig.h.router.query().hasQueryItem(u"page"_s));
        QCOMPARE(rig.h.router.history().size(), history);

        // Text with the query's own delimiters survives the address.
        m.setQuery(u"a&b+c=d"_s);
        rig.scheduler.advance(300);
        QVERIFY(settled.wait());
        QCOMPARE(rig.h.router.query().queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a&b+c=d"_s);
        QCOMPARE(rig.lastQuery().queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a&b+c=d"_s);
        // No name contains this text. An answered search without rows is empty, unlike a list that
        // has not loaded.
        QVERIFY(m.empty());
        QCOMPARE(rig.h.router.history().size(), history);
    }

    void staleAnswersAreDropped_data()
    {
        QTest::addColumn<bool>("abortable");
        QTest::newRow("superseded request aborted") << true;
        QTest::newRow("answer that still arrives") << false;
    }
    void staleAnswersAreDropped()
    {
        QFETCH(bool, abortable);
        Rig rig(u"/acme/things"_s, 30);
        ThingListModel m(*rig.h.api, rig.options(), abortable);
        // Even a delay of 0 goes through the scheduler, so each search below needs its advance(0).
        m.setSearchDelayMs(0);
        // The first search ("thing 2") is held; the second ("thing 3") answers at once.
        rig.h.org.enqueue("GET", ThingsPath,
            rig.store.page([] {
                // The held answer is worked out beforehand from a request built by hand: page 1 of
                // "thing 2", whose rows differ from those of the second search.
                FakeService::Received r;
                r.query = QUrlQuery(u"page=1&limit=2&q=thing%202"_s);
                return r;
            }()).held());
        m.setQuery(u"thing 2"_s);
        rig.scheduler.advance(0);
        // The first request must have reached the service before the second search starts;
        // otherwise the second could receive the held answer.
        QTRY_COMPARE(rig.h.org.heldCount(), 1);
        m.setQuery(u"thing 3"_s);
        rig.scheduler.advance(0);
        // Starts counting after both searches were started, so a late answer that was wrongly
        // taken would raise the count to 2.
        QSignalSpy settled(&m, &PagedListModel::settled);
        QVERIFY(settled.wait());
        // (An aborted request's connection is gone: nothing left to answer.)
        if (!abortable) rig.h.org.releaseHeld();
        // Both calls return to fetch(), the aborted one too. Only after that do the unchanged rows
        // prove that the old answer was dropped.
        QTRY_COMPARE(m.answers, 2);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(rig.names(m), (QStringList { u"thing 3"_s, u"thing 30"_s }));
        QCOMPARE(m.query(), u"thing 3"_s);
    }

    void failureKeepsTheRows()
    {
        Rig rig(u"/acme/things"_s);
        ThingListModel m(*rig.h.api, rig.options());
        QSignalSpy settled(&m, &PagedListModel::settled);
        m.reload();
        QVERIFY(settled.wait());
        // A queued answer replaces the handler's for one request. Its message becomes the error
        // text, and the two rows already loaded stay.
        rig.h.org.enqueue("GET", ThingsPath,
            Answer::json(500, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Database down"_s } }));
        m.reload();
        QVERIFY(settled.wait());
        QCOMPARE(m.error(), u"Database down"_s);
        QCOMPARE(m.count(), 2);
        QVERIFY(!m.empty() && !m.loading());
        // Without a body there is no message to show, so the model falls back to its own text.
        rig.h.org.enqueue("GET", ThingsPath, Answer::empty(502));
        m.reload();
        QVERIFY(m.error().isEmpty()); // a new attempt clears the box
        QVERIFY(settled.wait());
        QCOMPARE(m.error(), u"Failed to load data"_s);
    }

    void deleteStepsBackWhenThePageEmpties_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("things");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("after");
        // Page 3 of 5 things holds only "thing 5". Deleting it leaves 4 names on 2 pages, so the
        // model has to move to page 2.
        QTest::newRow("last row of the last page") << u"/acme/things?page=3"_s << u"5"_s << 5 << 2
                                                   << QStringList { u"thing 3"_s, u"thing 4"_s }
                                                   << u"/acme/things?page=2"_s;
        // Page 2 held "thing 3" and "thing 4"; once the first is gone, "thing 5" moves up from
        // page 3 to fill it.
        QTest::newRow("a page that keeps rows stays") << u"/acme/things?page=2"_s << u"3"_s << 5 << 2
                                                      << QStringList { u"thing 4"_s, u"thing 5"_s }
                                                      << u"/acme/things?page=2"_s;
        // There is no page before the first, so the model stays there with no rows.
        QTest::newRow("the only row: page 1, empty") << u"/acme/things"_s << u"1"_s << 1 << 1
                                                     << QStringList() << u"/acme/things"_s;
    }
    void deleteStepsBackWhenThePageEmpties()
    {
        QFETCH(QString, location);
        QFETCH(QString, id);
        QFETCH(int, things);
        Rig rig(location, things);
        ThingListModel m(*rig.h.api, rig.options());
        QSignalSpy settled(&m, &PagedListModel::settled);
        m.reload();
        QVERIFY(settled.wait());
        const auto history = rig.h.router.history().size();

        PagedListModel::Removal removal;
        ApiClient &api = *rig.h.api;
        // A callable and not a started request: nothing is sent until the question is accepted,
        // and the same removal can be used twice.
        removal.send = [&api, id] {
            return api.orgCall(u"acme"_s, ThingsPath, { { u"id"_s, id } }, RequestOptions::bare("DELETE"));
        };
        removal.confirm.message = u"Delete this thing?"_s;
        removal.successText = u"Thing deleted"_s;

        // Cancelled: nothing is sent.
        auto cancelled = m.remove(removal);
        // remove() runs as far as the question at once. The dialog must be answered before waiting
        // on the task, which could not finish otherwise.
        QVERIFY(rig.confirm.isOpen());
        rig.confirm.reject();
        QVERIFY(!QCoro::waitFor(std::move(cancelled)));
        QCOMPARE(rig.h.org.count("DELETE", ThingsPath), 0);

        auto task = m.remove(removal);
        QVERIFY(rig.confirm.isOpen());
        rig.confirm.accept();
        QVERIFY(QCoro::waitFor(std::move(task)));
        QCOMPARE(rig.h.org.count("DELETE", ThingsPath), 1);
        // The rows are compared without another wait, so the task may end only after the page has
        // been loaded again.
        QTEST(m.page(), "page");
        QTEST(rig.names(m), "names");
        QTEST(rig.h.router.location(), "after");
        // Stepping back replaces the entry of the vanished page, so Back does not lead to it.
        QCOMPARE(rig.h.router.history().size(), history);
        QCOMPARE(m.empty(), m.count() == 0);
        QCOMPARE(rig.toasts.toasts().last().title, u"Thing deleted"_s);
    }

    void failedDeleteIsToldAndKeepsThePage()
    {
        Rig rig(u"/acme/things?page=3"_s);
        ThingListModel m(*rig.h.api, rig.options());
        QSignalSpy settled(&m, &PagedListModel::settled);
        m.reload();
        QVERIFY(settled.wait());
        // The refusal is used in place of the DELETE handler, so the store keeps "thing 5".
        rig.h.org.enqueue("DELETE", ThingsPath,
            Answer::json(422, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Not allowed"_s } }));
        PagedListModel::Removal removal;
        ApiClient &api = *rig.h.api;
        removal.send = [&api] {
            return api.orgCall(u"acme"_s, ThingsPath, { { u"id"_s, u"5"_s } }, RequestOptions::bare("DELETE"));
        };
        // No question was set in this removal, so it goes ahead without one; nothing here would
        // accept a dialog.
        QVERIFY(!QCoro::waitFor(m.remove(removal)));
        QCOMPARE(rig.toasts.toasts().last().title, u"Not allowed"_s);
        QCOMPARE(rig.toasts.toasts().last().kind, u"error"_s);
        QCOMPARE(m.page(), 3);
        QCOMPARE(rig.names(m), QStringList { u"thing 5"_s });
    }
};

QTEST_GUILESS_MAIN(TestShellList)
#include "tst_shell_list.moc"
