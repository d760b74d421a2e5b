// SPDX-License-Identifier: GPL-3.0-or-later
// The agents screen and the duty texts: the presence table, the duration
// text, the list's address rules and the invite, edit and remove paths,
// against an in-process organisation service.
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"
#include "team/agents/AgentsViewModel.h"
#include "team/records/AgentRecords.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// Both paths carry org-1, the id that Rig registers for the nickname acme, so the two must change
// together.
const QString AgentsPath = u"/api/organizations/org-1/agent"_s;
const QString RolesPath = u"/api/roles/org-1"_s;

/// The service's side: agents paged and searched by e-mail; deletes remove them.
struct AgentStore {
    // The order matters, since a page is a slice of it. A DELETE handler may shorten the list, and
    // the next list answer is then computed from what is left.
    QStringList emails;
    // Filters first and slices afterwards, so the total counts the matches and not the rows of the
    // page. With 12 addresses, page=2 and limit=10, the slice starts at 10 and holds 2 rows while
    // the total says 12.
    Answer page(const FakeService::Received &r) const
    {
        // toInt() gives 0 for a missing or non-numeric value. Raising it to 1 keeps the slice from
        // starting below zero, and the same step for limit keeps the totalPages division away from
        // zero.
        const int page = std::max(1, r.query.queryItemValue(u"page"_s).toInt());
        const int limit = std::max(1, r.query.queryItemValue(u"limit"_s).toInt());
        // Decoded, so the comparison is with the text as typed. Without q the string is empty,
        // which every address contains, and nothing is filtered out.
        const QString q = r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
        QStringList matches;
        for (const QString &e : emails)
            if (e.contains(q, Qt::CaseInsensitive)) matches << e;
        QJsonArray items;
        for (const QString &e : matches.mid((page - 1) * limit, limit))
            items.append(QJsonObject { { u"id"_s, u"id-"_s + e.section(u'@', 0, 0) },
                { u"email"_s, e }, { u"role_id"_s, u"r-1"_s }, { u"role_name"_s, u"Support"_s } });
        const int total = int(matches.size());
        // totalPages is rounded up: 11 matches at 10 a page give (11 + 9) / 10 = 2. No match gives
        // 0, raised to 1, so that an empty list still has a first page.
        return Answer::ok(QJsonObject { { u"items"_s, items },
            { u"pagination"_s,
                QJsonObject { { u"page"_s, page }, { u"limit"_s, limit }, { u"total"_s, total },
                    { u"totalPages"_s, std::max(1, (total + limit - 1) / limit) } } } });
    }
};

// Owns whatever the view model points at. Members are destroyed in reverse order, so vm stays
// last: it goes while the services in its Deps still exist. The clock stands before the scheduler
// and the toasts, which are built from it.
struct Rig {
    ServiceHarness h;
    AgentStore store;
    ManualClock clock;
    ManualScheduler scheduler { clock };
    ConfirmDialogService confirm;
    ToastService toasts { clock };
    // Read through the hasSession callback at the moment of the call, so a test can end the
    // session after make().
    bool session = true;
    // Null until make() has run; settle() dereferences it without a check.
    std::unique_ptr<AgentsViewModel> vm;

    // The list handler captures this, so a rig must stay where it was built and must not be copied
    // or moved.
    explicit Rig(const QString &location, int agents = 3)
    {
        // Two digits with a leading zero: agent01 to agent12. The searches in addressRules depend
        // on the padding: "agent1" matches agent10, agent11 and agent12, and "agent0" matches
        // agent01 to agent09.
        for (int i = 1; i <= agents; ++i)
            store.emails << u"agent%1@acme.test"_s.arg(i, 2, 10, QChar(u'0'));
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(u"/acme/dashboard"_s);
        h.router.navigate(location);
        // A handler and not a fixed answer, so that a list request made after a delete sees the
        // shortened store.
        h.org.setHandler("GET", AgentsPath, [this](const auto &r) { return store.page(r); });
        // The single role has the id r-1 that the store gives its agents, so an opened edit dialog
        // refers to a role that exists in the list.
        h.org.setDefault("GET", RolesPath,
            Answer::ok(QJsonObject { { u"items"_s,
                QJsonArray { QJsonObject { { u"id"_s, u"r-1"_s }, { u"name"_s, u"Support"_s } } } } }));
    }
    // Kept apart from the constructor so that a test can queue answers before the view model
    // exists. It does not call start(); the test does. A second call would destroy the earlier
    // view model and leave its reference dangling.
    AgentsViewModel &make()
    {
        AgentsViewModel::Deps deps;
        deps.api = h.api.get();
        deps.router = &h.router;
        deps.confirm = &confirm;
        deps.toasts = &toasts;
        deps.scheduler = &scheduler;
        deps.hasSession = [this] { return session; };
        vm = std::make_unique<AgentsViewModel>(std::move(deps));
        return *vm;
    }
    // Waits for the running list request, at most 5 seconds, and returns false on timeout. When
    // nothing is loading it returns at once, because a signal that has already passed would never
    // end the wait. The spy is created before loading() is read, so a signal after that point is
    // caught.
    bool settle()
    {
        QSignalSpy settled(vm->agents(), &PagedListModel::settled);
        return vm->agents()->loading() ? settled.wait(5000) : true;
    }
    int listRequests() const { return int(h.org.received("GET", AgentsPath).size()); }
    // Needs at least one list request in the log, since last() on an empty list is invalid; the
    // callers settle first.
    QUrlQuery lastQuery() const { return h.org.received("GET", AgentsPath).last().query; }
    QStringList toastTitles() const
    {
        QStringList out;
        for (const auto &t : toasts.toasts())
            out << t.title;
        return out;
    }
};

} // namespace

