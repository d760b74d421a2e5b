// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"
#include "tickets/detail/DetailRules.h"
#include "tickets/detail/LinkedWorkViewModel.h"
#include "tickets/detail/ProjectHandoffViewModel.h"
#include "tickets/detail/SideRules.h"
#include "tickets/detail/TicketParticipantsViewModel.h"
#include "tickets/detail/TicketDetailViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Rig registers this id for the nickname acme, while the stubbed request paths below spell org-1
// out, so the two have to change together.
const QString OrgId = u"org-1"_s;

// Builds the service's JSON for one ticket. The texts follow from the id, and tests rely on them:
// t1 gives the number T-t1 and the title "Ticket t1", in status s-open.
QJsonObject ticket(const QString &id, const QJsonObject &extra = {})
{
    QJsonObject t { { u"id"_s, id }, { u"ticket_number"_s, u"T-"_s + id }, { u"title"_s, u"Ticket "_s + id },
        { u"ticket_status_id"_s, u"s-open"_s }, { u"ticket_status_name"_s, u"Open"_s } };
    // QJsonObject::insert replaces the value of a key that is already there, so extra can override
    // a default, such as the status id, as well as add a field.
    for (auto it = extra.begin(); it != extra.end(); ++it) t.insert(it.key(), it.value());
    return t;
}

// Only the first status has a variable category, because the tests feed it as a number and as
// text. The order matters too: lockedChoiceSendsNothing reads row 0 as Open and row 1 as In
// Progress.
QJsonArray statuses(const QJsonValue &openCategory = 0)
{
    return { QJsonObject { { u"id"_s, u"s-open"_s }, { u"name"_s, u"Open"_s }, { u"system_status"_s, openCategory } },
        QJsonObject { { u"id"_s, u"s-prog"_s }, { u"name"_s, u"In Progress"_s }, { u"system_status"_s, 1 } },
        QJsonObject { { u"id"_s, u"s-done"_s }, { u"name"_s, u"Resolved"_s }, { u"system_status"_s, 3 } } };
}

// The status id doubles as the status name, which lets the timeline test recognise its steps by
// id.
QJsonObject historyEntry(const QString &statusId, const QString &at)
{
    return { { u"ticket_status_id"_s, statusId }, { u"status_name"_s, statusId }, { u"changed_at"_s, at } };
}

// The link id is "l-" plus the reference, so WEB-9 becomes l-WEB-9. linkDetails uses that id both
// in the stubbed path and in openLink().
QJsonObject bugLink(const QString &ref, const QString &status)
{
    return { { u"id"_s, u"l-"_s + ref }, { u"remote_app"_s, u"ombrel-projects"_s }, { u"remote_type"_s, u"issue"_s },
        { u"remote_ref"_s, ref }, { u"remote_status"_s, status } };
}

// The type is the service's number for the role: participantList expects 2 to be shown as "Agent"
// and 0 as "Requester".
QJsonObject participant(const QString &id, const QString &userId, const QString &name, int type)
{
    return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"user_name"_s, name },
        { u"user_email"_s, name.toLower() + u"@example.com"_s }, { u"type"_s, type } };
}

// Row ids (a1, a2) differ from user ids (u1, u2) on purpose, so a test can tell which of them gets
// posted. Numbering starts at 1, so list index 2 is user u3.
QJsonArray agentChoices(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(QJsonObject { { u"id"_s, u"a"_s + QString::number(i) }, { u"user_id"_s, u"u"_s + QString::number(i) },
            { u"user_name"_s, u"Agent "_s + QString::number(i) } });
    return out;
}

// Goes through TicketStatus::fromJson so that the different spellings of the category pass through
// the real parser before the rules see them.
QList<TicketStatus> statusList(const QJsonValue &openCategory)
{
    QList<TicketStatus> out;
    for (const QJsonValue &v : statuses(openCategory)) out.append(TicketStatus::fromJson(v.toObject()));
    return out;
}
} // namespace

// Each test that needs the service builds its own Rig, so request counts, toasts and stored values
// start fresh. Tests of pure rules call the Detail functions directly. Expected changes are
// awaited with the QTRY macros; that something does not happen is checked after a short qWait.
class TestTicketsDetail : public QObject {
    Q_OBJECT

