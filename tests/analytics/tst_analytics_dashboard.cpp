// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboard's rules as tables, and its view model against an in-process service: the
// figures, a failure with its retry, an older answer that arrives late, the list's paging.
#include "analytics/dashboard/DashboardRules.h"
#include "analytics/dashboard/DashboardViewModel.h"
#include "core/Clock.h"
#include "session/organisations/OrganisationService.h"
#include "support/Accessibility.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Checks the dashboard from the inside out: first the rule functions with fixed inputs, then the
// view model on a Rig whose organisation service gives scripted answers, and last the real QML
// page drawn from that view model. The tests that load data script the answer first, then run
// load() or refresh(), and then read the view model's properties. Each of them makes its own Rig,
// so no log, queue or router state passes from one to the next. The two QML plugins are linked in
// statically, so they are imported by name here.
Q_IMPORT_QML_PLUGIN(Ombrel_AnalyticsPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;
namespace R = DashboardRules;

namespace {

const QString DashboardPath = u"/api/dashboard"_s;

// Makes n tickets numbered from 1: ticket 1 is TCK-1001, "Printer jam 1". Odd ones have priority
// high and even ones low, which the paging test counts on: 9 tickets hold 5 high ones.
QJsonArray recent(int n, const QString &status = u"Open"_s)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(QJsonObject { { u"id"_s, u"t"_s + QString::number(i) },
            { u"ticket_number"_s, u"TCK-"_s + QString::number(1000 + i) },
            { u"title"_s, u"Printer jam "_s + QString::number(i) }, { u"status_name"_s, status },
            { u"priority"_s, i % 2 ? u"high"_s : u"low"_s },
            { u"created_at"_s, u"2026-12-30T10:00:00Z"_s }, { u"agent_name"_s, u"Dana"_s } });
    return out;
}

// The rate of 130 exercises the cap on the progress value and 59.6 minutes the rounding up to a
// full hour; viewModelShowsTheSummary expects both results.
QJsonObject summary(int open, int tickets = 3)
{
    return { { u"stats"_s, QJsonObject { { u"total"_s, 10 }, { u"open"_s, open } } },
        { u"my_performance"_s,
            QJsonObject { { u"completion_rate"_s, 130 }, { u"avg_response_minutes"_s, 59.6 } } },
        { u"recent_tickets"_s, recent(tickets) } };
}

// A harness with a signed-in user, one organisation and the view model under test. The harness
// base is built first, so api and state exist when the members take them, and it is destroyed
// last.
struct Rig : ServiceHarness {
    Rig()
    {
        // This body runs after the members are built, so the view model exists before the
        // organisation and the token are stored and has to look them up later.
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn(FakeService::jwt({ { u"sub"_s, u"u1"_s }, { u"name"_s, u"Dana Demo"_s } }));
    }
    // Half past nine in local time, hence the "Good morning" in the tests below.
    ManualClock clock { QDateTime(QDate(2026, 12, 31), QTime(9, 30)).toMSecsSinceEpoch() };
    OrganisationService organisations { *api, *state, u"app"_s };
    DashboardViewModel vm { *api, *state, organisations, clock, u"acme"_s };
};

// Writes the pager as text, with the current page in brackets: page 1 of 2 becomes "[1] 2".
QString buttons(int current, int pages)
{
    QStringList out;
    for (const R::PageButton &b : R::pageButtons(current, pages))
        out << (b.current ? u"["_s + b.label() + u"]"_s : b.label());
    return out.join(u' ');
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot it
// is named after, which then runs once per row.
class TestAnalyticsDashboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of the changes of unit. Values are rounded before the unit is
    // chosen, so 59.6 minutes count as 60 and read as an hour, not as "60m".
    void durations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("overrun under an hour") << u"overrun"_s << 59.0 << u"59m over"_s;
        QTest::newRow("overrun 59.6 min is an hour") << u"overrun"_s << 59.6 << u"1h over"_s;
        QTest::newRow("overrun exactly 60") << u"overrun"_s << 60.0 << u"1h over"_s;
        QTest::newRow("overrun 90 rounds up") << u"overrun"_s << 90.0 << u"2h over"_s;
        // 1439 / 60 is 23.98 hours, which rounds to 24 and so already counts as a day.
        QTest::newRow("overrun 1439 is a day") << u"overrun"_s << 1439.0 << u"1d over"_s;
        QTest::newRow("overrun exactly 1440") << u"overrun"_s << 1440.0 << u"1d over"_s;
        QTest::newRow("overrun a day and a half") << u"overrun"_s << 2160.0 << u"2d over"_s;
        QTest::newRow("age 47 h") << u"age"_s << 47.0 << u"47h"_s;
        QTest::newRow("age 47.6 h is two days") << u"age"_s << 47.6 << u"2 days"_s;
        QTest::newRow("age 48 h") << u"age"_s << 48.0 << u"2 days"_s;
        // 60 / 24 is 2.5 days; the half goes up to 3.
        QTest::newRow("age 60 h, halves up") << u"age"_s << 60.0 << u"3 days"_s;
        // NaN marks an absent value, since a column of doubles cannot hold an empty optional;
        // durations() turns it into nullopt.
        QTest::newRow("minutes absent") << u"minutes"_s << qQNaN() << u"—"_s;
        QTest::newRow("minutes zero") << u"minutes"_s << 0.0 << u"—"_s;
        QTest::newRow("minutes negative") << u"minutes"_s << -3.0 << u"—"_s;
        QTest::newRow("minutes 59.4") << u"minutes"_s << 59.4 << u"59m"_s;
        QTest::newRow("minutes 59.6 is an hour") << u"minutes"_s << 59.6 << u"1h"_s;
        QTest::newRow("minutes 65") << u"minutes"_s << 65.0 << u"1h 5m"_s;
        QTest::newRow("minutes 125.5") << u"minutes"_s << 125.5 << u"2h 6m"_s;
    }
    void durations()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Each row reaches one of the three functions by its kind, so a new row needs one of these
        // names to be compared at all.
        if (kind == u"overrun") QCOMPARE(R::overrunText(value), text);
        if (kind == u"age") QCOMPARE(R::ageText(value), text);
        if (kind == u"minutes")
            QCOMPARE(R::minutesText(qIsNaN(value) ? std::nullopt : std::optional(value)), text);
    }

    // Hours 0 and 11 are morning, 12 and 16 afternoon and 17 evening, so the changes at noon and
    // at 17 are pinned from both sides. The name comes from the claims name, username and email,
    // in that order, and the compact greeting keeps just its first word.
    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QJsonObject>("claims");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("compact");
        // In this token the characters ~?> are encoded as "fj8-". Plain base64 would end in +
        // there, so the row fails if the payload is decoded with the wrong alphabet.
        const QJsonObject all { { u"name"_s, u"Zoë Ängström ~?>"_s }, { u"username"_s, u"zoe"_s },
            { u"email"_s, u"zoe@example.com"_s } };
        QTest::newRow("morning, name first (base64url)")
            << 0 << all << u"Good morning, Zoë Ängström ~?>"_s << u"Good morning, Zoë"_s;
        QTest::newRow("11 is morning") << 11 << all << u"Good morning, Zoë Ängström ~?>"_s
                                       << u"Good morning, Zoë"_s;
        // A name of spaces alone counts as missing, so the username takes its place.
        QTest::newRow("blank name: username")
            << 12 << QJsonObject { { u"name"_s, u"  "_s }, { u"username"_s, u"zoe"_s } }
            << u"Good afternoon, zoe"_s << u"Good afternoon, zoe"_s;
        QTest::newRow("email last") << 16
                                    << QJsonObject { { u"email"_s, u"zoe@example.com"_s } }
                                    << u"Good afternoon, zoe@example.com"_s
                                    << u"Good afternoon, zoe@example.com"_s;
        // sub is not used as a name: the full greeting drops the comma, and the compact one says
        // "there".
        QTest::newRow("no name") << 17 << QJsonObject { { u"sub"_s, u"u1"_s } }
                                 << u"Good evening"_s << u"Good evening, there"_s;
    }
    void greeting()
    {
        QFETCH(int, hour);
        QFETCH(QJsonObject, claims);
        QFETCH(QString, full);
        QFETCH(QString, compact);
        const QString name = R::greetingName(FakeService::jwt(claims));
        QCOMPARE(R::fullGreeting(hour, name), full);
        QCOMPARE(R::compactGreeting(hour, name), compact);
    }

    // A token without dots, one whose middle part is not base64 and an empty one all give an empty
    // name instead of an error.
    void greetingNameOfABrokenToken()
    {
        QCOMPARE(R::greetingName(u"not-a-token"_s), QString());
        QCOMPARE(R::greetingName(u"a.%%%.c"_s), QString());
        QCOMPARE(R::greetingName(QString()), QString());
    }

    // A page holds 8 tickets, so the ninth opens a second page, and no tickets still make one
    // page. The pager shows the first page, the last, the current one and its neighbours, with an
    // ellipsis for the pages left out.
    void pager_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("8 tickets, one page") << 8 << 1 << 1 << u"[1]"_s;
        QTest::newRow("9 tickets, two pages") << 9 << 1 << 2 << u"[1] 2"_s;
        QTest::newRow("none") << 0 << 1 << 1 << u"[1]"_s;
        QTest::newRow("page 5 of 10") << 80 << 5 << 10 << u"1 … 4 [5] 6 … 10"_s;
        QTest::newRow("page 1 of 10") << 80 << 1 << 10 << u"[1] 2 … 10"_s;
        // Page 2 is a neighbour of 3, so nothing is missing between 1 and 2 and no ellipsis
        // appears there.
        QTest::newRow("page 3 of 10: 2 is shown") << 80 << 3 << 10 << u"1 2 [3] 4 … 10"_s;
        QTest::newRow("last of 10") << 80 << 10 << 10 << u"1 … 9 [10]"_s;
    }
    void pager()
    {
        QFETCH(int, matches);
        QFETCH(int, current);
        QFETCH(int, pages);
        QFETCH(QString, buttons);
        QCOMPARE(R::pageCount(matches), pages);
        // The leading :: picks the helper function, as QFETCH has made a local variable of the
        // same name.
        QCOMPARE(::buttons(current, pages), buttons);
    }

    void charts()
    {
        // One status fills the ring as a full circle at 100 %.
        QList<RecentTicket> one;
        for (int i = 0; i < 3; ++i) {
            RecentTicket t;
            t.statusName = u" Open "_s;
            one.append(t);
        }
        const auto single = R::ringSlices(R::statusBreakdown(one));
        QCOMPARE(single.size(), 1);
        QVERIFY(single.first().fullCircle);
        QVERIFY(single.first().largeArc);
        QCOMPARE(single.first().sweep, 360.0);
        QCOMPARE(single.first().startAngle, -90.0);
        QCOMPARE(single.first().tooltip, u"Open: 100%"_s);

        // Groups in order of first appearance, blanks as "Unknown", colours in turn.
        QList<RecentTicket> mixed;
        for (const QString &s : { u"Closed"_s, u""_s, u"Closed"_s, u"Open"_s }) {
            RecentTicket t;
            t.statusName = s;
            mixed.append(t);
        }
        // Closed has 2 of the 4 tickets, so 50 percent, and the other two groups have 25 each.
        const auto groups = R::statusBreakdown(mixed);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).name, u"Closed"_s);
        QCOMPARE(groups.at(0).percent, 50);
        QCOMPARE(groups.at(1).name, u"Unknown"_s);
        QCOMPARE(groups.at(1).color, R::chartColors().at(1));
        const auto slices = R::ringSlices(groups);
        // The ring starts at -90 degrees. Closed sweeps 180 and ends at 90, and Unknown sweeps 90
        // more to 180.
        QCOMPARE(slices.at(1).startAngle, 90.0);
        QCOMPARE(slices.at(2).startAngle, 180.0);
        QVERIFY(!slices.at(0).largeArc); // exactly half is not more than half
        QVERIFY(!slices.at(0).fullCircle);

        // Heights scale to 120 for the largest value, 50 of 100 giving 60, with 4 as the lowest: 1
        // of 100 would be 1.2. A largest value of zero gives 4 too.
        QCOMPARE(R::barHeight(0, 0), 4);
        QCOMPARE(R::barHeight(10, 10), 120);
        QCOMPARE(R::barHeight(50, 100), 60);
        QCOMPARE(R::barHeight(1, 100), 4);
        QCOMPARE(R::compactBarPercent(1, 100), 6.0);
        QCOMPARE(R::compactBarPercent(40, 80), 50.0);
    }

    // All rows test the one ticket set up in matches(). The search looks for part of the title or
    // number in any case, the status filter for part of the status name, and the priority must
    // equal the whole word apart from case; "all" turns a filter off.
    void matches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<bool>("match");
        QTest::newRow("no filter") << u""_s << u"all"_s << u"all"_s << true;
        QTest::newRow("title, any case") << u"PRINTER"_s << u"all"_s << u"all"_s << true;
        QTest::newRow("number") << u"tck-10"_s << u"all"_s << u"all"_s << true;
        QTest::newRow("neither") << u"router"_s << u"all"_s << u"all"_s << false;
        QTest::newRow("status contains") << u""_s << u"progress"_s << u"all"_s << true;
        QTest::newRow("other status") << u""_s << u"closed"_s << u"all"_s << false;
        QTest::newRow("priority equal") << u""_s << u"all"_s << u"urgent"_s << true;
        QTest::newRow("priority is not contains") << u""_s << u"all"_s << u"urg"_s << false;
    }
    void matches()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QString, priority);
        QFETCH(bool, match);
        RecentTicket t;
        t.ticketNumber = u"TCK-1042"_s;
        t.title = u"Printer jam"_s;
        t.statusName = u"In Progress"_s;
        t.priority = u"Urgent"_s;
        QCOMPARE(R::matches(t, search, status, priority), match);
    }

    void badges()
    {
        // The text holds both words, and closed is the one that counts.
        QCOMPARE(R::statusBadgeColor(u"Closed (resolved)"_s), u"slate"_s);
        QCOMPARE(R::statusBadgeColor(u"Resolved"_s), u"emerald"_s);
        QCOMPARE(R::statusBadgeColor(u"In Progress"_s), u"blue"_s);
        QCOMPARE(R::statusBadgeColor(u"Open"_s), u"violet"_s);
        QCOMPARE(R::priorityBadgeColor(u"URGENT"_s), u"red"_s);
        QCOMPARE(R::priorityBadgeColor(u"high"_s), u"orange"_s);
        QCOMPARE(R::priorityBadgeColor(u"medium"_s), u"amber"_s);
        QCOMPARE(R::priorityBadgeColor(u""_s), u"emerald"_s);
    }

    // In organisation scope the reason's own filter is ignored: unassigned leads to New and the
    // other reason to AllActive. Outside it the reason's filter goes into the link.
    void links_data()
    {
        QTest::addColumn<bool>("orgScope");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("breached");
        QTest::addColumn<QString>("nearing");
        QTest::newRow("organisation, unassigned")
            << true << u"unassigned"_s << u"New"_s << u"/acme/tickets?filter=New&sla_breached=all"_s
            << u"/acme/tickets?filter=AllActive&sla_breached=all"_s
            << u"/acme/tickets?filter=AllActive&sla_nearing=any"_s;
        QTest::newRow("organisation, other reason")
            << true << u"waiting"_s << u"Pending"_s
            << u"/acme/tickets?filter=AllActive&sla_breached=all"_s
            << u"/acme/tickets?filter=AllActive&sla_breached=all"_s
            << u"/acme/tickets?filter=AllActive&sla_nearing=any"_s;
        QTest::newRow("my tickets, reason's filter")
            << false << u"waiting"_s << u"MyTickets"_s
            << u"/acme/tickets?filter=MyTickets&sla_breached=any"_s
            << u"/acme/tickets?filter=Pending&sla_breached=any"_s
            << u"/acme/tickets?filter=Pending&sla_nearing=any"_s;
        // The & and = in the filter are escaped to %26 and %3D, so they stay part of its value.
        QTest::newRow("a filter cannot add parameters")
            << false << u"x"_s << u"Open&sla_breached=none"_s
            << u"/acme/tickets?filter=Open%26sla_breached%3Dnone&sla_breached=any"_s
            << u"/acme/tickets?filter=Pending&sla_breached=any"_s
            << u"/acme/tickets?filter=Pending&sla_nearing=any"_s;
    }
    void links()
    {
        QFETCH(bool, orgScope);
        QFETCH(QString, key);
        QFETCH(QString, filter);
        DecisionReason reason;
        reason.key = key;
        reason.filter = filter;
        QTEST(R::reasonLink(u"acme"_s, reason, orgScope), "reason");
        QTEST(R::decisionLinks(u"acme"_s, orgScope).breached, "breached");
        QTEST(R::decisionLinks(u"acme"_s, orgScope).nearing, "nearing");
        // The slash becomes %2F, so the id remains a single path segment.
        QCOMPARE(R::ticketLink(u"acme"_s, u"../x"_s), u"/acme/tickets/..%2Fx"_s);
    }

    // A breached count of zero is left out together with its separator, and an empty name is
    // replaced by a fixed text.
    void agentLines()
    {
        DecisionAgent a;
        a.agentName = u"Priya Patel"_s;
        a.breached = 2;
        a.active = 5;
        QCOMPARE(R::agentLine(a), u"Priya Patel 2 breached · 5 active"_s);
        a.agentName.clear();
        a.breached = 0;
        QCOMPARE(R::agentLine(a), u"Unnamed agent 5 active"_s);
    }

    void summaryReadsAbsentNumbersAsZero()
    {
        // A number sent as the text "7" is read as 7, while null and absent ones become 0. The
        // average and the decision stay empty instead, so that no data differs from a zero.
        const DashboardSummary s = DashboardSummary::fromJson(QJsonObject {
            { u"stats"_s, QJsonObject { { u"open"_s, u"7"_s }, { u"closed"_s, QJsonValue() } } } });
        QCOMPARE(s.stats.open, 7);
        QCOMPARE(s.stats.closed, 0);
        QCOMPARE(s.stats.total, 0);
        QCOMPARE(s.assignedToMe, 0);
        QVERIFY(!s.avgResponseMinutes);
        QVERIFY(!s.decision);
        const DashboardSummary d = DashboardSummary::fromJson(
            QJsonObject { { u"decision"_s, QJsonObject { { u"scope"_s, u"organization"_s } } } });
        QVERIFY(d.decision);
        QVERIFY(d.decision->isOrganisationScope());
        QVERIFY(!d.decision->oldestOpen);
    }

    void viewModelShowsTheSummary()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        QJsonObject data = summary(4);
        data.insert(u"decision"_s,
            QJsonObject { { u"scope"_s, u"mine"_s },
                { u"by_agent"_s, QJsonArray { QJsonObject { { u"agent_name"_s, u"Sam"_s } } } },
                { u"worst"_s,
                    QJsonArray { QJsonObject { { u"id"_s, u"t9"_s }, { u"over_by_minutes"_s, 60 } } } } });
        rig.org.enqueue("GET", DashboardPath, Answer::ok(data));
        // The view model reports loading even before the first load() starts.
        QVERIFY(rig.vm.loading());
        ServiceHarness::wait(rig.vm.load());
        QVERIFY(!rig.vm.loading());
        QVERIFY(rig.vm.hasSummary());
        QCOMPARE(rig.org.received().first().query.queryItemValue(u"organization_id"_s), u"org-1"_s);
        QCOMPARE(rig.vm.greeting(), u"Good morning, Dana Demo"_s);
        QCOMPARE(rig.vm.compactGreeting(), u"Good morning, Dana"_s);
        // The text keeps the 130 percent, while the progress value is capped at 100.
        QCOMPARE(rig.vm.performance().value(u"rate"_s).toString(), u"130%"_s);
        QCOMPARE(rig.vm.performance().value(u"progress"_s).toDouble(), 100.0);
        QCOMPARE(rig.vm.performance().value(u"avgResponse"_s).toString(), u"1h"_s);
        const QVariantMap open = rig.vm.overviewTiles().at(1).toMap();
        QCOMPARE(open.value(u"value"_s).toInt(), 4);
        QCOMPARE(open.value(u"link"_s).toString(), u"/acme/tickets?filter=Open"_s);
        // Outside organisation scope "By agent" stays empty even with entries.
        const QVariantMap decision = rig.vm.decision();
        QVERIFY(decision.value(u"agents"_s).toList().isEmpty());
        QCOMPARE(decision.value(u"worst"_s).toList().first().toMap().value(u"overrun"_s).toString(),
            u"1h over"_s);
        QCOMPARE(decision.value(u"worst"_s).toList().first().toMap().value(u"title"_s).toString(),
            u"Untitled"_s);

        rig.vm.open(u"/acme/tickets?filter=Open"_s);
        QCOMPARE(rig.router.path(), u"/acme/tickets"_s);
        QCOMPARE(rig.router.query().queryItemValue(u"filter"_s), u"Open"_s);
        rig.vm.open(u"//evil.example/x"_s); // not an in-app path
        QCOMPARE(rig.router.path(), u"/acme/tickets"_s);
    }

    // Each load() takes the next queued answer: success, failure with a message, failure without
    // one, success. A message from the service is shown as it is; without one the general text
    // appears.
    void failureThenRetry()
    {
        Rig rig;
        rig.org.enqueue("GET", DashboardPath, Answer::ok(summary(1)));
        ServiceHarness::wait(rig.vm.load());
        rig.org.enqueue("GET", DashboardPath,
            Answer::json(500, QJsonObject { { u"message"_s, u"Database is resting"_s } }));
        ServiceHarness::wait(rig.vm.load());
        QCOMPARE(rig.vm.error(), u"Database is resting"_s);
        QVERIFY(!rig.vm.hasSummary()); // the old figures are not shown under the error
        QVERIFY(rig.vm.overviewTiles().isEmpty());
        rig.org.enqueue("GET", DashboardPath, Answer::json(502, QJsonObject {}));
        ServiceHarness::wait(rig.vm.load());
        QCOMPARE(rig.vm.error(), u"Failed to load dashboard"_s);
        rig.org.enqueue("GET", DashboardPath, Answer::ok(summary(2)));
        ServiceHarness::wait(rig.vm.load());
        QVERIFY(rig.vm.error().isEmpty());
        QCOMPARE(rig.vm.summary()->stats.open, 2);
    }

    // Two loads overlap and the answers come back in reverse order; the figures of the newer one
    // must stay.
    void olderAnswerArrivingLateIsDropped()
    {
        Rig rig;
        rig.org.enqueue("GET", DashboardPath, Answer::ok(summary(1)).held());
        rig.org.enqueue("GET", DashboardPath, Answer::ok(summary(2)));
        rig.vm.refresh();
        // The first request must have taken the held answer before the second goes out; otherwise
        // load() could take it and wait for a release that comes only afterwards.
        QTRY_COMPARE(rig.org.heldCount(), 1);
        ServiceHarness::wait(rig.vm.load());
        QCOMPARE(rig.vm.summary()->stats.open, 2);
        rig.org.releaseHeld();
        // A fixed wait gives the late answer time to arrive. A retrying check would pass at once,
        // as the value is already 2.
        QTest::qWait(200);
        QCOMPARE(rig.vm.summary()->stats.open, 2);
        QVERIFY(!rig.vm.loading());
    }

    void recentTicketPaging()
    {
        Rig rig;
        rig.org.enqueue("GET", DashboardPath, Answer::ok(summary(1, 9)));
        ServiceHarness::wait(rig.vm.load());
        QCOMPARE(rig.vm.countText(), u"9 tickets found"_s);
        QCOMPARE(rig.vm.pageCount(), 2);
        QCOMPARE(rig.vm.rows().size(), 8);
        rig.vm.nextPage();
        QCOMPARE(rig.vm.page(), 2);
        QCOMPARE(rig.vm.rows().size(), 1);
        QCOMPARE(rig.vm.rangeText(), u"9–9 of 9"_s);
        rig.vm.setPriorityFilter(u"high"_s); // tickets 1, 3, 5, 7, 9
        // A changed filter goes back to page 1, and 5 matches fit on it, so no pager is offered.
        QCOMPARE(rig.vm.page(), 1);
        QCOMPARE(rig.vm.matchCount(), 5);
        QVERIFY(rig.vm.pageButtons().isEmpty());
        // The search works on top of the priority filter; ticket 9 has priority high and passes
        // both.
        rig.vm.setSearch(u"JAM 9"_s);
        QCOMPARE(rig.vm.countText(), u"1 ticket found"_s);
        rig.vm.setSearch(u"nothing like it"_s);
        QCOMPARE(rig.vm.matchCount(), 0);
        QCOMPARE(rig.vm.page(), 1);
    }

    void pageInBothLayouts()
    {
        // The real page offscreen: figures, tiles that open the inbox, the pager, and the
        // compact layout's "Retry" after a failure; each control found and pressed by name.
        Rig rig;
        // 12 tickets make two pages, so the pager is there to be pressed.
        QJsonObject data = summary(4, 12);
        data.insert(u"monthly_stats"_s,
            QJsonArray { QJsonObject { { u"month"_s, u"Jul"_s }, { u"count"_s, 3 } },
                QJsonObject { { u"month"_s, u"Aug"_s }, { u"count"_s, 9 } } });
        data.insert(u"decision"_s,
            QJsonObject { { u"scope"_s, u"organization"_s }, { u"sla_breached"_s, 2 },
                { u"oldest_open"_s, QJsonObject { { u"id"_s, u"t1"_s }, { u"ticket_number"_s, u"TCK-1001"_s }, { u"age_hours"_s, 50 } } },
                { u"highlights"_s, QJsonArray { u"Two tickets waited all night."_s } },
                { u"by_agent"_s, QJsonArray { QJsonObject { { u"agent_name"_s, u"Sam"_s }, { u"breached"_s, 1 }, { u"active"_s, 4 } } } },
                { u"worst"_s, QJsonArray { QJsonObject { { u"id"_s, u"t2"_s }, { u"ticket_number"_s, u"TCK-1002"_s }, { u"over_by_minutes"_s, 1500 } } } },
                { u"reasons"_s,
                    QJsonArray { QJsonObject { { u"key"_s, u"unassigned"_s }, { u"count"_s, 2 },
                        { u"label"_s, u"Nobody picked it up"_s } } } } });
        // A default answers any number of loads, unlike a queued answer, which serves one.
        rig.org.setDefault("GET", DashboardPath, Answer::ok(data));
        QQmlEngine engine;
        engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
            QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Ombrel.Analytics
            DashboardPage { }
        )", QUrl(u"qrc:/test/Dashboard.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // root owns the page; setParentItem below only places it in the window. The rig is
        // declared earlier and so outlives the page that uses its view model.
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            { { u"viewModel"_s, QVariant::fromValue(&rig.vm) } }));
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1200, 900);
        auto *page = qobject_cast<QQuickItem *>(root.get());
        page->setParentItem(window.contentItem());
        page->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(Accessibility::find(page, u"Organization Overview"_s));
        for (const QString &name : { u"Good morning, Dana Demo"_s, u"My Work"_s,
                 u"Urgent / Need Attention"_s, u"My Performance"_s, u"Why the SLA slipped"_s,
                 u"Status ring"_s, u"Monthly Tickets"_s, u"12 tickets found"_s })
            QVERIFY2(Accessibility::find(page, name), qPrintable(name));
        QVERIFY(Accessibility::find(page, u"Sam 1 breached · 4 active"_s));
        // 50 hours are 2.08 days, and the 1500 minutes behind the next check 1.04 days, shown as
        // "2 days" and "1d".
        QVERIFY(Accessibility::find(page, u"Oldest: TCK-1001 · 2 days"_s));
        QVERIFY(Accessibility::find(page, u"TCK-1002  Untitled · Unassigned · 1d over"_s));
        QVERIFY(Accessibility::press(Accessibility::find(page, u"Next →"_s)));
        QCOMPARE(rig.vm.page(), 2);
        QVERIFY(Accessibility::press(Accessibility::find(page, u"Page 1"_s)));
        QCOMPARE(rig.vm.page(), 1);
        QVERIFY(Accessibility::press(Accessibility::find(page, u"2 · Nobody picked it up"_s)));
        QCOMPARE(rig.router.location(), u"/acme/tickets?filter=New&sla_breached=all"_s);
        QVERIFY(Accessibility::press(Accessibility::find(page, u"Refresh"_s)));
        QTRY_VERIFY(!rig.vm.loading());

        // Narrow: the compact layout; a failure there still offers "Retry".
        page->setWidth(700);
        QTRY_VERIFY(Accessibility::find(page, u"Good morning, Dana"_s));
        QVERIFY(Accessibility::find(page, u"Decision report · organization"_s));
        QVERIFY(!Accessibility::find(page, u"My Performance"_s));
        // The queue comes before the default, so exactly one load fails and "Retry" gets the
        // figures again.
        rig.org.enqueue("GET", DashboardPath, Answer::json(500, QJsonObject {}));
        rig.vm.refresh();
        QTRY_VERIFY(Accessibility::find(page, u"Failed to load dashboard"_s));
        QVERIFY(Accessibility::press(Accessibility::find(page, u"Retry"_s)));
        QTRY_VERIFY(Accessibility::find(page, u"Good morning, Dana"_s));
        page->setWidth(1000);
        QTRY_VERIFY(Accessibility::find(page, u"My Performance"_s));
    }
};

QTEST_MAIN(TestAnalyticsDashboard)
#include "tst_analytics_dashboard.moc"
