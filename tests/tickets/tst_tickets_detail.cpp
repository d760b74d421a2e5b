// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"
#include "tickets/detail/DetailRules.h"
#include "tickets/detail/TicketDetailViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString OrgId = u"org-1"_s;

QJsonObject ticket(const QString &id, const QJsonObject &extra = {})
{
    QJsonObject t { { u"id"_s, id }, { u"ticket_number"_s, u"T-"_s + id }, { u"title"_s, u"Ticket "_s + id },
        { u"ticket_status_id"_s, u"s-open"_s }, { u"ticket_status_name"_s, u"Open"_s } };
    for (auto it = extra.begin(); it != extra.end(); ++it) t.insert(it.key(), it.value());
    return t;
}

QJsonArray statuses(const QJsonValue &openCategory = 0)
{
    return { QJsonObject { { u"id"_s, u"s-open"_s }, { u"name"_s, u"Open"_s }, { u"system_status"_s, openCategory } },
        QJsonObject { { u"id"_s, u"s-prog"_s }, { u"name"_s, u"In Progress"_s }, { u"system_status"_s, 1 } },
        QJsonObject { { u"id"_s, u"s-done"_s }, { u"name"_s, u"Resolved"_s }, { u"system_status"_s, 3 } } };
}

QJsonObject historyEntry(const QString &statusId, const QString &at)
{
    return { { u"ticket_status_id"_s, statusId }, { u"status_name"_s, statusId }, { u"changed_at"_s, at } };
}

QJsonObject bugLink(const QString &ref, const QString &status)
{
    return { { u"id"_s, u"l-"_s + ref }, { u"remote_app"_s, u"ombrel-projects"_s }, { u"remote_type"_s, u"issue"_s },
        { u"remote_ref"_s, ref }, { u"remote_status"_s, status } };
}

QList<TicketStatus> statusList(const QJsonValue &openCategory)
{
    QList<TicketStatus> out;
    for (const QJsonValue &v : statuses(openCategory)) out.append(TicketStatus::fromJson(v.toObject()));
    return out;
}
} // namespace

class TestTicketsDetail : public QObject {
    Q_OBJECT

    /// The panel against the fake organisation service, with the ticket's
    /// side requests answered by default.
    struct Rig : ServiceHarness {
        Rig()
        {
            addOrganisation(u"acme"_s, OrgId);
            signIn();
            org.setDefault("GET", u"/api/ticket-status/filter"_s, FakeService::Answer::ok(QJsonObject { { u"items"_s, statuses() } }));
            org.setDefault("GET", u"/api/ticket-settings"_s, FakeService::Answer::ok(QJsonObject {}));
            for (const QString &id : { u"t1"_s, u"t2"_s }) {
                org.setDefault("GET", u"/api/tickets/"_s + id, FakeService::Answer::ok(ticket(id)));
                org.setDefault("POST", u"/api/tickets/"_s + id + u"/open"_s,
                    FakeService::Answer::ok(QJsonObject { { u"is_agent"_s, false } }));
                org.setDefault("GET", u"/api/tickets/"_s + id + u"/status-history"_s, FakeService::Answer::ok(QJsonArray {}));
                org.setDefault("GET", u"/api/organizations/org-1/tickets/"_s + id + u"/links"_s,
                    FakeService::Answer::ok(QJsonArray {}));
                org.setDefault("GET", u"/api/organizations/org-1/tickets/"_s + id + u"/participants"_s,
                    FakeService::Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
            }
        }
        std::unique_ptr<TicketDetailViewModel> make()
        {
            TicketDetailViewModel::Deps deps;
            deps.api = api.get();
            deps.persisted = persisted.get();
            deps.toasts = &toasts;
            deps.scheduler = &scheduler;
            deps.router = &router;
            deps.copy = [this](const QString &text) { clipboard = text; };
            return std::make_unique<TicketDetailViewModel>(std::move(deps));
        }
        QStringList toastTitles() const
        {
            QStringList out;
            for (const auto &t : toasts.toasts()) out.append(t.kind + u": "_s + t.title);
            return out;
        }
        ManualClock clock;
        ManualScheduler scheduler { clock };
        ToastService toasts { clock };
        QString clipboard;
    };

private Q_SLOTS:
    void statusLocks_data()
    {
        QTest::addColumn<QJsonValue>("openCategory");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("bugStates");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("expected");
        const int allowed = int(Detail::StatusChoice::Allowed);
        const int openLocked = int(Detail::StatusChoice::OpenLocked);
        const int bugLocked = int(Detail::StatusChoice::BugLocked);
        const int same = int(Detail::StatusChoice::Unchanged);
        // The ticket is currently "In Progress" (s-prog) unless history says otherwise.
        QTest::newRow("never left open: back to open") << QJsonValue(0) << QStringList { u"s-open"_s } << QStringList() << u"s-open"_s << allowed;
        QTest::newRow("progressed, category as number") << QJsonValue(0) << QStringList { u"s-open"_s, u"s-prog"_s } << QStringList() << u"s-open"_s << openLocked;
        QTest::newRow("progressed, category as text") << QJsonValue(u"open"_s) << QStringList { u"s-prog"_s } << QStringList() << u"s-open"_s << openLocked;
        QTest::newRow("progressed, category as label") << QJsonValue(u"Open"_s) << QStringList { u"s-done"_s } << QStringList() << u"s-open"_s << openLocked;
        QTest::newRow("progressed: other status fine") << QJsonValue(0) << QStringList { u"s-prog"_s } << QStringList() << u"s-done"_s << allowed;
        QTest::newRow("same status") << QJsonValue(0) << QStringList { u"s-prog"_s } << QStringList() << u"s-prog"_s << same;
        QTest::newRow("open bug") << QJsonValue(0) << QStringList() << QStringList { u"In Review"_s } << u"s-done"_s << bugLocked;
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
        const QString openId = Detail::openStatusId(statusList(openCategory));
        QCOMPARE(openId, u"s-open"_s);
        QList<StatusHistoryEntry> h;
        for (const QString &id : history) h.append(StatusHistoryEntry::fromJson(historyEntry(id, u"2026-01-01"_s)));
        QList<TicketLink> links;
        for (qsizetype i = 0; i < bugStates.size(); ++i)
            links.append(TicketLink::fromJson(bugLink(u"OP-"_s + QString::number(i + 1), bugStates.at(i))));
        const Detail::BugLock lock = Detail::bugLock(links);
        QCOMPARE(int(Detail::checkStatusChoice(chosen, u"s-prog"_s, openId, Detail::openLocked(openId, h), lock.locked)), expected);
        if (lock.locked) QCOMPARE(lock.ref, bugStates.first().trimmed().toLower() == "closed"_L1 ? u"OP-2"_s : u"OP-1"_s);
    }