    /// The panel against the fake organisation service, with the ticket's
    /// side requests answered by default.
    struct Rig : ServiceHarness {
        // The timeout goes straight to the harness. The long default keeps it out of the way;
        // passToProject shortens it to 300 ms to see a request run out of time.
        explicit Rig(int transferTimeoutMs = 60'000)
            : ServiceHarness(transferTimeoutMs)
        {
            addOrganisation(u"acme"_s, OrgId);
            signIn();
            // A default answers every request on its route until it is replaced, and answers added
            // with enqueue() are used up before it. Tests therefore change defaults after building
            // the Rig but before start().
            org.setDefault("GET", u"/api/ticket-status/filter"_s, FakeService::Answer::ok(QJsonObject { { u"items"_s, statuses() } }));
            org.setDefault("GET", u"/api/ticket-settings"_s, FakeService::Answer::ok(QJsonObject {}));
            // Two tickets are prepared because staleTicketDropped switches from one to the other
            // while the first is still loading.
            for (const QString &id : { u"t1"_s, u"t2"_s }) {
                org.setDefault("GET", u"/api/tickets/"_s + id, FakeService::Answer::ok(ticket(id)));
                // Answering that the user is no agent keeps the self-assign prompt away from tests
                // that are not about it.
                org.setDefault("POST", u"/api/tickets/"_s + id + u"/open"_s,
                    FakeService::Answer::ok(QJsonObject { { u"is_agent"_s, false } }));
                org.setDefault("GET", u"/api/tickets/"_s + id + u"/status-history"_s, FakeService::Answer::ok(QJsonArray {}));
                org.setDefault("GET", u"/api/organizations/org-1/tickets/"_s + id + u"/links"_s,
                    FakeService::Answer::ok(QJsonArray {}));
                org.setDefault("GET", u"/api/organizations/org-1/tickets/"_s + id + u"/participants"_s,
                    FakeService::Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
            }
        }
        // The view model gets plain pointers into this Rig, and the copy callback captures the Rig
        // itself, so the Rig has to outlive it. Tests declare the Rig first; locals are destroyed
        // in reverse order, which takes the view model down before it.
        std::unique_ptr<TicketDetailViewModel> make()
        {
            TicketDetailViewModel::Deps deps;
            deps.api = api.get();
            deps.persisted = persisted.get();
            deps.toasts = &toasts;
            deps.scheduler = &scheduler;
            deps.router = &router;
            deps.confirm = &confirm;
            deps.copy = [this](const QString &text) { clipboard = text; };
            return std::make_unique<TicketDetailViewModel>(std::move(deps));
        }
        // Joins kind and title, as in "error: Already taken", so that comparing the whole list
        // checks the number, order, severity and text of the toasts at once.
        QStringList toastTitles() const
        {
            QStringList out;
            for (const auto &t : toasts.toasts()) out.append(t.kind + u": "_s + t.title);
            return out;
        }
        // Has to stay above scheduler and toasts: members are initialised in the order of
        // declaration, and both of those are constructed from the clock.
        ManualClock clock;
        ManualScheduler scheduler { clock };
        ToastService toasts { clock };
        ConfirmDialogService confirm;
        // Filled by the copy callback from make(). The test runs without a GUI application, so
        // there is no system clipboard to look at.
        QString clipboard;
    };

private Q_SLOTS:
    // The category column is a QJsonValue so that one column can hold both the number 0 and a
    // text. The open lock depends on the history and not on the current status: the first row has
    // s-prog as current status, but only s-open in its history, and may still go back to Open.
    void statusLocks_data()
    {
        QTest::addColumn<QJsonValue>("openCategory");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("bugStates");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("expected");
        // The choices are carried as int because the column is declared as int; the test casts its
        // result in the same way.
        const int allowed = int(Detail::StatusChoice::Allowed);
        const int openLocked = int(Detail::StatusChoice::OpenLocked);
        const int bugLocked = int(Detail::StatusChoice::BugLocked);
        const int same = int(Detail::StatusChoice::Unchanged);
        // The ticket is currently "In Progress" (s-prog) unless history says otherwise.
        QTest::newRow("never left open: back to open") << QJsonValue(0) << QStringList { u"s-open"_s } << QStringList() << u"s-open"_s << allowed;
        QTest::newRow("progressed, category as number") << QJsonValue(0) << QStringList { u"s-open"_s, u"s-prog"_s } << QStringList() << u"s-open"_s << openLocked;
        QTest::newRow("progressed, category as text") << QJsonValue(u"open"_s) << QStringList { u"s-prog"_s } << QStringList() << u"s-open"_s << openLocked;
        // Here the history holds only s-done, so any status other than Open on record is enough to
        // close the way back, not just In Progress.
        QTest::newRow("progressed, category as label") << QJsonValue(u"Open"_s) << QStringList { u"s-done"_s } << QStringList() << u"s-open"_s << openLocked;
        QTest::newRow("progressed: other status fine") << QJsonValue(0) << QStringList { u"s-prog"_s } << QStringList() << u"s-done"_s << allowed;
        QTest::newRow("same status") << QJsonValue(0) << QStringList { u"s-prog"_s } << QStringList() << u"s-prog"_s << same;
        QTest::newRow("open bug") << QJsonValue(0) << QStringList() << QStringList { u"In Review"_s } << u"s-done"_s << bugLocked;
        // The spaces around the status must not hide that the bug is finished.
        QTest::newRow("done bug") << QJsonValue(0) << QStringList() << QStringList { u" Done "_s } << u"s-done"_s << allowed;
        QTest::newRow("closed and open bug") << QJsonValue(0) << QStringList() << QStringList { u"closed"_s, u"todo"_s } << u"s-done"_s << bugLocked;
    }
    void statusLocks()
    {
        QFETCH(QJsonValue, openCategory);
        QFETCH(QStringList, history);
        QFETCH(QStringList, bugStates);
        QFETCH(QString, chosen);
        QFETCH(int, expected);
        // The Open status has to be found for each form of the category, 0, "open" and "Open".
        // Otherwise the lock would have no id to compare with, and the rows below would be judged
        // on the wrong ground.
        const QString openId = Detail::openStatusId(statusList(openCategory));
        QCOMPARE(openId, u"s-open"_s);
        QList<StatusHistoryEntry> h;
        for (const QString &id : history) h.append(StatusHistoryEntry::fromJson(historyEntry(id, u"2026-01-01"_s)));
        QList<TicketLink> links;
        // References count from 1, so the bug at index 0 is OP-1.
        for (qsizetype i = 0; i < bugStates.size(); ++i)
            links.append(TicketLink::fromJson(bugLink(u"OP-"_s + QString::number(i + 1), bugStates.at(i))));
        const Detail::BugLock lock = Detail::bugLock(links);
        QCOMPARE(int(Detail::checkStatusChoice(chosen, u"s-prog"_s, openId, Detail::openLocked(openId, h), lock.locked)), expected);
        // The lock names the first bug that is still unfinished. In these rows that is OP-1,
        // except where the first bug is closed and the second one holds the lock.
        if (lock.locked) QCOMPARE(lock.ref, bugStates.first().trimmed().toLower() == "closed"_L1 ? u"OP-2"_s : u"OP-1"_s);
    }

    // The control's path: a locked choice sends nothing and warns.
    void lockedChoiceSendsNothing()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // The history shows that the ticket has been in progress, which is what sets the lock. The
        // ticket's own answer still says s-open.
        rig.org.setDefault("GET", u"/api/tickets/t1/status-history"_s,
            FakeService::Answer::ok(QJsonArray { historyEntry(u"s-open"_s, u"2026-01-01T10:00:00Z"_s),
                historyEntry(u"s-prog"_s, u"2026-01-01T11:00:00Z"_s) }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->openLocked());
        // The ticket as answered is in s-open already, yet choosing s-open gives the lock warning
        // and is not passed over as an unchanged status.
        vm->chooseStatus(u"s-open"_s);
        QCOMPARE(rig.toastTitles(), QStringList { u"warning: "_s + Detail::openLockedWarning() });
        // Gives a wrongly sent request time to arrive. A count read straight after the choice
        // would be 0 in either case.
        QTest::qWait(50);
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1/status/s-open"_s), 0);
        // The rows come in the order of statuses(): 0 is Open, which must show as locked, and 1 is
        // In Progress, which must not.
        const QVariantList list = vm->statusList();
        QVERIFY(list.at(0).toMap().value(u"locked"_s).toBool());
        QVERIFY(!list.at(1).toMap().value(u"locked"_s).toBool());
    }

    // A status event reloads the links, so a bug finished elsewhere lifts the lock.
    void statusEventLiftsBugLock()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // The first load uses up this queued answer with the unfinished bug. Any later load falls
        // through to the default below, where the bug is Done, so the lock tells whether the links
        // were fetched again.
        rig.org.enqueue("GET", u"/api/organizations/org-1/tickets/t1/links"_s,
            FakeService::Answer::ok(QJsonArray { bugLink(u"OP-7"_s, u"In Progress"_s) }));
        rig.org.setDefault("GET", u"/api/organizations/org-1/tickets/t1/links"_s,
            FakeService::Answer::ok(QJsonArray { bugLink(u"OP-7"_s, u"Done"_s) }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->bugLocked());
        QCOMPARE(vm->bugRef(), u"OP-7"_s);
        vm->chooseStatus(u"s-done"_s);
        QCOMPARE(rig.toastTitles(), QStringList { u"warning: "_s + Detail::bugLockedWarning(u"OP-7"_s) });
        // Someone else's ticket does nothing; this one's status event refreshes.
        vm->handleHubMessage({ { u"type"_s, u"TICKET_STATUS"_s }, { u"data"_s, QJsonObject { { u"id"_s, u"t2"_s } } } });
        // Had the event for t2 caused a reload, the default answer would lift the lock within this
        // wait.
        QTest::qWait(50);
        QVERIFY(vm->bugLocked());
        vm->handleHubMessage({ { u"type"_s, u"TICKET_STATUS"_s }, { u"data"_s, QJsonObject { { u"id"_s, u"t1"_s } } } });
        QTRY_VERIFY(!vm->bugLocked());
        // The finished bug stays linked: only the lock goes, and the ticket still counts as being
        // in a project.
        QVERIFY(vm->inProject());
    }

    // The prompt needs three things at once: the user is an agent, nobody is assigned and the
    // setting is on. The first row meets all three, and each later row breaks exactly one of them.
    void selfAssignRules_data()
    {
        QTest::addColumn<bool>("isAgent");
        QTest::addColumn<QString>("assignee");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("offered");
        QTest::newRow("agent, unassigned") << true << QString() << true << true;
        QTest::newRow("not an agent") << false << QString() << true << false;
        QTest::newRow("already assigned") << true << u"a1"_s << true << false;
        QTest::newRow("prompt switched off") << true << QString() << false << false;
    }
    void selfAssignRules()
    {
        QFETCH(bool, isAgent);
        QFETCH(QString, assignee);
        QFETCH(bool, confirm);
        QFETCH(bool, offered);
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", u"/api/ticket-settings"_s,
            FakeService::Answer::ok(QJsonObject { { u"show_open_confirmation"_s, confirm } }));
        rig.org.setDefault("GET", u"/api/tickets/t1"_s,
            FakeService::Answer::ok(ticket(u"t1"_s, { { u"assigned_agent_id"_s, assignee } })));
        rig.org.setDefault("POST", u"/api/tickets/t1/open"_s,
            FakeService::Answer::ok(QJsonObject { { u"is_agent"_s, isAgent } }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        // Whether the user is an agent comes with the answer to this request. The count rises when
        // the request arrives at the service, so the wait after it leaves time for the answer to
        // be handled before the prompt is read.
        QTRY_COMPARE(rig.org.count("POST", u"/api/tickets/t1/open"_s), 1);
        QTest::qWait(50);
        QCOMPARE(vm->selfAssignPrompt(), offered);
    }

    // The prompt names the status it will set; accepting sets it; a failure says so.
    void selfAssignAccept()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // The setting that switches the prompt on is left out here, and the prompt is still
        // expected, so an absent value counts as on.
        rig.org.setDefault("GET", u"/api/ticket-settings"_s,
            FakeService::Answer::ok(QJsonObject { { u"assign_status_id"_s, u"s-done"_s } }));
        rig.org.setDefault("POST", u"/api/tickets/t1/open"_s,
            FakeService::Answer::ok(QJsonObject { { u"is_agent"_s, true } }));
        // The two queued answers are used in order: the first attempt is refused with 409, the
        // second succeeds.
        rig.org.enqueue("POST", u"/api/tickets/t1/assign-self"_s,
            FakeService::Answer::json(409, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Already taken"_s } }));
        rig.org.enqueue("POST", u"/api/tickets/t1/assign-self"_s, FakeService::Answer::ok(ticket(u"t1"_s)));
        // Accepting takes two requests. The answer to assign-self still has the ticket in s-open,
        // so a later status of s-done can only come from this second one.
        rig.org.setDefault("PUT", u"/api/tickets/t1/status/s-done"_s,
            FakeService::Answer::ok(ticket(u"t1"_s, { { u"ticket_status_id"_s, u"s-done"_s }, { u"ticket_status_name"_s, u"Resolved"_s } })));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->selfAssignPrompt());
        QCOMPARE(vm->selfAssignStatus(), u"Resolved"_s);

        vm->acceptSelfAssign();
        QTRY_COMPARE(rig.toastTitles(), QStringList { u"error: Already taken"_s });
        // After the refusal the prompt is still there and no longer busy, so the user can try
        // again. The status request was not sent, because it follows only a successful assignment.
        QVERIFY(vm->selfAssignPrompt());
        QVERIFY(!vm->assigning());
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1/status/s-done"_s), 0);

        vm->acceptSelfAssign();
        QTRY_COMPARE(vm->statusId(), u"s-done"_s);
        QCOMPARE(vm->statusLabel(), u"Resolved"_s);
        QVERIFY(!vm->selfAssignPrompt());
    }

    // Without an assign status the service leaves the status as it is, so the prompt names none.
    void selfAssignWithoutStatus()
    {
        TicketSettings settings;
        QVERIFY(Detail::selfAssignStatusName(settings, statusList(0)).isEmpty());
        settings.assignStatusId = u"s-prog"_s;
        QCOMPARE(Detail::selfAssignStatusName(settings, statusList(0)), u"In Progress"_s);
    }

    // Switching tickets fast: the late answer for the first one is dropped.
    void staleTicketDropped()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // held() keeps the answer at the service until releaseHeld(), which lets the test switch
        // tickets while t1 is still on its way.
        rig.org.enqueue("GET", u"/api/tickets/t1"_s, FakeService::Answer::ok(ticket(u"t1"_s)).held());
        // This answer is prepared but not used: the history is asked for only once the ticket
        // itself has arrived, and the last check counts no such request for t1.
        rig.org.enqueue("GET", u"/api/tickets/t1/status-history"_s,
            FakeService::Answer::ok(QJsonArray { historyEntry(u"s-prog"_s, u"2026-01-01"_s) }).held());
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_COMPARE(rig.org.heldCount(), 1);
        vm->start(u"acme"_s, u"t2"_s, true);
        QTRY_VERIFY(vm->loaded());
        // Waits until t2 has gone past its own load, so that the late answer for t1 meets a panel
        // that is already settled on t2.
        QTRY_COMPARE(rig.org.count("POST", u"/api/tickets/t2/open"_s), 1);
        rig.org.releaseHeld();
        // Time for the late answer to come in. It must neither replace t2's data nor set off the
        // follow-up requests that an accepted ticket would cause.
        QTest::qWait(100);
        QCOMPARE(vm->ticketId(), u"t2"_s);
        QCOMPARE(vm->ticket().title, u"Ticket t2"_s);
        QCOMPARE(rig.org.count("POST", u"/api/tickets/t1/open"_s), 0);
        QCOMPARE(rig.org.count("GET", u"/api/tickets/t1/status-history"_s), 0);
    }

    // --- participants, linked work, hand-off ------------------------------------

    // The first ten, the assignee first; "(Assigned)" goes by user id, not by name.
    void participantList()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        QJsonArray many;
        // Twelve people, two more than the list shows. Odd numbers are agents and even ones
        // requesters, and number 7 is called Sam.
        for (int i = 1; i <= 12; ++i)
            many.append(participant(u"p"_s + QString::number(i), u"u"_s + QString::number(i),
                i == 7 ? u"Sam"_s : u"Person "_s + QString::number(i), i % 2 ? 2 : 0));
        many.replace(0, participant(u"p1"_s, u"u1"_s, u"Sam"_s, 2)); // same name, another person
        rig.org.setDefault("GET", u"/api/organizations/org-1/tickets/t1/participants"_s,
            FakeService::Answer::ok(QJsonObject { { u"items"_s, many } }));
        // The agent id agent-7 matches no participant; only the assignee's user id u7 does. A
        // match by name would also mark u1, the other Sam.
        rig.org.setDefault("GET", u"/api/tickets/t1"_s,
            FakeService::Answer::ok(ticket(u"t1"_s, { { u"assigned_agent_id"_s, u"agent-7"_s },
                { u"assigned_agent_name"_s, u"Sam"_s }, { u"assigned_agent_user_id"_s, u"u7"_s } })));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_COMPARE(vm->people()->count(), 10);
        const QVariantList rows = vm->people()->participantList();
        QCOMPARE(rows.size(), 10);
        // u7 moves up from seventh place and the others keep their order, so u1 follows as an
        // agent and then u2 as a requester.
        QCOMPARE(rows.at(0).toMap().value(u"userId"_s).toString(), u"u7"_s);
        QVERIFY(rows.at(0).toMap().value(u"assigned"_s).toBool());
        QCOMPARE(rows.at(1).toMap().value(u"userId"_s).toString(), u"u1"_s);
        QVERIFY(!rows.at(1).toMap().value(u"assigned"_s).toBool());
        QCOMPARE(rows.at(1).toMap().value(u"kind"_s).toString(), u"Agent"_s);
        QCOMPARE(rows.at(2).toMap().value(u"kind"_s).toString(), u"Requester"_s);
    }