// The first three subjects (presence, duration, records) are tested as plain values. The others
// build a Rig, start the view model, settle it, and then compare two sides: what the view model
// shows and what the service received. A slot ending in _data fills the table for the slot it is
// named after.
class TestTeamAgents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The label depends on both flags, but the hover text needs them together only when available
    // is true: an agent who is away gets "Not checked in" whether online or not.
    void presence_data()
    {
        QTest::addColumn<bool>("hasEntry");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hover");
        QTest::newRow("checked in, open") << true << true << true << u"Checked in"_s
                                          << u"Gets new WhatsApp tickets"_s;
        QTest::newRow("checked in, closed") << true << true << false << u"Checked in · offline"_s
                                            << u"Checked in, but Ombrel Desk is not open"_s;
        QTest::newRow("away, open") << true << false << true << u"Away · online"_s
                                    << u"Not checked in"_s;
        QTest::newRow("away, closed") << true << false << false << u"Away"_s << u"Not checked in"_s;
        // The two false flags are not used here, since presence() leaves the optional empty. An
        // unknown state has to show a dash and not "Away".
        QTest::newRow("no entry") << false << false << false << u"—"_s << QString();
    }
    void presence()
    {
        QFETCH(bool, hasEntry);
        QFETCH(bool, available);
        QFETCH(bool, online);
        QFETCH(QString, label);
        QFETCH(QString, hover);
        std::optional<AvailabilityEntry> entry;
        // The entry is read from JSON and not filled in by hand, so the key names available and
        // online are tested along with the texts.
        if (hasEntry)
            entry = AvailabilityEntry::fromJson(
                QJsonObject { { u"agent_id"_s, u"a"_s }, { u"available"_s, available },
                    { u"online"_s, online } });
        const Presence p = Presence::of(entry);
        QCOMPARE(p.label, label);
        QCOMPARE(p.hoverText, hover);
    }

    // The rows sit on both sides of each change of form: 59 and 60 seconds for the first minute,
    // 3599 for the last value without hours.
    void duration_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("text");
        // An invalid QVariant stands for "no value", which an integer column could not tell from
        // 0. Both end up as the same dash.
        QTest::newRow("none") << QVariant() << u"—"_s;
        QTest::newRow("zero") << QVariant(0) << u"—"_s;
        QTest::newRow("a second") << QVariant(1) << u"<1m"_s;
        QTest::newRow("59 s") << QVariant(59) << u"<1m"_s;
        QTest::newRow("a minute") << QVariant(60) << u"1m"_s;
        QTest::newRow("600 s") << QVariant(600) << u"10m"_s;
        // 3599 is 59 minutes and 59 seconds; the rest is dropped and not rounded up to an hour.
        QTest::newRow("3599 s, minutes only") << QVariant(3599) << u"59m"_s;
        QTest::newRow("7200 s, hours only") << QVariant(7200) << u"2h"_s;
        QTest::newRow("3720 s, both") << QVariant(3720) << u"1h 2m"_s;
        // 90000 / 3600 is exactly 25: hours are not turned into days, and a part that is zero is
        // left out.
        QTest::newRow("over a day") << QVariant(90000) << u"25h"_s;
    }
    void duration()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QString, text);
        const std::optional<qint64> s
            = seconds.isValid() ? std::optional<qint64>(seconds.toLongLong()) : std::nullopt;
        QCOMPARE(DutyText::duration(s), text);
    }

    void recordsReadTolerantly()
    {
        // A missing or odd participant type is an agent; a team member without a name shows its e-mail.
        QCOMPARE(Agent::fromJson({}).participantType, 2);
        // A number without a meaning here falls back to the same type 2 as a missing field.
        QCOMPARE(Agent::fromJson({ { u"participant_type"_s, 7 } }).participantType, 2);
        QCOMPARE(Agent::typeLabel(Agent::fromJson({ { u"participant_type"_s, 1 } }).participantType),
            u"Watcher"_s);
        // The second member has an empty name, so the line must take the e-mail for that member
        // alone and keep the name Mei for the first.
        const AgentTeam team = AgentTeam::fromJson(QJsonObject { { u"member_count"_s, 2 },
            { u"members"_s,
                QJsonArray { QJsonObject { { u"name"_s, u"Mei"_s }, { u"email"_s, u"m@x"_s } },
                    QJsonObject { { u"name"_s, u""_s }, { u"email"_s, u"o@x"_s } } } } });
        QCOMPARE(team.memberLine(), u"Mei, o@x"_s);
        QCOMPARE(AgentTeam::fromJson({ { u"member_count"_s, 0 } }).memberLine(), u"No members"_s);
        QCOMPARE(DutySession::endReasonText(u"idle"_s), u"Inactive 15 min"_s);
        // A reason without a text of its own is passed through unchanged, so the user still sees
        // something.
        QCOMPARE(DutySession::endReasonText(u"gone"_s), u"gone"_s);
    }

    // The store is left empty and one answer is queued instead, because the rows need fields that
    // AgentStore does not send in that form: a participant type, and a row without address or
    // role.
    void rowsShowRoleAndType()
    {
        Rig rig(u"/acme/agents"_s, 0);
        rig.h.org.enqueue("GET", AgentsPath,
            Answer::ok(QJsonObject { { u"items"_s,
                QJsonArray { QJsonObject { { u"id"_s, u"a"_s }, { u"email"_s, u"zoe@x.test"_s },
                                 { u"role_name"_s, u"Lead"_s }, { u"participant_type"_s, 1 } },
                    QJsonObject { { u"id"_s, u"b"_s }, { u"email"_s, u""_s } } } } }));
        AgentsViewModel &vm = rig.make();
        vm.start();
        QVERIFY(rig.settle());
        const QVariantMap zoe = vm.agents()->get(0);
        QCOMPARE(zoe.value(u"initial"_s).toString(), u"Z"_s);
        QCOMPARE(zoe.value(u"roleText"_s).toString(), u"Lead"_s);
        QCOMPARE(zoe.value(u"typeText"_s).toString(), u"Watcher"_s);
        // The second row has only an id and an empty e-mail, so each of its three texts must come
        // from a fallback.
        const QVariantMap blank = vm.agents()->get(1);
        QCOMPARE(blank.value(u"initial"_s).toString(), u"?"_s);
        QCOMPARE(blank.value(u"roleText"_s).toString(), u"No role"_s);
        QCOMPARE(blank.value(u"typeText"_s).toString(), u"Agent"_s);
    }

    void addressRules()
    {
        // The page and the search come from the address; a page that is not a number is page 1.
        {
            Rig rig(u"/acme/agents?page=abc&q=agent"_s, 12);
            AgentsViewModel &vm = rig.make();
            vm.start();
            QVERIFY(rig.settle());
            QCOMPARE(vm.agents()->page(), 1);
            QCOMPARE(rig.lastQuery().queryItemValue(u"q"_s), u"agent"_s);
        }
        // A fresh rig, so the requests and history of the first one do not mix with the counts
        // below.
        Rig rig(u"/acme/agents?page=2"_s, 12);
        AgentsViewModel &vm = rig.make();
        vm.start();
        QVERIFY(rig.settle());
        QCOMPARE(vm.agents()->page(), 2);
        // The total comes from the pagination block; page 2 itself holds only 2 of the 12 rows.
        QCOMPARE(vm.totalText(), u"12 total"_s);
        // Without a search the parameter is left out altogether, not sent empty.
        QVERIFY(!rig.lastQuery().hasQueryItem(u"q"_s));

        // Typing waits 400 ms after the last key, then page 1 replaces the entry.
        const int history = int(rig.h.router.history().size());
        const int before = rig.listRequests();
        // The leading space is there on purpose: the request and the address below must both hold
        // the trimmed "agent1".
        vm.agents()->setQuery(u" agent1"_s);
        // 399 ms must send nothing and one more millisecond must send exactly one request, which
        // fixes the delay from both sides.
        rig.scheduler.advance(399);
        QCOMPARE(rig.listRequests(), before);
        rig.scheduler.advance(1);
        QVERIFY(rig.settle());
        QCOMPARE(rig.listRequests(), before + 1);
        QCOMPARE(rig.lastQuery().queryItemValue(u"q"_s), u"agent1"_s);
        QCOMPARE(rig.h.router.location(), u"/acme/agents?q=agent1"_s);
        QCOMPARE(rig.h.router.history().size(), history);

        // Enter searches at once and cancels the pending wait.
        vm.agents()->setQuery(u"agent0"_s);
        vm.agents()->searchNow();
        QVERIFY(rig.settle());
        QCOMPARE(rig.lastQuery().queryItemValue(u"q"_s), u"agent0"_s);
        // Were the wait started by setQuery() still pending, the same search would be sent a
        // second time after 400 ms.
        QCOMPARE(rig.scheduler.pending(), 0);
        QCOMPARE(rig.h.router.location(), u"/acme/agents?q=agent0"_s);
        QCOMPARE(rig.h.router.history().size(), history);

        // Next adds a history entry; blank search leaves q out.
        vm.agents()->setQuery(u"   "_s);
        vm.agents()->searchNow();
        QVERIFY(rig.settle());
        QCOMPARE(rig.h.router.location(), u"/acme/agents"_s);
        // The blank search has brought back all 12 rows. Under "agent0" only 9 matched, which is a
        // single page with no next one.
        vm.agents()->nextPage();
        QVERIFY(rig.settle());
        QCOMPARE(rig.h.router.location(), u"/acme/agents?page=2"_s);
        QCOMPARE(rig.h.router.history().size(), history + 1);
    }

    // The toast column also decides the expected outcome: empty means that the save succeeds, the
    // dialog closes and the list reloads.
    void inviteAndEdit_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("toast"); // empty: saved
        const QJsonObject saved { { u"success"_s, true } };
        QTest::newRow("invite saved") << false << 201 << saved << QString();
        QTest::newRow("edit saved") << true << 200 << saved << QString();
        QTest::newRow("invite refused with a message")
            << false << 409
            << QJsonObject { { u"success"_s, false }, { u"message"_s, u"Already an agent"_s } }
            << u"Already an agent"_s;
        // Without a message in the answer the view model has to supply its own text.
        QTest::newRow("edit refused without one") << true << 500 << QJsonObject() << u"Operation failed"_s;
    }
    void inviteAndEdit()
    {
        QFETCH(bool, edit);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, toast);
        Rig rig(u"/acme/agents"_s, 2);
        AgentsViewModel &vm = rig.make();
        vm.start();
        QVERIFY(rig.settle());
        // The roles come by a request of their own, which settle() does not cover, so they are
        // waited for separately.
        QTRY_COMPARE(vm.roles().size(), 1);
        // Row 1, counted from 0, is agent02, and the store gives it the id id-agent02.
        const QString path = edit ? AgentsPath + u"/id-agent02"_s : AgentsPath;
        const QByteArray method = edit ? "PUT" : "POST";
        rig.h.org.setDefault(method, path, Answer::json(status, answer));

        if (edit) {
            vm.openEdit(1);
            QCOMPARE(vm.dialogTitle(), u"Edit Agent"_s);
            QCOMPARE(vm.saveText(), u"Save Changes"_s);
            QCOMPARE(vm.email(), u"agent02@acme.test"_s);
            QCOMPARE(vm.roleId(), u"r-1"_s);
            QCOMPARE(vm.participantType(), u"2"_s); // absent in the row: an agent
        } else {
            vm.openInvite();
            QCOMPARE(vm.dialogTitle(), u"Invite Agent"_s);
            QCOMPARE(vm.saveText(), u"Send Invite"_s);
            QVERIFY(vm.email().isEmpty() && vm.roleId().isEmpty());
            vm.setEmail(u"new@acme.test"_s);
            vm.setRoleId(u"r-1"_s);
        }
        // The view model holds the type as a string; the body checked below must carry it as the
        // number 1.
        vm.setParticipantType(u"1"_s);
        // Counted just before the save, so the comparisons below show whether the save caused a
        // reload.
        const int lists = rig.listRequests();
        const bool ok = ServiceHarness::wait(vm.saveTask());

        const auto sent = rig.h.org.received(method, path);
        // Checked before first() is used; it also shows that one save sends one request.
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json().toObject();
        QCOMPARE(body.value(u"participant_type"_s), QJsonValue(1));
        QCOMPARE(body.value(u"role_id"_s).toString(), u"r-1"_s);
        QCOMPARE(body.value(u"email"_s).toString(), edit ? u"agent02@acme.test"_s : u"new@acme.test"_s);
        // An edit sends a status and an invite must not contain the key at all.
        QCOMPARE(body.contains(u"status"_s), edit);
        if (edit) QCOMPARE(body.value(u"status"_s), QJsonValue(0));

        QCOMPARE(ok, toast.isEmpty());
        QCOMPARE(vm.dialogOpen(), !toast.isEmpty()); // stays open on failure
        QVERIFY(!vm.saving());
        if (toast.isEmpty()) {
            QVERIFY(rig.settle());
            QCOMPARE(rig.listRequests(), lists + 1);
        } else {
            QCOMPARE(rig.toastTitles(), QStringList { toast });
            QCOMPARE(rig.listRequests(), lists);
        }
    }

    // Three attempts on the same row: without a session, declined in the dialog, and refused by
    // the service. None of them may report success.
    void removeChecksTheSessionThenAsks()
    {
        Rig rig(u"/acme/agents"_s, 2);
        AgentsViewModel &vm = rig.make();
        vm.start();
        QVERIFY(rig.settle());
        const QString path = AgentsPath + u"/id-agent01"_s;
        rig.h.org.setDefault("DELETE", path, Answer::ok());

        rig.session = false;
        QVERIFY(!ServiceHarness::wait(vm.removeTask(0)));
        QCOMPARE(rig.toastTitles(), QStringList { u"Session expired. Please login again."_s });
        QVERIFY(!rig.confirm.isOpen());

        rig.session = true;
        // The task is kept and not waited for yet, because it cannot finish until the test has
        // answered the dialog.
        auto declined = vm.removeTask(0);
        QTRY_VERIFY(rig.confirm.isOpen());
        QCOMPARE(rig.confirm.message(), u"Are you sure you want to delete this agent?"_s);
        QCOMPARE(rig.confirm.confirmText(), u"Delete"_s);
        QVERIFY(rig.confirm.destructive());
        rig.confirm.reject();
        QVERIFY(!ServiceHarness::wait(std::move(declined)));
        QVERIFY(rig.h.org.received("DELETE", path).isEmpty());

        // Replaces the successful answer set above. The body has no message, so the toast must
        // show the fallback text.
        rig.h.org.setDefault("DELETE", path,
            Answer::json(409, QJsonObject { { u"success"_s, false } }));
        auto refused = vm.removeTask(0);
        QTRY_VERIFY(rig.confirm.isOpen());
        rig.confirm.accept();
        QVERIFY(!ServiceHarness::wait(std::move(refused)));
        // The last title is compared because the session toast of the first attempt may still be
        // in the list.
        QCOMPARE(rig.toastTitles().last(), u"Delete failed"_s);
    }

    // With 10 rows a page, 11 agents leave agent11 alone on page 2. Once it is gone, the total of
    // 10 fits one page and page 2 no longer exists.
    void deletingTheLastRowOfTheLastPageStepsBack()
    {
        Rig rig(u"/acme/agents?page=2"_s, 11);
        // The handler changes the store before it answers, so the reload that follows the delete
        // already sees 10 agents.
        rig.h.org.setHandler("DELETE", AgentsPath + u"/id-agent11"_s, [&rig](const auto &) {
            rig.store.emails.removeAll(u"agent11@acme.test"_s);
            return Answer::ok();
        });
        AgentsViewModel &vm = rig.make();
        vm.start();
        QVERIFY(rig.settle());
        QCOMPARE(vm.agents()->rowCount(), 1);
        auto removal = vm.removeTask(0);
        QTRY_VERIFY(rig.confirm.isOpen());
        rig.confirm.accept();
        QVERIFY(ServiceHarness::wait(std::move(removal)));
        QCOMPARE(vm.agents()->page(), 1);
        QCOMPARE(vm.agents()->rowCount(), 10);
        QVERIFY(!vm.agents()->empty());
        // Page 1 is written as an address without a page parameter.
        QCOMPARE(rig.h.router.location(), u"/acme/agents"_s);
    }
};

// Runs on a QCoreApplication; no test in this class opens a window.
QTEST_GUILESS_MAIN(TestTeamAgents)
#include "tst_team_agents.moc"