    // The control's path: a locked choice sends nothing and warns.
    void lockedChoiceSendsNothing()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", u"/api/tickets/t1/status-history"_s,
            FakeService::Answer::ok(QJsonArray { historyEntry(u"s-open"_s, u"2026-01-01T10:00:00Z"_s),
                historyEntry(u"s-prog"_s, u"2026-01-01T11:00:00Z"_s) }));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->openLocked());
        vm->chooseStatus(u"s-open"_s);
        QCOMPARE(rig.toastTitles(), QStringList { u"warning: "_s + Detail::openLockedWarning() });
        QTest::qWait(50);
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1/status/s-open"_s), 0);
        const QVariantList list = vm->statusList();
        QVERIFY(list.at(0).toMap().value(u"locked"_s).toBool());
        QVERIFY(!list.at(1).toMap().value(u"locked"_s).toBool());
    }

    // A status event reloads the links, so a bug finished elsewhere lifts the lock.
    void statusEventLiftsBugLock()
    {
        Rig rig;
        QVERIFY(rig.isReady());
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
        QTest::qWait(50);
        QVERIFY(vm->bugLocked());
        vm->handleHubMessage({ { u"type"_s, u"TICKET_STATUS"_s }, { u"data"_s, QJsonObject { { u"id"_s, u"t1"_s } } } });
        QTRY_VERIFY(!vm->bugLocked());
        QVERIFY(vm->inProject());
    }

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
        QTRY_COMPARE(rig.org.count("POST", u"/api/tickets/t1/open"_s), 1);
        QTest::qWait(50);
        QCOMPARE(vm->selfAssignPrompt(), offered);
    }

    // The prompt names the status it will set; accepting sets it; a failure says so.
    void selfAssignAccept()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", u"/api/ticket-settings"_s,
            FakeService::Answer::ok(QJsonObject { { u"assign_status_id"_s, u"s-done"_s } }));
        rig.org.setDefault("POST", u"/api/tickets/t1/open"_s,
            FakeService::Answer::ok(QJsonObject { { u"is_agent"_s, true } }));
        rig.org.enqueue("POST", u"/api/tickets/t1/assign-self"_s,
            FakeService::Answer::json(409, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Already taken"_s } }));
        rig.org.enqueue("POST", u"/api/tickets/t1/assign-self"_s, FakeService::Answer::ok(ticket(u"t1"_s)));
        rig.org.setDefault("PUT", u"/api/tickets/t1/status/s-done"_s,
            FakeService::Answer::ok(ticket(u"t1"_s, { { u"ticket_status_id"_s, u"s-done"_s }, { u"ticket_status_name"_s, u"Resolved"_s } })));
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm->selfAssignPrompt());
        QCOMPARE(vm->selfAssignStatus(), u"Resolved"_s);

        vm->acceptSelfAssign();
        QTRY_COMPARE(rig.toastTitles(), QStringList { u"error: Already taken"_s });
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
        rig.org.enqueue("GET", u"/api/tickets/t1"_s, FakeService::Answer::ok(ticket(u"t1"_s)).held());
        rig.org.enqueue("GET", u"/api/tickets/t1/status-history"_s,
            FakeService::Answer::ok(QJsonArray { historyEntry(u"s-prog"_s, u"2026-01-01"_s) }).held());
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QTRY_COMPARE(rig.org.heldCount(), 1);
        vm->start(u"acme"_s, u"t2"_s, true);
        QTRY_VERIFY(vm->loaded());
        QTRY_COMPARE(rig.org.count("POST", u"/api/tickets/t2/open"_s), 1);
        rig.org.releaseHeld();
        QTest::qWait(100);
        QCOMPARE(vm->ticketId(), u"t2"_s);
        QCOMPARE(vm->ticket().title, u"Ticket t2"_s);
        QCOMPARE(rig.org.count("POST", u"/api/tickets/t1/open"_s), 0);
        QCOMPARE(rig.org.count("GET", u"/api/tickets/t1/status-history"_s), 0);
    }

    void editBody_data()
    {
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<bool>("openLocked");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray base = R"("description":"Broken","priority":2,"title":"Printer")";
        QTest::newRow("nothing changed") << QVariantMap {} << false << "{" + base + "}";
        QTest::newRow("unassigned") << QVariantMap { { u"assigneeId"_s, QString() } } << false
                                    << R"({"assigned_agent_id":null,)" + base + "}";
        QTest::newRow("no customer, other contact")
            << QVariantMap { { u"customerId"_s, QString() }, { u"contactId"_s, u"p2"_s } } << false
            << R"({"contact_id":"p2","customer_id":null,)" + base + "}";
        QTest::newRow("status changed") << QVariantMap { { u"statusId"_s, u"s-done"_s } } << false
                                        << QByteArray(R"({"description":"Broken","priority":2,"status_id":"s-done","title":"Printer"})");
        QTest::newRow("back to open while locked") << QVariantMap { { u"statusId"_s, u"s-open"_s } } << true
                                                   << "{" + base + "}";
        QTest::newRow("status cleared") << QVariantMap { { u"statusId"_s, QString() } } << false << "{" + base + "}";
    }
    void editBody()
    {
        QFETCH(QVariantMap, change);
        QFETCH(bool, openLocked);
        QFETCH(QByteArray, expected);
        Detail::EditForm before { u"Printer"_s, u"Broken"_s, 2, u"s-prog"_s, u"a1"_s, u"c1"_s, u"p1"_s };
        Detail::EditForm after = before;
        after.title = u"  Printer "_s;
        after.description = u"Broken\n"_s;
        if (change.contains(u"assigneeId"_s)) after.assigneeId = change.value(u"assigneeId"_s).toString();
        if (change.contains(u"customerId"_s)) after.customerId = change.value(u"customerId"_s).toString();
        if (change.contains(u"contactId"_s)) after.contactId = change.value(u"contactId"_s).toString();
        if (change.contains(u"statusId"_s)) after.statusId = change.value(u"statusId"_s).toString();
        const QJsonObject body = Detail::editBody(before, after, u"s-open"_s, openLocked);
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact), expected);
    }

    // The form as sent: validation first, then the changed ids only, then the fields.
    void editSave()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", u"/api/tickets/t1"_s,
            FakeService::Answer::ok(ticket(u"t1"_s, { { u"assigned_agent_id"_s, u"a1"_s }, { u"customer_id"_s, u"c1"_s },
                { u"priority"_s, 1 } })));
        rig.org.setDefault("PUT", u"/api/tickets/t1"_s, FakeService::Answer::ok(ticket(u"t1"_s)));
        QList<CustomFieldValueEntry> savedFields;
        TicketDetailViewModel::Deps deps;
        deps.api = rig.api.get();
        deps.toasts = &rig.toasts;
        deps.scheduler = &rig.scheduler;
        deps.fields.activeDefinitions = [](QString) -> QCoro::Task<QVariantList> {
            co_return QVariantList { QVariantMap { { u"id"_s, u"f1"_s }, { u"label"_s, u"Serial"_s }, { u"isRequired"_s, true } } };
        };
        deps.fields.values = [](QString, QString) -> QCoro::Task<QList<CustomFieldValueEntry>> { co_return {}; };
        deps.fields.saveValues = [&savedFields](QString, QString, QList<CustomFieldValueEntry> e) -> QCoro::Task<ApiResponse> {
            savedFields = e;
            co_return ApiResponse::localFailure(u"Fields refused"_s);
        };
        TicketDetailViewModel vm(std::move(deps));
        vm.start(u"acme"_s, u"t1"_s, true);
        QTRY_VERIFY(vm.loaded());
        vm.openEdit();
        QTRY_COMPARE(vm.editFields().size(), 1);
        QVariantMap form { { u"title"_s, u"Ticket t1"_s }, { u"description"_s, QString() }, { u"priority"_s, 1 },
            { u"statusId"_s, u"s-open"_s }, { u"assigneeId"_s, QString() }, { u"customerId"_s, u"c1"_s },
            { u"contactId"_s, QString() } };
        vm.saveEdit(form);
        QCOMPARE(vm.editError(), u"Serial is required."_s);
        QCOMPARE(rig.org.count("PUT", u"/api/tickets/t1"_s), 0);
        vm.setEditFieldValue(u"f1"_s, u"SN-1"_s);
        vm.saveEdit(form);
        QTRY_COMPARE(rig.org.count("PUT", u"/api/tickets/t1"_s), 1);
        const QJsonObject sent = rig.org.received("PUT", u"/api/tickets/t1"_s).first().json().toObject();
        QCOMPARE(sent.keys(), (QStringList { u"assigned_agent_id"_s, u"description"_s, u"priority"_s, u"title"_s }));
        QVERIFY(sent.value(u"assigned_agent_id"_s).isNull());
        QTRY_COMPARE(vm.editError(), u"Fields refused"_s);
        QCOMPARE(savedFields.size(), 1);
        QCOMPARE(savedFields.first().value, u"SN-1"_s);
        QVERIFY(vm.editOpen());
    }

    void copyAndProgress()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        auto vm = rig.make();
        vm->start(u"acme"_s, u"t1"_s, true);
        QVERIFY(!vm->progressOpen()); // embedded, nothing stored
        vm->setProgressOpen(true);
        QCOMPARE(rig.persisted->value(u"desk:ticket-progress-open"_s).value_or(QString()), u"1"_s);
        QTRY_VERIFY(vm->loaded());
        vm->copyDetails();
        QVERIFY(rig.clipboard.startsWith(u"Ticket: T-t1\nTitle: Ticket t1\nStatus: Open"_s));
        QVERIFY(vm->copied());
        rig.clock.advance(TicketDetailViewModel::CopiedMs);
        rig.scheduler.advance(0);
        QVERIFY(!vm->copied());
        auto again = rig.make();
        again->start(u"acme"_s, u"t1"_s, true);
        QVERIFY(again->progressOpen());
    }

    void backTarget_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in-app path") << u"/acme/tickets?filter=Open&page=2"_s << u"/acme/tickets?filter=Open&page=2"_s;
        QTest::newRow("none") << QString() << u"/acme/tickets"_s;
        QTest::newRow("other organisation") << u"/other/tickets"_s << u"/acme/tickets"_s;
        QTest::newRow("outside address") << u"https://evil.example/acme/"_s << u"/acme/tickets"_s;
        QTest::newRow("protocol-relative") << u"//evil.example/acme/x"_s << u"/acme/tickets"_s;
        QTest::newRow("way up") << u"/acme/../login"_s << u"/acme/tickets"_s;
        QTest::newRow("prefix only") << u"/acme/"_s << u"/acme/tickets"_s;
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
        QCOMPARE(Detail::descriptionPreview(d, false), QString(120, u'x') + u"…"_s);
        QCOMPARE(Detail::descriptionPreview(d, true), d);
        QVERIFY(!Detail::descriptionCut(QString(120, u'x')));
        Ticket t;
        QVERIFY(Detail::timeline({}, t).isEmpty());
        t.ticketStatusId = u"s1"_s;
        QCOMPARE(Detail::timeline({}, t).first().name, u"Open"_s);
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

QTEST_GUILESS_MAIN(TestTicketsDetail)
#include "tst_tickets_detail.moc"