    // Only the open tab's selection is added; what failed stays selected and is reported.
    void addParticipants()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString add = u"/api/organizations/org-1/tickets/t1/participants"_s;
        rig.org.setDefault("GET", u"/api/organizations/org-1/participants/agents"_s,
            FakeService::Answer::ok(QJsonObject { { u"items"_s, agentChoices(3) } }));
        // Requesters come in another shape than agents, with id and name in place of user_id and
        // user_name. The id c1 is what is later posted as user_id.
        rig.org.setDefault("GET", u"/api/participants/requesters"_s,
            FakeService::Answer::ok(QJsonObject { { u"items"_s, QJsonArray { QJsonObject { { u"id"_s, u"c1"_s }, { u"name"_s, u"Jo"_s } } } } }));
        // The answer depends on the user in the body and not on a queue, so the outcome is the
        // same whichever of the two agents is posted first.
        rig.org.setHandler("POST", add, [](const FakeService::Received &r) {
            const QString user = r.json().toObject().value(u"user_id"_s).toString();
            if (user == "u3"_L1)
                return FakeService::Answer::json(409, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Already a participant of this ticket"_s } });
            return FakeService::Answer::ok(QJsonObject { { u"id"_s, u"new-"_s + user } });
        });
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        TicketParticipantsViewModel *people = vm->people();
        QTRY_VERIFY(vm->loaded());

        // Two agents, then the requester tab: only the requester is added.
        people->openAdd();
        // Rows are toggled by index, so the choices have to be there first.
        QTRY_COMPARE(people->choiceList().size(), 3);
        people->toggle(0);
        people->toggle(1);
        people->setAddTab(u"request"_s);
        QTRY_COMPARE(people->choiceList().size(), 1);
        // The count covers the open tab only: two agents were just picked, but the requester tab
        // starts at 0.
        QCOMPARE(people->selectedCount(), 0);
        people->toggle(0);
        people->add();
        QTRY_VERIFY(!people->addOpen());
        QCOMPARE(rig.org.count("POST", add), 1);
        // Type 0 marks a requester. The expected object stands in extra parentheses because the
        // preprocessor would otherwise take the comma between its braces as a separator of macro
        // arguments.
        QCOMPARE(rig.org.received("POST", add).at(0).json().toObject(),
            (QJsonObject { { u"type"_s, 0 }, { u"user_id"_s, u"c1"_s } }));

        // One of two agents fails: an error toast, the dialog stays, the failed one stays selected.
        people->openAdd();
        QTRY_COMPARE(people->choiceList().size(), 3);
        people->toggle(1);
        people->toggle(2);
        people->add();
        // Three in total: the requester from the first round plus u2 and u3 now.
        QTRY_COMPARE(rig.org.count("POST", add), 3);
        QTRY_VERIFY(!people->adding());
        QVERIFY(people->addOpen());
        // The selection holds user ids. u2 went through and was dropped from it; u3 was refused
        // and stays, so adding again would retry only that one.
        QCOMPARE(people->selectedAgents(), QStringList { u"u3"_s });
        QCOMPARE(rig.toastTitles(), QStringList { u"error: Could not add the participant: Already a participant of this ticket"_s });
        const QVariantList listed = people->choiceList();
        QVERIFY(!listed.at(1).toMap().value(u"selected"_s).toBool());
        QVERIFY(listed.at(2).toMap().value(u"selected"_s).toBool());
    }

