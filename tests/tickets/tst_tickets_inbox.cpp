// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"
#include "tickets/inbox/InboxPollScheduler.h"
#include "tickets/inbox/InboxRules.h"
#include "tickets/inbox/TicketInboxViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Tests the ticket inbox on two levels: the Inbox functions are called directly, mostly with
// tables of input and expected output, and TicketInboxViewModel runs against a fake service. A
// view model test sets the address and the service's answers first, then calls make() and start(),
// and waits with QTRY macros for replies to arrive. Delays such as the filter change or the silent
// refresh pass only when the test advances the manual scheduler. Queued answers are used up before
// the default for the same path, so their order decides which request gets which rows.
const QString OrgId = u"org-1"_s;

// The message time is fixed, so messageMerge() can tell when an event has replaced it.
QJsonObject ticket(const QString &id, const QString &status = u"Open"_s, int unread = 0)
{
    return QJsonObject { { u"id"_s, id }, { u"ticket_number"_s, u"T-"_s + id }, { u"title"_s, u"Ticket "_s + id },
        { u"status_name"_s, status }, { u"unread_count"_s, unread },
        { u"last_message_at"_s, u"2026-12-31T09:00:00Z"_s } };
}

/// A list answer with \a ids on a page of a list of \a total.
FakeService::Answer page(const QStringList &ids, int total, int pageNo = 1, const QString &status = u"Open"_s)
{
    QJsonArray items;
    for (const QString &id : ids) items.append(ticket(id, status));
    // The page count rounds up at ten a page: a total of 1 gives 1 page, 20 gives 2 and 30 gives
    // 3. The total need not match the ids given, so one row can stand for page 3 of a list of 30.
    return FakeService::Answer::ok(QJsonObject { { u"items"_s, items },
        { u"pagination"_s, QJsonObject { { u"page"_s, pageNo }, { u"limit"_s, 10 }, { u"total"_s, total },
                               { u"totalPages"_s, (total + 9) / 10 } } } });
}

// Ids come in display order, so comparing the list checks the sorting as well as which rows are
// there.
QStringList shownIds(TicketInboxViewModel &vm)
{
    QStringList ids;
    for (const TicketRowView &r : vm.rows()->rows()) ids.append(r.id);
    return ids;
}

// Wraps a plain value as a task for the permission callback. It awaits nothing, so no event or
// clock step is needed to finish it.
QCoro::Task<bool> answer(bool value)
{
    co_return value;
}
} // namespace

class TestTicketsInbox : public QObject {
    Q_OBJECT