    // The keyboard: arrows stop at the ends, Enter takes the highlighted row
    // when nothing is chosen, and an empty list adds nothing.
    void addWithKeys()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString add = u"/api/organizations/org-1/tickets/t1/participants"_s;
        const QString agents = u"/api/organizations/org-1/participants/agents"_s;
        rig.org.setDefault("GET", agents, FakeService::Answer::ok(QJsonObject { { u"items"_s, agentChoices(3) } }));
        rig.org.setDefault("POST", add, FakeService::Answer::ok(QJsonObject {}));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        TicketParticipantsViewModel *people = vm->people();
        people->openAdd();
        QTRY_COMPARE(people->choiceList().size(), 3);
        // The highlight starts on row 0. Going up stays there, going down by 5 stops at 2, the
        // last of three rows, and one step up lands on row 1, which is user u2.
        people->moveHighlight(-1);
        QCOMPARE(people->highlight(), 0);
        people->moveHighlight(5);
        QCOMPARE(people->highlight(), 2);
        people->moveHighlight(-1);
        people->pressEnter();
        QTRY_VERIFY(!people->addOpen());
        QCOMPARE(rig.org.received("POST", add).at(0).json().toObject().value(u"user_id"_s).toString(), u"u2"_s);

        // A search with no match: Enter does nothing at all.
        people->openAdd();
        QTRY_COMPARE(people->choiceList().size(), 3);
        // Swapped only after the full list has arrived, so the empty answer is what the search
        // below gets.
        rig.org.setDefault("GET", agents, FakeService::Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
        people->setAddSearch(u"zz"_s);
        // The search waits for the manual scheduler, so real time passing does not send it: the
        // last request still has an empty search text. Only advancing the scheduler by the
        // debounce time lets it go out.
        QTest::qWait(50);
        QCOMPARE(rig.org.received("GET", agents).last().query.queryItemValue(u"search"_s), QString());
        rig.scheduler.advance(TicketParticipantsViewModel::SearchDebounceMs);
        QTRY_COMPARE(rig.org.received("GET", agents).last().query.queryItemValue(u"search"_s), u"zz"_s);
        // The request is counted when it reaches the service, before its answer is handled, so the
        // loading flag has to drop before the list can be judged empty.
        QTRY_VERIFY(!people->choicesLoading());
        QCOMPARE(people->choiceList().size(), 0);
        // Both ways of confirming are tried. The count stays at the one request from the first
        // half, and the dialog stays open.
        people->pressEnter();
        people->add();
        QTest::qWait(50);
        QCOMPARE(rig.org.count("POST", add), 1);
        QVERIFY(people->addOpen());
    }

    // Removing asks first; a failure keeps the row and says so.
    void removeParticipant()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString one = u"/api/organizations/org-1/tickets/t1/participants/p1"_s;
        rig.org.setDefault("GET", u"/api/organizations/org-1/tickets/t1/participants"_s,
            FakeService::Answer::ok(QJsonObject { { u"items"_s, QJsonArray { participant(u"p1"_s, u"u1"_s, u"Ann"_s, 2) } } }));
        // Three removals follow but only two answers are queued, since the first is turned down in
        // the dialog and sends nothing. The second removal meets the 500 and the third succeeds.
        rig.org.enqueue("DELETE", one, FakeService::Answer::json(500, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Database is busy"_s } }));
        rig.org.enqueue("DELETE", one, FakeService::Answer::ok());
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        TicketParticipantsViewModel *people = vm->people();
        QTRY_COMPARE(people->count(), 1);

        people->remove(u"p1"_s);
        QTRY_VERIFY(rig.confirm.isOpen());
        QCOMPARE(rig.confirm.message(), u"Are you sure you want to remove this participant?"_s);
        QCOMPARE(rig.confirm.confirmText(), u"Remove"_s);
        rig.confirm.reject();
        QTest::qWait(50);
        QCOMPARE(rig.org.count("DELETE", one), 0);

        people->remove(u"p1"_s);
        QTRY_VERIFY(rig.confirm.isOpen());
        rig.confirm.accept();
        // The toast carries the service's own message, and Ann is still listed.
        QTRY_COMPARE(rig.toastTitles(), QStringList { u"error: Database is busy"_s });
        QCOMPARE(people->count(), 1);

        people->remove(u"p1"_s);
        QTRY_VERIFY(rig.confirm.isOpen());
        rig.confirm.accept();
        // The list route still answers with Ann, so reaching zero does not come from a fresh
        // listing.
        QTRY_COMPARE(people->count(), 0);
    }

    // The stored link says in_progress and the live answer in_review, so the status line shows
    // which source was used. Whenever live data is not available, the stored value is shown with
    // "(last known)", and the reason in the answer picks the note.
    void linkDetails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("statusLine");
        const QJsonObject remote { { u"title"_s, u"Crash on save"_s }, { u"status"_s, u"in_review"_s } };
        QTest::newRow("live") << 200 << QJsonObject { { u"live"_s, true }, { u"remote"_s, remote } } << QString() << u"in review"_s;
        QTest::newRow("not granted") << 200 << QJsonObject { { u"live"_s, false }, { u"reason"_s, u"not_granted"_s } }
                                     << u"This workspace has not granted OmbrelDesk access to read that app. Showing the last known state."_s
                                     << u"in progress (last known)"_s;
        QTest::newRow("not configured") << 200 << QJsonObject { { u"live"_s, false }, { u"reason"_s, u"connect_client_not_configured"_s } }
                                        << u"Live details are not enabled on this server yet. Showing the last known state."_s
                                        << u"in progress (last known)"_s;
        QTest::newRow("gone") << 200 << QJsonObject { { u"live"_s, false }, { u"reason"_s, u"remote_not_found"_s } }
                              << u"The linked record no longer exists in the other app."_s << u"in progress (last known)"_s;
        // A failed request has no reason to go by, so it gets the general note about the other app
        // being out of reach.
        QTest::newRow("service failed") << 502 << QJsonObject {}
                                        << u"The other app could not be reached right now. Showing the last known state."_s
                                        << u"in progress (last known)"_s;
    }
    void linkDetails()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, data);
        QFETCH(QString, note);
        QFETCH(QString, statusLine);
        Rig rig;
        QVERIFY(rig.isReady());
        QJsonObject link = bugLink(u"WEB-9"_s, u"in_progress"_s);
        link.insert(u"remote_updated_at"_s, u"2026-03-04T10:00:00Z"_s);
        rig.org.setDefault("GET", u"/api/organizations/org-1/tickets/t1/links"_s, FakeService::Answer::ok(QJsonArray { link }));
        rig.org.setDefault("GET", u"/api/organizations/org-1/tickets/t1/links/l-WEB-9/remote"_s,
            status == 200 ? FakeService::Answer::ok(data) : FakeService::Answer::json(status, QJsonObject { { u"success"_s, false } }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        LinkedWorkViewModel *work = vm->linkedWork();
        QTRY_COMPARE(work->linkList().size(), 1);
        const QVariantMap row = work->linkList().at(0).toMap();
        // The expected date is formatted with the same QLocale, because month names depend on the
        // machine the test runs on.
        QCOMPARE(row.value(u"line"_s).toString(), u"issue in OmbrelProjects · "_s + QLocale().toString(QDate(2026, 3, 4), u"MMM dd"_s));
        // The row shows the status stored with the link, before anything is asked of the other
        // app. The underscore is turned into a space.
        QCOMPARE(row.value(u"status"_s).toString(), u"in progress"_s);
        work->openLink(u"l-WEB-9"_s);
        // The details open at once and fill in later: shown() is already true while the request is
        // under way.
        QVERIFY(work->shown());
        QTRY_VERIFY(!work->loading());
        QCOMPARE(work->note(), note);
        // value(0) gives an empty QVariant for an empty list, so having no details ends in a
        // failed comparison, where at(0) would run out of range.
        const QVariantMap first = work->details().value(0).toMap();
        QCOMPARE(first.value(u"label"_s).toString(), u"Status"_s);
        QCOMPARE(first.value(u"value"_s).toString(), statusLine);
        work->close();
        QVERIFY(!work->shown());
        QVERIFY(work->details().isEmpty());
    }

    // The limits are tested on both sides: 1 and 2 letters, 500 and 501. The problem text and the
    // permission are separate columns because they can differ.
    void bugTitleLimits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("passes");
        // Five characters as typed, but only one after trimming, which is what counts.
        QTest::newRow("one letter in spaces") << u"  x  "_s << u"Give the bug a title of at least 2 characters."_s << false;
        QTest::newRow("two letters") << u" ab "_s << QString() << true;
        QTest::newRow("500") << QString(500, u'a') << QString() << true;
        QTest::newRow("501") << QString(501, u'a') << u"Titles are limited to 500 characters."_s << false;
        // An empty title blocks passing without showing a complaint.
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void bugTitleLimits()
    {
        QFETCH(QString, title);
        QFETCH(QString, problem);
        QFETCH(bool, passes);
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", u"/api/organizations/org-1/projects"_s,
            FakeService::Answer::ok(QJsonArray { QJsonObject { { u"id"_s, u"pr1"_s }, { u"key"_s, u"WEB"_s }, { u"name"_s, u"Web"_s } } }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->loaded());
        vm->openHandoff();
        ProjectHandoffViewModel *h = vm->handoff();
        QVERIFY(h->isOpen());
        // The title field starts out as the ticket's title, and the subtitle carries the ticket
        // number.
        QCOMPARE(h->bugTitle(), u"Ticket t1"_s);
        QCOMPARE(h->subtitle(), u"#T-t1 · Opens a bug in Ombrel Projects and puts this ticket on hold."_s);
        // The only project is chosen for the agent.
        QTRY_COMPARE(h->projectId(), u"pr1"_s);
        // A label is the key and the name joined by a dash. passToProject has a project without a
        // key, whose label is just the name.
        QCOMPARE(h->projectList().at(0).toMap().value(u"label"_s).toString(), u"WEB — Web"_s);
        // The project has to be chosen by now, because canPass() also needs one. Without it the
        // rows that expect true would fail whatever the title.
        h->setBugTitle(title);
        QCOMPARE(h->titleProblem(), problem);
        QCOMPARE(h->canPass(), passes);
    }

    // Passing: the toast names the issue, the links come again; no answer at
    // all says the outcome is unknown and reloads the links too.
    void passToProject()
    {
        Rig rig(300);
        QVERIFY(rig.isReady());
        const QString links = u"/api/organizations/org-1/tickets/t1/links"_s;
        const QString pass = u"/api/tickets/t1/pass-to-project"_s;
        rig.org.setDefault("GET", u"/api/organizations/org-1/projects"_s,
            FakeService::Answer::ok(QJsonArray { QJsonObject { { u"id"_s, u"pr1"_s }, { u"key"_s, u"WEB"_s }, { u"name"_s, u"Web"_s } },
                QJsonObject { { u"id"_s, u"pr2"_s }, { u"name"_s, u"Mobile"_s } } }));
        // The first attempt gets no answer and ends at the 300 ms timeout set above; the second
        // takes the proper answer queued after it.
        rig.org.enqueue("POST", pass, FakeService::Answer::ok().never());
        rig.org.enqueue("POST", pass, FakeService::Answer::ok(QJsonObject { { u"issue_key"_s, u"WEB-120"_s }, { u"ticket_status"_s, u"On Hold"_s } }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->loaded());
        // The baseline: the panel's own load fetches the links once, so a count of 2 and later 3
        // shows one reload for each attempt.
        QTRY_COMPARE(rig.org.count("GET", links), 1);
        ProjectHandoffViewModel *h = vm->handoff();

        vm->openHandoff();
        QTRY_COMPARE(h->projectList().size(), 2);
        // With two projects none is chosen in advance, and passing is blocked until the user picks
        // one.
        QVERIFY(h->projectId().isEmpty());
        QVERIFY(!h->canPass());
        QCOMPARE(h->projectList().at(1).toMap().value(u"label"_s).toString(), u"Mobile"_s);
        h->setProjectId(u"pr2"_s);
        h->setBugTitle(u"  Export fails  "_s);
        h->pass();
        // The busy flag is set within pass() itself, before control returns to the event loop.
        QVERIFY(h->passing());
        QTRY_VERIFY_WITH_TIMEOUT(!h->passing(), 5000);
        QCOMPARE(rig.toastTitles().size(), 1);
        // A timeout gives a warning and not an error, since the bug may have been created after
        // all. The dialog closes, and the reloaded links can show what really happened.
        QVERIFY(rig.toastTitles().at(0).startsWith(u"warning: The server did not answer in time"_s));
        QVERIFY(!h->isOpen());
        QTRY_COMPARE(rig.org.count("GET", links), 2);

        vm->openHandoff();
        QTRY_COMPARE(h->projectList().size(), 2);
        h->setProjectId(u"pr1"_s);
        h->pass();
        QTRY_VERIFY(!h->isOpen());
        // The title is the ticket's own again: the text typed for the first attempt is not carried
        // into the reopened dialog. The empty description is sent along and not left out.
        QCOMPARE(rig.org.received("POST", pass).last().json().toObject(),
            (QJsonObject { { u"project_id"_s, u"pr1"_s }, { u"title"_s, u"Ticket t1"_s }, { u"description"_s, u""_s } }));
        // Both the issue key and the new status name are taken from the service's answer.
        QCOMPARE(rig.toastTitles().last(), u"success: Passed to development as WEB-120. The ticket is now On Hold."_s);
        QTRY_COMPARE(rig.org.count("GET", links), 3);
    }

    // The expected bodies are compared as text. That works because QJsonObject keeps its keys
    // sorted and the compact format adds no spaces.
    void editBody_data()
    {
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<bool>("openLocked");
        QTest::addColumn<bool>("bugLocked");
        QTest::addColumn<QByteArray>("expected");
        // These three fields are sent even when unchanged, while ids are sent only when they
        // differ. The assignee, contact and customer keys sort before "description", so rows can
        // put them in front; "status_id" falls between "priority" and "title", so its row spells
        // out the whole body.
        const QByteArray base = R"("description":"Broken","priority":2,"title":"Printer")";
        QTest::newRow("nothing changed") << QVariantMap {} << false << false << "{" + base + "}";
        // Clearing the assignee sends an explicit null, which differs from leaving the key out as
        // for an unchanged one.
        QTest::newRow("unassigned") << QVariantMap { { u"assigneeId"_s, QString() } } << false << false
                                    << R"({"assigned_agent_id":null,)" + base + "}";
        QTest::newRow("no customer, other contact")
            << QVariantMap { { u"customerId"_s, QString() }, { u"contactId"_s, u"p2"_s } } << false << false
            << R"({"contact_id":"p2","customer_id":null,)" + base + "}";
        QTest::newRow("status changed") << QVariantMap { { u"statusId"_s, u"s-done"_s } } << false << false
                                        << QByteArray(R"({"description":"Broken","priority":2,"status_id":"s-done","title":"Printer"})");
        // A locked status is left out of the body without an error, and the other fields are still
        // sent.
        QTest::newRow("back to open while locked") << QVariantMap { { u"statusId"_s, u"s-open"_s } } << true << false
                                                   << "{" + base + "}";
        QTest::newRow("status change while a bug is open") << QVariantMap { { u"statusId"_s, u"s-done"_s } } << false << true
                                                           << "{" + base + "}";
        // Unlike an assignee or a customer, a status cannot be cleared: the empty choice is left
        // out and not sent as null.
        QTest::newRow("status cleared") << QVariantMap { { u"statusId"_s, QString() } } << false << false << "{" + base + "}";
    }
    void editBody()
    {
        QFETCH(QVariantMap, change);
        QFETCH(bool, openLocked);
        QFETCH(bool, bugLocked);
        QFETCH(QByteArray, expected);
        Detail::EditForm before { u"Printer"_s, u"Broken"_s, 2, u"s-prog"_s, u"a1"_s, u"c1"_s, u"p1"_s };
        Detail::EditForm after = before;
        // Applied in every row. As the expected bodies say "Printer" and "Broken", the extra
        // spaces and the line break have to be trimmed off on the way.
        after.title = u"  Printer "_s;
        after.description = u"Broken\n"_s;
        // contains() keeps "cleared" apart from "not touched by this row". Reading an absent key
        // would give an empty string and clear the id.
        if (change.contains(u"assigneeId"_s)) after.assigneeId = change.value(u"assigneeId"_s).toString();
        if (change.contains(u"customerId"_s)) after.customerId = change.value(u"customerId"_s).toString();
        if (change.contains(u"contactId"_s)) after.contactId = change.value(u"contactId"_s).toString();
        if (change.contains(u"statusId"_s)) after.statusId = change.value(u"statusId"_s).toString();
        const QJsonObject body = Detail::editBody(before, after, u"s-open"_s, openLocked, bugLocked);
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact), expected);
    }