    /// The inbox against the fake service, on a clock the test moves.
    struct Rig : ServiceHarness {
        // Signs in and gives default answers for the counts and for marking t1 as read, which the
        // view model asks for alongside the lists. The 4 unread is the starting count in
        // openingAnUnreadTicket().
        Rig()
        {
            addOrganisation(u"acme"_s, OrgId);
            signIn();
            org.setDefault("GET", u"/api/tickets/counts"_s, FakeService::Answer::ok(QJsonObject { { u"unread"_s, 4 } }));
            org.setDefault("PUT", u"/api/tickets/t1/read"_s, FakeService::Answer::ok());
        }
        std::unique_ptr<TicketInboxViewModel> make(bool orgWide = false)
        {
            // The dependencies are raw pointers into this rig, so the rig must outlive the view
            // model. Tests declare the rig first and the view model after it, which destroys them
            // in the right order.
            TicketInboxViewModel::Deps deps;
            deps.api = api.get();
            deps.router = &router;
            deps.clock = &clock;
            deps.scheduler = &scheduler;
            // Captured by value, because the callback is still called after make() has returned.
            // It gives the same answer whatever organisation is asked about.
            deps.organisationWideAllowed = [orgWide](QString) { return answer(orgWide); };
            return std::make_unique<TicketInboxViewModel>(std::move(deps));
        }
        // Has to stay above the scheduler: members are initialised in the order of declaration and
        // the scheduler is built on this clock.
        ManualClock clock;
        ManualScheduler scheduler { clock };
    };

private Q_SLOTS:
    void filterTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filterType");
        QTest::addColumn<QString>("countKey");
        QTest::newRow("mine") << u"MyTickets"_s << u"my_tickets"_s << u"my_tickets"_s;
        // The names cross over: the key "Open" is sent as "open_status", while the type "open"
        // belongs to "AllActive" in the next row.
        QTest::newRow("open") << u"Open"_s << u"open_status"_s << u"open"_s;
        QTest::newRow("org active") << u"AllActive"_s << u"open"_s << u"all_active"_s;
        QTest::newRow("org all") << u"AllTickets"_s << u"all"_s << u"all_tickets"_s;
        QTest::newRow("waiting") << u"WaitingCustomer"_s << u"waiting_customer"_s << u"waiting_customer"_s;
    }
    void filterTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, filterType);
        QFETCH(QString, countKey);
        const auto f = Inbox::parseFilter(key);
        QVERIFY(f);
        QCOMPARE(Inbox::info(*f).filterType.toString(), filterType);
        QCOMPARE(Inbox::info(*f).countKey.toString(), countKey);
        // Closes the round trip, from key to filter and back to the same key.
        QCOMPARE(Inbox::info(*f).key.toString(), key);
    }

    void filterOrderAndUnknownKeys()
    {
        QCOMPARE(Inbox::filters().size(), 14);
        // The table is in the order of the enum, so entry i must hold the filter with value i. A
        // filter added to one has to be added to the other at the same place.
        for (int i = 0; i < Inbox::filters().size(); ++i) QCOMPARE(int(Inbox::filters().at(i).filter), i);
        // Keys are matched with their case, and an empty key is no filter either.
        QVERIFY(!Inbox::parseFilter(u"mytickets"));
        QVERIFY(!Inbox::parseFilter(u""));
    }

    void advancedQueryOrder()
    {
        Inbox::AdvancedFilter f;
        // This one switch becomes two query items, participant_only and sla_breached, which come
        // last in the expected names.
        f.mySlaBreaches = true;
        // Two of the four rows survive: " gold " is trimmed to "gold", the blank value is dropped,
        // and so is the row without a field id.
        f.fieldRows = { { u"f-sel"_s, u" gold "_s }, { u"f-text"_s, u"acme"_s }, { u"f-none"_s, u"  "_s },
            { QString(), u"x"_s } };
        f.assigneeId = u"a1"_s;
        f.statusIds = { u"s1"_s, u"s2"_s };
        f.slaNearing = u"resolution"_s;
        // Zero minutes sends nothing: the names below hold sla_nearing but no entry for the
        // minutes.
        f.slaNearingMinutes = 0;
        f.slaPolicyId = u"p1"_s;
        // The second argument gives the type of each field, which picks the operator: "select"
        // compares with "eq" and "text" with "ilike".
        const QueryItems q = Inbox::advancedQuery(f, { { u"f-sel"_s, u"select"_s }, { u"f-text"_s, u"text"_s } });
        QStringList names;
        for (const auto &[name, value] : q) names.append(name);
        // The fields were set in another order above, so this shows that the function fixes the
        // order itself. The lookups by index below rely on it.
        QCOMPARE(names, (QStringList { u"sla_policy_id"_s, u"sla_nearing"_s, u"ticket_status_ids"_s,
                            u"assigned_agent_id"_s, u"cf_filters"_s, u"participant_only"_s, u"sla_breached"_s }));
        QCOMPARE(q.at(2).second.toString(), u"s1,s2"_s);
        const QJsonArray cf = QJsonDocument::fromJson(q.at(4).second.toString().toUtf8()).array();
        QCOMPARE(cf.size(), 2);
        QCOMPARE(cf.at(0)[u"value"_s].toString(), u"gold"_s);
        QCOMPARE(cf.at(0)[u"op"_s].toString(), u"eq"_s);
        QCOMPARE(cf.at(1)[u"op"_s].toString(), u"ilike"_s);
        QVERIFY(Inbox::advancedQuery(Inbox::AdvancedFilter(), {}).isEmpty());
        // The cache tells advanced filters apart.
        QVERIFY(Inbox::cacheKey(InboxFilter::Open, 1, q) != Inbox::cacheKey(InboxFilter::Open, 1, {}));
        // The page is part of the key too, so page 2 is not served with the rows of page 1.
        QVERIFY(Inbox::cacheKey(InboxFilter::Open, 1, {}) != Inbox::cacheKey(InboxFilter::Open, 2, {}));
    }

    void address_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("any");
        QTest::addColumn<int>("nearingMinutes");
        // The defaults that the other rows fall back to: MyTickets, page 1, no statuses, no breach
        // choice and 60 minutes.
        QTest::newRow("empty") << QVariantMap() << int(InboxFilter::MyTickets) << 1 << QStringList() << false
                               << false << 60;
        // A page below 1 and an unknown filter fall back to the defaults instead of failing.
        QTest::newRow("page 0 and odd filter")
            << QVariantMap { { u"page"_s, u"0"_s }, { u"filter"_s, u"Nope"_s } } << int(InboxFilter::MyTickets) << 1
            << QStringList() << false << false << 60;
        QTest::newRow("not a number") << QVariantMap { { u"page"_s, u"x"_s }, { u"filter"_s, u"Closed"_s } }
                                      << int(InboxFilter::Closed) << 1 << QStringList() << false << false << 60;
        // A single ticket_status_id ends up in the same list as the plural form, and "true" means
        // the agent's own breaches.
        QTest::newRow("single status, breach")
            << QVariantMap { { u"page"_s, u"3"_s }, { u"ticket_status_id"_s, u"s9"_s }, { u"sla_breached"_s, u"true"_s } }
            << int(InboxFilter::MyTickets) << 3 << QStringList { u"s9"_s } << true << false << 60;
        // "all" means any breach and leaves the agent's own switch off. Minutes of -5 fall back to
        // 60, and "a,,b" gives two ids because the empty part is skipped.
        QTest::newRow("all breaches, minutes")
            << QVariantMap { { u"sla_breached"_s, u"all"_s }, { u"sla_nearing_minutes"_s, u"-5"_s },
                   { u"ticket_status_ids"_s, u"a,,b"_s } }
            << int(InboxFilter::MyTickets) << 1 << QStringList { u"a"_s, u"b"_s } << false << true << 60;
        QTest::newRow("minutes kept") << QVariantMap { { u"sla_nearing_minutes"_s, u"15"_s } }
                                      << int(InboxFilter::MyTickets) << 1 << QStringList() << false << false << 15;
    }
    void address()
    {
        QFETCH(QVariantMap, query);
        const Inbox::AddressState s = Inbox::readAddress(query);
        // QTEST compares with the named column of the current row, so the names here must match
        // those added in address_data().
        QTEST(int(s.filter), "filter");
        QTEST(s.page, "page");
        QTEST(s.advanced.statusIds, "statuses");
        QTEST(s.advanced.mySlaBreaches, "mine");
        QTEST(s.advanced.anyBreach, "any");
        QTEST(s.advanced.slaNearingMinutes, "nearingMinutes");
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("assigned");
        QTest::addColumn<bool>("showingOpen");
        QTest::addColumn<QString>("text");
        // An open ticket with an agent reads "In Progress", unless the list being shown is the
        // open one. Without an agent it stays "Open".
        QTest::newRow("assigned open") << u"open"_s << true << false << u"In Progress"_s;
        QTest::newRow("any case") << u"OPEN"_s << true << false << u"In Progress"_s;
        QTest::newRow("looking at open") << u"Open"_s << true << true << u"Open"_s;
        QTest::newRow("unassigned") << u"Open"_s << false << false << u"Open"_s;
        QTest::newRow("other") << u"Pending"_s << true << false << u"Pending"_s;
        // A ticket without a status name is shown as "Open".
        QTest::newRow("none") << QString() << false << false << u"Open"_s;
    }
    void rowTexts()
    {
        QFETCH(QString, status);
        QFETCH(bool, assigned);
        QFETCH(bool, showingOpen);
        TicketRowView row;
        row.ticketStatusName = status;
        // The agent's id alone makes a row count as assigned; no name is set.
        if (assigned) row.assignedAgentId = u"a1"_s;
        QTEST(Inbox::statusText(row, showingOpen), "text");
    }

    void relativeTimes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Below 60 seconds the text has no number. Above that the largest unit that fits is used
        // and rounded down: 150 seconds is 2 minutes, and one second short of two days is 1 day.
        QTest::newRow("now") << qint64(59) << u"Just now"_s;
        QTest::newRow("minute") << qint64(60) << u"1 minute ago"_s;
        QTest::newRow("minutes") << qint64(150) << u"2 minutes ago"_s;
        QTest::newRow("day") << qint64(86400 * 2 - 1) << u"1 day ago"_s;
        // A month counts as 30 days and a year as 365, both in seconds.
        QTest::newRow("months") << qint64(2592000 * 3) << u"3 months ago"_s;
        QTest::newRow("year") << qint64(31536000) << u"1 year ago"_s;
    }
    void relativeTimes()
    {
        QFETCH(qint64, seconds);
        QTEST(Inbox::relativeTime(seconds), "text");
    }

    void compactTimes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("tablet");
        QTest::addColumn<QString>("phone");
        // Zero is raised to one second, so these two forms have no "Just now" as relativeTime()
        // does.
        QTest::newRow("zero") << qint64(0) << u"1s"_s << u"1 second ago"_s;
        QTest::newRow("seconds") << qint64(45) << u"45s"_s << u"45 seconds ago"_s;
        QTest::newRow("minute") << qint64(60) << u"1m"_s << u"1 minute ago"_s;
        // The leftover 59 seconds are dropped. Likewise 95 days give 3 months, and 800 days give 2
        // years.
        QTest::newRow("hours") << qint64(3 * 3600 + 59) << u"3h"_s << u"3 hours ago"_s;
        QTest::newRow("days") << qint64(6 * 86400) << u"6d"_s << u"6 days ago"_s;
        // Weeks are a unit here: 14 days become 2 weeks, while the 6 days above stay days.
        QTest::newRow("weeks") << qint64(7 * 86400 * 2) << u"2w"_s << u"2 weeks ago"_s;
        QTest::newRow("months") << qint64(86400 * 95) << u"3mo"_s << u"3 months ago"_s;
        QTest::newRow("years") << qint64(86400 * 800) << u"2y"_s << u"2 years ago"_s;
    }
    void compactTimes()
    {
        QFETCH(qint64, seconds);
        QTEST(Inbox::shortRelativeTime(seconds), "tablet");
        QTEST(Inbox::wordRelativeTime(seconds), "phone");
    }

    void layoutForWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        // The widths sit on both sides of each boundary, 767 and 768, then 1399 and 1400, so a
        // limit that is off by one pixel fails.
        QTest::newRow("phone") << 767 << u"phone"_s;
        QTest::newRow("tablet from 768") << 768 << u"tablet"_s;
        QTest::newRow("tablet to 1399") << 1399 << u"tablet"_s;
        QTest::newRow("desktop") << 1400 << u"desktop"_s;
    }
    void layoutForWidth()
    {
        QFETCH(int, width);
        QTEST(Inbox::layoutName(Inbox::layoutForWidth(width)), "layout");
    }

    // One view model, three ways of opening a ticket.
    void openingPerLayout()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets?filter=Open"_s);
        QJsonArray items { ticket(u"t1"_s, u"Open"_s, 3), ticket(u"t2"_s) };
        // The ticket with 3 unread messages comes first, so that opening row 0 would show if the
        // tablet layout marked it read.
        rig.org.setDefault("GET", u"/api/tickets"_s, FakeService::Answer::ok(QJsonObject { { u"items"_s, items },
            { u"pagination"_s, QJsonObject { { u"total"_s, 2 } } } }));
        auto vm = rig.make();
        vm->setLayoutName(u"tablet"_s);
        vm->start(u"acme"_s);
        QTRY_COMPARE(vm->rows()->rowCount(), 2);
        const QModelIndex first = vm->rows()->index(0);
        QCOMPARE(vm->rows()->data(first, InboxRowModel::StatusRole).toString(), u"Open"_s);

        // Tablet: a tab, not read marked; maximised until the last tab closes.
        vm->openRow(0);
        QCOMPARE(vm->selectedTab(), u"t1"_s);
        // Still 3: in this layout opening a row selects its tab but leaves the unread count alone.
        QCOMPARE(vm->rows()->rows().first().unreadCount, 3);
        vm->toggleMaximized();
        QVERIFY(vm->maximized());
        vm->closeTab(u"t1"_s);
        QVERIFY(!vm->maximized());

        // Phone: the ticket's own page, with the way back.
        vm->setLayoutName(u"phone"_s);
        // Taken before the row is opened, because openRow() navigates away from the inbox in this
        // layout.
        const QString inbox = rig.router.location();
        vm->openRow(1);
        QCOMPARE(rig.router.path(), u"/acme/tickets/t2"_s);
        QCOMPARE(rig.router.queryMap().value(u"from"_s).toString(), inbox);
        QVERIFY(vm->tabList().isEmpty());
        // Leaves time for an unwanted request to arrive; checked at once, a count of 0 would prove
        // little.
        QTest::qWait(50);
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1/read"_s), 0);
    }

    void slaChips()
    {
        TicketRowView row;
        row.slaPolicyName = u"Gold"_s;
        QCOMPARE(Inbox::slaChip(row), QString()); // no clock
        // The minutes are the difference of the two numbers: 150 - 90 gives 60 over, and further
        // down 75 - 30 gives 45 left.
        row.slaResolution = SlaClockState(SlaClockState::State::Breached, 150, 90);
        QCOMPARE(Inbox::slaChip(row), u"SLA Gold • 60m over"_s);
        // Without the first number the overrun cannot be worked out, so the chip says only that
        // the clock is breached.
        row.slaResolution = SlaClockState(SlaClockState::State::Breached, std::nullopt, 90);
        QCOMPARE(Inbox::slaChip(row), u"SLA Gold • Breached"_s);
        row.slaResolution = SlaClockState(SlaClockState::State::Running, 30, 75);
        QCOMPARE(Inbox::slaChip(row), u"SLA Gold • 45m left"_s);
        row.slaResolution = SlaClockState(SlaClockState::State::Met, 30, 75);
        QCOMPARE(Inbox::slaChip(row), QString());
        row.slaResolution = SlaClockState(SlaClockState::State::Running, 30, 75);
        // A resolution time hides the chip even though the clock state still says Running.
        row.slaResolutionReachedAt = u"2026-12-31T09:00:00Z"_s;
        QCOMPARE(Inbox::slaChip(row), QString());
    }

    void messageMerge()
    {
        QList<TicketRowView> rows;
        // All three rows start with 2 unread messages, the base for the counts checked below.
        for (const QString &id : { u"a"_s, u"b"_s, u"c"_s }) rows.append(TicketRowView::fromJson(ticket(id, u"Open"_s, 2)));
        // The event has no preview, so one is made from the content and cut from 100 characters to
        // 80.
        QJsonObject own { { u"ticket_id"_s, u"c"_s }, { u"content"_s, QString(100, u'x') }, { u"is_own_message"_s, true } };
        QVERIFY(Inbox::mergeMessageEvent(rows, own, 0));
        QCOMPARE(rows.first().id, u"c"_s);
        QCOMPARE(rows.first().unreadCount, 2); // the agent's own message
        QCOMPARE(rows.first().lastMessagePreview.size(), 80);
        QJsonObject theirs { { u"ticket_id"_s, u"b"_s }, { u"preview"_s, u"hi"_s },
            { u"last_message_at"_s, u"2026-12-31T10:00:00Z"_s } };
        QVERIFY(Inbox::mergeMessageEvent(rows, theirs, 0));
        QCOMPARE(rows.first().id, u"b"_s);
        // Someone else's message adds one to the 2 already there.
        QCOMPARE(rows.first().unreadCount, 3);
        QCOMPARE(rows.first().lastMessageAt, u"2026-12-31T10:00:00Z"_s);
        // A count carried by the event replaces the row's own instead of adding to it: 2 becomes
        // 7, not 3.
        theirs.insert(u"unread_count"_s, 7);
        theirs.insert(u"ticket_id"_s, u"a"_s);
        QVERIFY(Inbox::mergeMessageEvent(rows, theirs, 0));
        QCOMPARE(rows.first().unreadCount, 7);
        // An event for a ticket that is not in the list returns false and adds no row.
        QVERIFY(!Inbox::mergeMessageEvent(rows, QJsonObject { { u"ticket_id"_s, u"zz"_s } }, 0));
        QCOMPARE(rows.size(), 3);
    }

    void pollRules()
    {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        InboxPollScheduler poll(scheduler, clock);
        QSignalSpy due(&poll, &InboxPollScheduler::pollDue);
        poll.start(true, true);
        // Three ticks of 15 seconds pass without a poll; the fourth completes the minute.
        scheduler.advance(45000);
        QCOMPARE(due.size(), 0); // connected: once a minute
        scheduler.advance(15000);
        QCOMPARE(due.size(), 1);
        poll.setConnected(false);
        scheduler.advance(15000);
        QCOMPARE(due.size(), 2); // every tick while the channel is down
        poll.setVisible(false);
        scheduler.advance(120000);
        QCOMPARE(due.size(), 2); // hidden: never
        poll.setVisible(true);
        QCOMPARE(due.size(), 3); // shown: at once
        poll.setConnected(true);
        QCOMPARE(due.size(), 4); // the channel came back
        // Setting the same state again is not a change, so no further poll is due.
        poll.setConnected(true);
        QCOMPARE(due.size(), 4);
        poll.stop();
        // Ten minutes would have brought ten polls at the connected rate, so a timer still running
        // after stop() would show.
        scheduler.advance(600000);
        QCOMPARE(due.size(), 4);
    }

    void staleAnswersDropped()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/tickets"_s);
        // These answers are queued rather than set as the default, because each of the three
        // requests in this test needs its own.
        rig.org.enqueue("GET", u"/api/tickets"_s, page({ u"m1"_s }, 1));
        auto vm = rig.make();
        vm->start(u"acme"_s);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"m1"_s });

        // Open's answer is held back; Closed answers at once; then Open's arrives late.
        rig.org.enqueue("GET", u"/api/tickets"_s, page({ u"open1"_s }, 1).held());
        rig.org.enqueue("GET", u"/api/tickets"_s, page({ u"closed1"_s }, 1));
        vm->setFilter(u"Open"_s);
        // The address changes at once, while the request itself waits for the delay advanced
        // below.
        QCOMPARE(rig.router.location(), u"/acme/tickets?filter=Open&page=1"_s);
        rig.scheduler.advance(TicketInboxViewModel::FilterChangeDelayMs);
        // Open's request must have reached the service before the filter changes again. Otherwise
        // Closed's request could take the held answer, which is first in the queue.
        QTRY_COMPARE(rig.org.heldCount(), 1);
        vm->setFilter(u"Closed"_s);
        rig.scheduler.advance(TicketInboxViewModel::FilterChangeDelayMs);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"closed1"_s });
        // Open's request was aborted: its answer can never replace Closed's rows.
        QTest::qWait(100);
        // Still Closed's row after the wait, in which a late answer could have come in.
        QCOMPARE(shownIds(*vm), QStringList { u"closed1"_s });
        QCOMPARE(vm->filterKey(), u"Closed"_s);
        QCOMPARE(rig.org.received("GET", u"/api/tickets"_s).last().query.queryItemValue(u"filter_type"_s), u"closed"_s);
    }

    void unreadNeverShowsClosed()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets?filter=Unread"_s);
        // The second status has spaces around it, so the closed check has to trim before
        // comparing. The service lists the ticket as unread, yet the inbox must leave it out.
        QJsonArray items { ticket(u"u1"_s, u"Open"_s, 1), ticket(u"u2"_s, u" Closed "_s, 3) };
        rig.org.setDefault("GET", u"/api/tickets/unread"_s, FakeService::Answer::ok(QJsonObject { { u"items"_s, items },
            { u"pagination"_s, QJsonObject { { u"total"_s, 2 }, { u"totalPages"_s, 1 } } } }));
        auto vm = rig.make();
        vm->start(u"acme"_s);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"u1"_s });
        // Hiding and showing again makes a poll due at once, without moving the clock.
        vm->poller().setVisible(false);
        vm->poller().setVisible(true); // a poll, through the same reader
        // One request from start() and one from the poll. The count can rise before the reply has
        // been applied, hence the short wait before the rows are checked.
        QTRY_COMPARE(rig.org.count("GET", u"/api/tickets/unread"_s), 2);
        QTest::qWait(50);
        QCOMPARE(shownIds(*vm), QStringList { u"u1"_s });
    }

    void organisationWideNeedsPermission_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("filter");
        QTest::newRow("denied") << false << u"MyTickets"_s;
        QTest::newRow("allowed") << true << u"AllTickets"_s;
    }
    void organisationWideNeedsPermission()
    {
        QFETCH(bool, allowed);
        Rig rig;
        rig.router.navigate(u"/acme/tickets?filter=AllTickets"_s);
        // The answer is the same for every filter, so the rows cannot tell which list was asked
        // for. The checks on filterKey() and on the query do that.
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"x"_s }, 1));
        auto vm = rig.make(allowed);
        vm->start(u"acme"_s);
        // Without the permission the view model falls back to MyTickets, and that filter change
        // waits for the usual delay. With it the list loads without advancing the clock.
        if (!allowed) rig.scheduler.advance(TicketInboxViewModel::FilterChangeDelayMs);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"x"_s });
        QTEST(vm->filterKey(), "filter");
        // No organisation-wide request ever went out without the permission.
        for (const auto &r : rig.org.received("GET", u"/api/tickets"_s))
            QCOMPARE(r.query.queryItemValue(u"filter_type"_s) == u"all", allowed);
        bool offered = false;
        // The filter must also be missing from the offered list when it is not allowed, not merely
        // refused when an address names it.
        for (const QVariant &f : vm->filterList()) offered |= f.toMap().value(u"key"_s).toString() == u"AllTickets";
        QCOMPARE(offered, allowed);
    }

    void liveEvents()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets?page=3"_s);
        // Used once, for the first load of page 3. Later list requests get the default set on the
        // next line.
        rig.org.enqueue("GET", u"/api/tickets"_s, page({ u"p3"_s }, 30, 3));
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"a"_s, u"b"_s }, 30));
        auto vm = rig.make();
        vm->start(u"acme"_s);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"p3"_s });
        // A new ticket while on page 3 takes the view to page 1.
        vm->handleHubMessage(QJsonObject { { u"type"_s, u"NEW_TICKET"_s } });
        // Page and address change within the call, before the new rows arrive.
        QCOMPARE(vm->page(), 1);
        QCOMPARE(rig.router.location(), u"/acme/tickets?filter=MyTickets&page=1"_s);
        QTRY_COMPARE(shownIds(*vm), (QStringList { u"a"_s, u"b"_s }));
        // A message moves its row to the top before any refresh answers.
        const int before = rig.org.count("GET", u"/api/tickets"_s);
        vm->handleHubMessage(QJsonObject { { u"type"_s, u"NEW_MESSAGE"_s },
            { u"data"_s, QJsonObject { { u"ticket_id"_s, u"b"_s }, { u"preview"_s, u"new words"_s } } } });
        QCOMPARE(shownIds(*vm), (QStringList { u"b"_s, u"a"_s }));
        // The default rows have no unread messages, so this event brings the count from 0 to 1.
        QCOMPARE(vm->rows()->rows().first().unreadCount, 1);
        // The event has only scheduled a refresh; the request goes out once the silent refresh
        // delay has passed.
        QCOMPARE(rig.org.count("GET", u"/api/tickets"_s), before);
        rig.scheduler.advance(TicketInboxViewModel::SilentRefreshDelayMs);
        QTRY_COMPARE(rig.org.count("GET", u"/api/tickets"_s), before + 1);
        QTRY_COMPARE(shownIds(*vm), (QStringList { u"a"_s, u"b"_s })); // the service's order wins again
        vm->handleHubMessage(QJsonObject { { u"type"_s, u"MARK_AS_READ"_s }, { u"data"_s, QJsonObject { { u"ticket_id"_s, u"a"_s } } } });
        QCOMPARE(vm->rows()->rows().first().unreadCount, 0);
    }

    void openingAnUnreadTicket()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets"_s);
        QJsonArray items { ticket(u"t1"_s, u"Open"_s, 3), ticket(u"t2"_s) };
        rig.org.setDefault("GET", u"/api/tickets"_s, FakeService::Answer::ok(QJsonObject { { u"items"_s, items },
            { u"pagination"_s, QJsonObject { { u"total"_s, 2 } } } }));
        auto vm = rig.make();
        QSignalSpy read(vm.get(), &TicketInboxViewModel::markedAsRead);
        vm->start(u"acme"_s);
        // Counts and rows come from separate requests, so both are awaited before a row is opened.
        QTRY_COMPARE(vm->counts().unread, 4);
        QTRY_COMPARE(vm->rows()->rowCount(), 2);
        vm->openRow(0);
        // The ticket's 3 unread messages come off the total of 4 at once, before the service has
        // confirmed anything.
        QCOMPARE(vm->counts().unread, 1);
        QCOMPARE(vm->rows()->rows().first().unreadCount, 0);
        QCOMPARE(read.size(), 1);
        QTRY_COMPARE(rig.org.count("PUT", u"/api/tickets/t1/read"_s), 1);
        vm->openRow(1);
        // The ticket already has a tab, so it is selected again and the number of tabs stays at 2.
        vm->openRow(0);
        QCOMPARE(vm->tabList().size(), 2);
        QCOMPARE(vm->selectedTab(), u"t1"_s);
        vm->closeTab(u"t1"_s);
        // Closing the selected tab moves the selection to the one left; closing that too leaves an
        // empty selection.
        QCOMPARE(vm->selectedTab(), u"t2"_s);
        vm->closeTab(u"t2"_s);
        QCOMPARE(vm->selectedTab(), QString());
        // Still one request: on the second opening the ticket had no unread messages left to mark.
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1/read"_s), 1);
    }

    void filterDialog()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets?page=2&sla_breached=true"_s);
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"x"_s }, 30, 2));
        rig.org.setDefault("GET", u"/api/ticket-status"_s, FakeService::Answer::ok(QJsonObject { { u"items"_s,
            QJsonArray { QJsonObject { { u"id"_s, u"s1"_s }, { u"name"_s, u"Open"_s } },
                QJsonObject { { u"id"_s, u"s2"_s }, { u"name"_s, u"Waiting on vendor"_s } } } } }));
        auto vm = rig.make();
        vm->start(u"acme"_s);
        QVERIFY(vm->dialogOpen()); // a link to breached tickets explains itself
        QTRY_COMPARE(vm->dialog()->allStatuses().size(), 2);
        // A reference into the view model's own dialog, usable only as long as the view model
        // lives.
        InboxFilterDialogModel &d = *vm->dialog();
        QVERIFY(d.mySlaBreaches());
        // The search ignores case and matches inside the name, so "VENDOR" finds "Waiting on
        // vendor".
        d.setStatusSearch(u"VENDOR"_s);
        QCOMPARE(d.statuses().size(), 1);
        d.toggleStatus(u"s2"_s);
        d.removeRow(0);
        QCOMPARE(d.rows().size(), 1); // the last row stays
        d.setRowValue(0, u"ignored"_s);
        QCOMPARE(d.rows().first().toMap().value(u"value"_s).toString(), QString()); // no field yet
        d.setRowField(0, u"f1"_s);
        d.setRowValue(0, u"gold"_s);
        // Another field clears the value, since "gold" was entered for f1 and may mean nothing for
        // f2.
        d.setRowField(0, u"f2"_s);
        QCOMPARE(d.rows().first().toMap().value(u"value"_s).toString(), QString());
        vm->applyDialog();
        QVERIFY(!vm->dialogOpen());
        // Applying starts again at page 1, because page 2 belonged to the list before the new
        // filters.
        QCOMPARE(vm->page(), 1);
        QCOMPARE(rig.router.location(), u"/acme/tickets?filter=MyTickets&page=1&ticket_status_ids=s2"_s);
        QTRY_VERIFY(rig.org.received("GET", u"/api/tickets"_s).last().query.queryItemValue(u"ticket_status_ids"_s) == u"s2");
        // What the address writes as "true" goes to the service as "any".
        QCOMPARE(rig.org.received("GET", u"/api/tickets"_s).last().query.queryItemValue(u"sla_breached"_s), u"any"_s);
        QVERIFY(vm->advancedActive());
        vm->clearAdvanced();
        QCOMPARE(rig.router.location(), u"/acme/tickets?filter=MyTickets&page=1"_s);
        QVERIFY(!vm->advancedActive());
    }

    void searchIsNotReplacedByPolls()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets"_s);
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"plain"_s }, 1));
        rig.org.setDefault("GET", u"/api/tickets/search"_s, page({ u"found"_s }, 1));
        auto vm = rig.make();
        vm->start(u"acme"_s);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"plain"_s });
        // Typing alone does not send the search; the request follows once SearchDelayMs has passed
        // without another change here.
        vm->setSearchText(u"printer jam"_s);
        rig.scheduler.advance(TicketInboxViewModel::SearchDelayMs);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"found"_s });
        QCOMPARE(rig.org.received("GET", u"/api/tickets/search"_s).last().query.queryItemValue(u"q"_s), u"printer jam"_s);
        // A poll that sees a change keeps the search results on screen.
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"plain"_s, u"more"_s }, 2));
        vm->poller().setVisible(false);
        vm->poller().setVisible(true);
        // The first load and the poll. Waiting for the second request makes sure that the poll ran
        // before the rows are checked again.
        QTRY_COMPARE(rig.org.count("GET", u"/api/tickets"_s), 2);
        QTest::qWait(50);
        QCOMPARE(shownIds(*vm), QStringList { u"found"_s });
    }

    // A change made in a ticket beside the list reads the page shown again
    // (page 2 here, not page 1), quietly; search results are left alone.
    void changeBesideTheListRefreshesThePageShown()
    {
        Rig rig;
        rig.router.navigate(u"/acme/tickets?page=2"_s);
        // A total of 20 gives two pages, so page 2 exists and the view model can stay on it.
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"t1"_s }, 20, 2));
        auto vm = rig.make();
        vm->start(u"acme"_s);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"t1"_s });
        QCOMPARE(vm->rows()->index(0).data(InboxRowModel::StatusRole).toString(), u"Open"_s);
        // The id stays the same and only the status differs, so a changed row proves that the list
        // was read again.
        rig.org.setDefault("GET", u"/api/tickets"_s, page({ u"t1"_s }, 20, 2, u"Resolved"_s));
        const int before = rig.org.count("GET", u"/api/tickets"_s);
        vm->ticketChanged(u"t1"_s);
        rig.scheduler.advance(TicketInboxViewModel::SilentRefreshDelayMs);
        QTRY_COMPARE(vm->rows()->index(0).data(InboxRowModel::StatusRole).toString(), u"Resolved"_s);
        QCOMPARE(rig.org.received("GET", u"/api/tickets"_s).last().query.queryItemValue(u"page"_s), u"2"_s);
        // One change leads to exactly one more request.
        QCOMPARE(rig.org.count("GET", u"/api/tickets"_s), before + 1);
        QVERIFY(!vm->loading());

        rig.org.setDefault("GET", u"/api/tickets/search"_s, page({ u"found"_s }, 1));
        vm->setSearchText(u"printer"_s);
        rig.scheduler.advance(TicketInboxViewModel::SearchDelayMs);
        QTRY_COMPARE(shownIds(*vm), QStringList { u"found"_s });
        vm->ticketChanged(u"found"_s);
        rig.scheduler.advance(TicketInboxViewModel::SilentRefreshDelayMs);
        QTest::qWait(50);
        // No list request was added while the search was showing, so the count is the same as
        // after the first refresh.
        QCOMPARE(rig.org.count("GET", u"/api/tickets"_s), before + 1);
        QCOMPARE(shownIds(*vm), QStringList { u"found"_s });
    }
};

// Runs without a GUI application. The .moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTicketsInbox)
#include "tst_tickets_inbox.moc"