    // The form as sent: validation first, then the changed ids only, then the fields.
    void editSave()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // The ticket starts with an assignee and a customer, so that the form below can clear one
        // and keep the other.
        rig.org.setDefault("GET", u"/api/tickets/t1"_s,
            FakeService::Answer::ok(ticket(u"t1"_s, { { u"assigned_agent_id"_s, u"a1"_s }, { u"customer_id"_s, u"c1"_s },
                { u"priority"_s, 1 } })));
        rig.org.setDefault("PUT", u"/api/tickets/t1"_s, FakeService::Answer::ok(ticket(u"t1"_s)));
        QList<CustomFieldValueEntry> savedFields;
        // Put together by hand and not with make(), because the test needs its own custom field
        // callbacks. The services it does not use are left at their defaults.
        TicketDetailViewModel::Deps deps;
        deps.api = rig.api.get();
        deps.toasts = &rig.toasts;
        deps.scheduler = &rig.scheduler;
        deps.fields.activeDefinitions = [](QString) -> QCoro::Task<QVariantList> {
            co_return QVariantList { QVariantMap { { u"id"_s, u"f1"_s }, { u"label"_s, u"Serial"_s }, { u"isRequired"_s, true } } };
        };
        // No stored value exists, so the required field starts out empty and stops the first save.
        deps.fields.values = [](QString, QString) -> QCoro::Task<QList<CustomFieldValueEntry>> { co_return {}; };
        // Records what it is given and then refuses, so the test sees what happens when the ticket
        // itself was saved but its fields were not.
        deps.fields.saveValues = [&savedFields](QString, QString, QList<CustomFieldValueEntry> e) -> QCoro::Task<ApiResponse> {
            savedFields = e;
            co_return ApiResponse::localFailure(u"Fields refused"_s);
        };
        TicketDetailViewModel vm(std::move(deps));
        vm.start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm.loaded());
        vm.openEdit();
        // The definitions arrive asynchronously, and saveEdit() can only insist on a required
        // field it knows about.
        QTRY_COMPARE(vm.editFields().size(), 1);
        // Against the loaded ticket only the assignee changes, from a1 to none. Status and
        // customer are the same, and there is no contact on either side.
        QVariantMap form { { u"title"_s, u"Ticket t1"_s }, { u"description"_s, QString() }, { u"priority"_s, 1 },
            { u"statusId"_s, u"s-open"_s }, { u"assigneeId"_s, QString() }, { u"customerId"_s, u"c1"_s },
            { u"contactId"_s, QString() } };
        vm.saveEdit(form);
        // Validation answers at once, without a request, so no waiting is needed here.
        QCOMPARE(vm.editError(), u"Serial is required."_s);
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1"_s), 0);
        vm.setEditFieldValue(u"f1"_s, u"SN-1"_s);
        vm.saveEdit(form);
        QTRY_COMPARE(rig.org.count("PUT", u"/api/tickets/t1"_s), 1);
        const QJsonObject sent = rig.org.received("PUT", u"/api/tickets/t1"_s).first().json().toObject();
        // Neither status_id nor customer_id is sent, since both match the ticket. keys() returns
        // the names sorted, hence the order of the expected list.
        QCOMPARE(sent.keys(), (QStringList { u"assigned_agent_id"_s, u"description"_s, u"priority"_s, u"title"_s }));
        QVERIFY(sent.value(u"assigned_agent_id"_s).isNull());
        // The ticket request went through, but the refused fields still leave an error and keep
        // the editor open, so the entered value is not lost.
        QTRY_COMPARE(vm.editError(), u"Fields refused"_s);
        QCOMPARE(savedFields.size(), 1);
        QCOMPARE(savedFields.first().value, u"SN-1"_s);
        QVERIFY(vm.editOpen());
    }

    // Covers two small pieces of panel state: the progress section, which is remembered in the
    // persisted store, and the "copied" mark, which goes away after CopiedMs.
    void copyAndProgress()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QVERIFY(!vm->progressOpen()); // embedded, nothing stored
        vm->setProgressOpen(true);
        // The choice is written as "1" as soon as it is made, without waiting for the ticket to
        // load.
        QCOMPARE(rig.persisted->value(u"desk:ticket-progress-open"_s).value_or(QString()), u"1"_s);
        QTRY_VERIFY(vm->loaded());
        vm->copyDetails();
        QVERIFY(rig.clipboard.startsWith(u"Ticket: T-t1\nTitle: Ticket t1\nStatus: Open"_s));
        QVERIFY(vm->copied());
        // The clock moves first; advancing the scheduler by nothing then lets it act on what has
        // fallen due, which clears the mark.
        rig.clock.advance(TicketDetailViewModel::CopiedMs);
        rig.scheduler.advance(0);
        QVERIFY(!vm->copied());
        // A second view model on the same Rig shares its persisted store, so it opens the section
        // from the stored value where the first one started closed.
        auto again = rig.make();
        again->start(u"acme"_s, u"t1"_s, true);
        QVERIFY(again->progressOpen());
    }

    // A way back is accepted only if it lies below the current organisation's own path, with
    // something after the prefix. Anything else falls back to the ticket list.
    void backTarget_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("expected");
        // The query is kept, so the user returns to the same filter and page.
        QTest::newRow("in-app path") << u"/acme/tickets?filter=Open&page=2"_s << u"/acme/tickets?filter=Open&page=2"_s;
        QTest::newRow("none") << QString() << u"/acme/tickets"_s;
        QTest::newRow("other organisation") << u"/other/tickets"_s << u"/acme/tickets"_s;
        QTest::newRow("outside address") << u"https://evil.example/acme/"_s << u"/acme/tickets"_s;
        // Checking for a leading slash is not enough: with two of them, what follows is read as a
        // host name.
        QTest::newRow("protocol-relative") << u"//evil.example/acme/x"_s << u"/acme/tickets"_s;
        // This one does begin with /acme/, but the dots lead out of it again.
        QTest::newRow("way up") << u"/acme/../login"_s << u"/acme/tickets"_s;
        QTest::newRow("prefix only") << u"/acme/"_s << u"/acme/tickets"_s;
        // The slash after the nickname belongs to the prefix; comparing with /acme alone would let
        // this through.
        QTest::newRow("longer nickname") << u"/acmecorp/tickets"_s << u"/acme/tickets"_s;
    }
    void backTarget()
    {
        QFETCH(QString, from);
        QFETCH(QString, expected);
        QCOMPARE(Detail::backTarget(from, u"acme"_s), expected);
    }

    void descriptionAndTimeline()
    {
        const QString d(121, u'x');
        // The limit is 120 characters: 121 are cut to 120 plus an ellipsis, while exactly 120 do
        // not count as cut. With the second argument true the text comes back whole.
        QCOMPARE(Detail::descriptionPreview(d, false), QString(120, u'x') + u"…"_s);
        QCOMPARE(Detail::descriptionPreview(d, true), d);
        QVERIFY(!Detail::descriptionCut(QString(120, u'x')));
        Ticket t;
        // With neither history nor a status there is nothing to show. A status id alone gives a
        // single step, called "Open" here although the ticket has no status name set.
        QVERIFY(Detail::timeline({}, t).isEmpty());
        t.ticketStatusId = u"s1"_s;
        QCOMPARE(Detail::timeline({}, t).first().name, u"Open"_s);
        // The entries go in newest first and come out oldest first. The first step is credited to
        // "Created", as the entry names no author, and the last is the current one even though the
        // ticket's s1 matches neither a nor b.
        const QList<Detail::TimelineStep> steps = Detail::timeline(
            { StatusHistoryEntry::fromJson(historyEntry(u"b"_s, u"2026-01-02"_s)),
                StatusHistoryEntry::fromJson(historyEntry(u"a"_s, u"2026-01-01"_s)) },
            t);
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(0).name, u"a"_s);
        QCOMPARE(steps.at(0).by, u"Created"_s);
        QVERIFY(steps.at(1).current);
    }
};

// Runs on a QCoreApplication: the tests need an event loop for requests and timers, but no
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestTicketsDetail)
#include "tst_tickets_detail.moc"
