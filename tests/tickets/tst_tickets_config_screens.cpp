// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket status and SLA policy screens: the status form's checks and the
// reorder question across every page, the SLA time conversions and texts,
// and the save and delete paths, against an in-process organisation service.
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"
#include "tickets/sla/SlaPoliciesViewModel.h"
#include "tickets/sla/SlaRules.h"
#include "tickets/statuses/TicketStatusFormViewModel.h"
#include "tickets/statuses/TicketStatusRules.h"
#include "tickets/statuses/TicketStatusViewModel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

const QString StatusPath = u"/api/ticket-status"_s;
const QString SlaPath = u"/api/sla-policies"_s;

/// Statuses with orders 1..n, paged as the service does.
Answer statusPage(const FakeService::Received &r, int n)
{
    // A missing or unreadable page or limit reads as 0 and is lifted to 1, so the page count below
    // cannot divide by zero.
    const int page = std::max(1, r.query.queryItemValue(u"page"_s).toInt());
    const int limit = std::max(1, r.query.queryItemValue(u"limit"_s).toInt());
    QJsonArray items;
    // A page covers (page - 1) * limit + 1 up to page * limit, cut off at n. With n = 14 and limit
    // 10, page 2 holds 11 to 14; a page past the end is empty.
    for (int i = (page - 1) * limit + 1; i <= std::min(n, page * limit); ++i)
        items.append(QJsonObject { { u"id"_s, u"s-%1"_s.arg(i) }, { u"name"_s, u"Step %1"_s.arg(i) },
            { u"order_number"_s, i }, { u"system_status"_s, u"Open"_s },
            { u"status_name"_s, u"Open"_s } });
    return Answer::ok(QJsonObject { { u"items"_s, items },
        { u"pagination"_s,
            QJsonObject { { u"page"_s, page }, { u"limit"_s, limit }, { u"total"_s, n },
                { u"totalPages"_s, std::max(1, (n + limit - 1) / limit) } } } });
}

// The surroundings of one test. Members are built in this order, and scheduler and toasts are
// initialised from clock, so clock has to stand above them. Tests declare the rig before the view
// model, so the view model is destroyed first, while the members it was given still exist.
struct Rig {
    ServiceHarness h;
    ManualClock clock;
    ManualScheduler scheduler { clock };
    ConfirmDialogService confirm;
    ToastService toasts { clock };

    // Session and organisation are set up before the first navigation; org-1 is the id that saved
    // bodies carry as organization_id.
    explicit Rig(const QString &location)
    {
        h.signIn();
        h.addOrganisation(u"acme"_s, u"org-1"_s);
        h.router.navigate(u"/acme/dashboard"_s);
        h.router.navigate(location);
    }
    std::unique_ptr<TicketStatusViewModel> statuses()
    {
        TicketStatusViewModel::Deps deps;
        deps.api = h.api.get();
        deps.router = &h.router;
        deps.confirm = &confirm;
        deps.toasts = &toasts;
        deps.scheduler = &scheduler;
        return std::make_unique<TicketStatusViewModel>(std::move(deps));
    }
    QStringList toastTitles() const
    {
        QStringList out;
        for (const auto &t : toasts.toasts())
            out << t.title;
        return out;
    }
};

// Waits until the model has finished loading, and gives false after five seconds. A model that is
// not loading counts as settled at once: its signal has already gone, and waiting for it would
// time out. Call reload() first, or there is nothing to wait for.
bool settle(PagedListModel &m)
{
    QSignalSpy settled(&m, &PagedListModel::settled);
    return m.loading() ? settled.wait(5000) : true;
}

} // namespace

class TestTicketsConfigScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty problem means the form is accepted. The rows also fix the order of the checks,
    // name, then order number, then category: the first row fails all three and reports the name,
    // the second fails two and reports the order.
    void statusFormChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("problem");
        QTest::newRow("all missing: the name first") << u" "_s << u"0"_s << QString() << u"Name is required"_s;
        QTest::newRow("order 0") << u"Review"_s << u"0"_s << QString() << u"Order number must be 1 or higher"_s;
        QTest::newRow("negative order") << u"Review"_s << u"-3"_s << u"1"_s << u"Order number must be 1 or higher"_s;
        QTest::newRow("order as text") << u"Review"_s << u"two"_s << u"1"_s << u"Order number must be 1 or higher"_s;
        QTest::newRow("fractional order") << u"Review"_s << u"1.5"_s << u"1"_s << u"Order number must be 1 or higher"_s;
        QTest::newRow("no category") << u"Review"_s << u"2"_s << QString() << u"Status is required"_s;
        // The category arrives as text, and the text 0 is a real choice. A check for a non-zero
        // number would refuse Open; the empty text is what means nothing chosen.
        QTest::newRow("Open (0) is a category") << u"Review"_s << u"2"_s << u"0"_s << QString();
    }
    void statusFormChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, order);
        QFETCH(QString, category);
        QFETCH(QString, problem);
        const auto found = TicketStatusRules::formProblem(name, order, category);
        QCOMPARE(found.value_or(QString()), problem);
    }

    // A form problem ends the save before the network: the task gives false, the toast names the
    // problem, and the dialog stays open.
    void statusChecksSendNothing()
    {
        Rig rig(u"/acme/ticket-status"_s);
        rig.h.org.setHandler("GET", StatusPath, [](const auto &r) { return statusPage(r, 3); });
        auto vm = rig.statuses();
        vm->statuses()->reload();
        QVERIFY(settle(*vm->statuses()));
        vm->openCreate();
        vm->setName(u"Review"_s);
        vm->setOrderNumber(u"0"_s);
        vm->setSystemStatus(u"1"_s);
        QVERIFY(!ServiceHarness::wait(vm->saveTask()));
        QCOMPARE(rig.toastTitles(), QStringList { u"Order number must be 1 or higher"_s });
        QVERIFY(rig.h.org.received("POST", StatusPath + u"/create"_s).isEmpty());
        QVERIFY(vm->dialogOpen());
    }

    // The service has orders 1 to 14 in pages of ten. Order 12 is taken but not in the loaded
    // page, so the check has to look beyond the rows on screen; 20 is free on both pages.
    void orderQuestionLooksAtEveryPage_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("yes");
        QTest::newRow("taken on another page, declined") << 12 << true << false;
        QTest::newRow("taken on another page, accepted") << 12 << true << true;
        QTest::newRow("free") << 20 << false << false;
    }
    void orderQuestionLooksAtEveryPage()
    {
        QFETCH(int, order);
        QFETCH(bool, asks);
        QFETCH(bool, yes);
        Rig rig(u"/acme/ticket-status"_s);
        rig.h.org.setHandler("GET", StatusPath, [](const auto &r) { return statusPage(r, 14); });
        rig.h.org.setDefault("POST", StatusPath + u"/create"_s,
            Answer::json(201, QJsonObject { { u"success"_s, true } }));
        auto vm = rig.statuses();
        vm->statuses()->reload();
        QVERIFY(settle(*vm->statuses()));
        QCOMPARE(vm->statuses()->rowCount(), 10); // order 12 is not on this page

        vm->openCreate();
        QCOMPARE(vm->dialogTitle(), u"Create Ticket Status"_s);
        vm->setName(u"Review"_s);
        vm->setOrderNumber(QString::number(order));
        vm->setSystemStatus(u"1"_s);
        // The task is kept, not waited for: it halts at the question, and waiting here would block
        // before the answer could be given.
        auto save = vm->saveTask();
        if (asks) {
            QTRY_VERIFY(rig.confirm.isOpen());
            QCOMPARE(rig.confirm.title(), u"Reorder statuses"_s);
            QCOMPARE(rig.confirm.message(),
                u"Order number already exists. Insert here and shift other statuses down?"_s);
            QCOMPARE(rig.confirm.confirmText(), u"Insert and shift"_s);
            yes ? rig.confirm.accept() : rig.confirm.reject();
        }
        // A save goes out when there was no question or the answer was yes. This one value then
        // fixes the task's result, the number of POSTs and whether the dialog has closed.
        const bool sent = !asks || yes;
        QCOMPARE(ServiceHarness::wait(std::move(save)), sent);
        const auto posts = rig.h.org.received("POST", StatusPath + u"/create"_s);
        QCOMPARE(posts.size(), sent ? 1 : 0);
        if (sent) {
            const QJsonObject body = posts.first().json().toObject();
            // The form holds order and category as text, but the body must carry them as numbers.
            QCOMPARE(body.value(u"order_number"_s), QJsonValue(order));
            QCOMPARE(body.value(u"system_status"_s), QJsonValue(1));
            QCOMPARE(body.value(u"name"_s).toString(), u"Review"_s);
        }
        QCOMPARE(vm->dialogOpen(), !sent);
    }

    // Order 2 is in the list, but it belongs to the status being edited. That row must not count
    // as a clash, or saving an unchanged order would ask to shift the others.
    void editingKeepsItsOwnOrderWithoutAsking()
    {
        Rig rig(u"/acme/ticket-status"_s);
        rig.h.org.setHandler("GET", StatusPath, [](const auto &r) { return statusPage(r, 3); });
        rig.h.org.setDefault("GET", StatusPath + u"/s-2"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"s-2"_s }, { u"name"_s, u"Step 2"_s },
                { u"order_number"_s, 2 }, { u"system_status"_s, 0 } }));
        rig.h.org.setDefault("PUT", StatusPath + u"/s-2"_s,
            Answer::json(422, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Name taken"_s } }));
        auto vm = rig.statuses();
        vm->statuses()->reload();
        QVERIFY(settle(*vm->statuses()));
        QVERIFY(ServiceHarness::wait(vm->openEditTask(1)));
        QCOMPARE(vm->systemStatus(), u"0"_s); // Open
        QCOMPARE(vm->dialogTitle(), u"Edit Ticket Status"_s);
        // The 422 makes this save fail after it was sent: one PUT arrived, so no question held it
        // back, and the service's message becomes the toast.
        QVERIFY(!ServiceHarness::wait(vm->saveTask()));
        QVERIFY(!rig.confirm.isOpen());
        QCOMPARE(rig.h.org.received("PUT", StatusPath + u"/s-2"_s).size(), 1);
        QCOMPARE(rig.toastTitles(), QStringList { u"Name taken"_s });
        QVERIFY(vm->dialogOpen());
    }

    void statusListAnswersAndDeletes()
    {
        // A 404 is "no statuses yet", not a failure.
        {
            Rig rig(u"/acme/ticket-status"_s);
            rig.h.org.setDefault("GET", StatusPath, Answer::json(404, QJsonObject { { u"message"_s, u"Not found"_s } }));
            auto vm = rig.statuses();
            vm->statuses()->reload();
            QVERIFY(settle(*vm->statuses()));
            QVERIFY(vm->statuses()->empty());
            QVERIFY(vm->statuses()->error().isEmpty());
        }
        // A refusal is shown in the service's words; the last row of the last page steps back.
        Rig rig(u"/acme/ticket-status?page=2"_s);
        // With ten rows to a page, eleven statuses leave s-11 alone on page 2. The handler reads
        // count at each request, so a delete shows in the next list.
        int count = 11;
        rig.h.org.setHandler("GET", StatusPath, [&count](const auto &r) { return statusPage(r, count); });
        // The queued answer is used up before the handler is asked: the first DELETE gets the 409,
        // the second reaches the handler and lowers count to 10.
        rig.h.org.enqueue("DELETE", StatusPath + u"/s-11"_s,
            Answer::json(409, QJsonObject { { u"success"_s, false },
                { u"message"_s, u"This status is used by 3 tickets; move them to another status first"_s } }));
        rig.h.org.setHandler("DELETE", StatusPath + u"/s-11"_s, [&count](const auto &) {
            --count;
            return Answer::ok();
        });
        auto vm = rig.statuses();
        vm->statuses()->reload();
        QVERIFY(settle(*vm->statuses()));
        // Refused first, then accepted, in the order of the answers above. The refused round must
        // leave the row in place, because the second one removes row 0 again.
        for (const bool refused : { true, false }) {
            auto removal = vm->removeTask(0);
            QTRY_VERIFY(rig.confirm.isOpen());
            QCOMPARE(rig.confirm.message(), u"Are you sure you want to delete this status?"_s);
            rig.confirm.accept();
            QCOMPARE(ServiceHarness::wait(std::move(removal)), !refused);
            if (refused)
                QCOMPARE(rig.toastTitles().last(),
                    u"This status is used by 3 tickets; move them to another status first"_s);
        }
        // Page 2 has no rows left after the delete, so the list goes back to page 1 with its ten
        // rows and does not show an empty page.
        QCOMPARE(vm->statuses()->page(), 1);
        QCOMPARE(vm->statuses()->rowCount(), 10);
    }

    // The same view model saves twice: the first PUT gets a 500 without a message, so the view
    // model's own text is shown, and the second succeeds. A failed save must therefore keep the
    // form usable for another try.
    void statusEditPageShowsSaveFailures()
    {
        Rig rig(u"/acme/ticket-status/s-4"_s);
        rig.h.org.setDefault("GET", StatusPath + u"/s-4"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"s-4"_s }, { u"name"_s, u"Waiting"_s },
                { u"order_number"_s, 4 }, { u"system_status"_s, 2 }, { u"entry_status"_s, 1 } }));
        rig.h.org.enqueue("PUT", StatusPath + u"/s-4"_s, Answer::json(500, QJsonObject()));
        rig.h.org.enqueue("PUT", StatusPath + u"/s-4"_s, Answer::ok(QJsonObject()));
        TicketStatusFormViewModel::Deps deps;
        deps.api = rig.h.api.get();
        deps.router = &rig.h.router;
        deps.toasts = &rig.toasts;
        TicketStatusFormViewModel vm(std::move(deps), u"acme"_s, u"s-4"_s);
        ServiceHarness::wait(vm.start());
        QCOMPARE(vm.name(), u"Waiting"_s);
        QCOMPARE(vm.systemStatus(), u"2"_s);

        QVERIFY(!ServiceHarness::wait(vm.saveTask()));
        QCOMPARE(rig.toastTitles(), QStringList { u"Failed to save"_s });
        QCOMPARE(rig.h.router.path(), u"/acme/ticket-status/s-4"_s);
        const QJsonObject body = rig.h.org.received("PUT", StatusPath + u"/s-4"_s).first().json().toObject();
        // The test changes no field, so the body has to carry the loaded values back. entry_status
        // must be among them, or the save would leave it out.
        QCOMPARE(body.value(u"entry_status"_s), QJsonValue(1));
        QCOMPARE(body.value(u"order_number"_s), QJsonValue(4));
        QCOMPARE(body.value(u"organization_id"_s).toString(), u"org-1"_s);

        QVERIFY(ServiceHarness::wait(vm.saveTask()));
        QCOMPARE(rig.h.router.path(), u"/acme/ticket-status"_s);
    }

    // Stored minutes open as hours when they divide evenly by 60: 120 is 2 hours, 90 stays 90
    // minutes. 0 divides evenly too but is kept as 0 minutes.
    void slaDialogTimes_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("120 min opens as 2 hours") << 120 << u"2"_s << u"hours"_s;
        QTest::newRow("90 min stays minutes") << 90 << u"90"_s << u"minutes"_s;
        QTest::newRow("60 min is an hour") << 60 << u"1"_s << u"hours"_s;
        QTest::newRow("absent reads 0 minutes") << 0 << u"0"_s << u"minutes"_s;
    }
    void slaDialogTimes()
    {
        QFETCH(int, stored);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        const SlaRules::DialogTime t = SlaRules::dialogTime(stored);
        QCOMPARE(t.value, value);
        QCOMPARE(t.unit, unit);
    }

    // Values are scaled to minutes and rounded: 0.3333 hours is 19.998, so 20. 0.2 minutes would
    // round to 0 and is raised to 1, since a time above zero must not become none. Zero itself and
    // negative, empty or unreadable input are refused. A decimal comma reads like a point.
    void slaToMinutes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("minutes"); // -1: refused
        QTest::newRow("2 hours") << u"2"_s << u"hours"_s << 120;
        QTest::newRow("1.5 hours") << u"1.5"_s << u"hours"_s << 90;
        QTest::newRow("decimal comma") << u"1,5"_s << u"hours"_s << 90;
        QTest::newRow("a third of an hour") << u"0.3333"_s << u"hours"_s << 20;
        QTest::newRow("a sliver of a minute") << u"0.2"_s << u"minutes"_s << 1;
        QTest::newRow("45 minutes") << u"45"_s << u"minutes"_s << 45;
        QTest::newRow("empty") << u""_s << u"minutes"_s << -1;
        QTest::newRow("zero") << u"0"_s << u"hours"_s << -1;
        QTest::newRow("negative") << u"-5"_s << u"minutes"_s << -1;
        QTest::newRow("text") << u"soon"_s << u"minutes"_s << -1;
    }
    void slaToMinutes()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(int, minutes);
        QCOMPARE(SlaRules::toMinutes(value, unit).value_or(-1), minutes);
    }

    // Unlike the times above, a warning is not refused but replaced. 0 counts as not given and
    // takes the default of 60, as empty and unreadable text do; a negative value is raised to 1
    // instead.
    void slaWarning_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("minutes");
        QTest::newRow("0 sends 60") << u"0"_s << 60;
        QTest::newRow("empty sends 60") << u""_s << 60;
        QTest::newRow("text sends 60") << u"x"_s << 60;
        QTest::newRow("-5 sends 1") << u"-5"_s << 1;
        QTest::newRow("30 stays") << u"30"_s << 30;
        QTest::newRow("fraction rounds") << u"14.6"_s << 15;
    }
    void slaWarning()
    {
        QFETCH(QString, value);
        QFETCH(int, minutes);
        QCOMPARE(SlaRules::warnMinutes(value), minutes);
    }

    // 90 minutes is 1.5 hours and stays a decimal; 100 is 1.666... hours and is split into hours
    // and minutes instead. 1 takes the singular in either part, as in 2 hours 1 minute. Zero reads
    // like an absent time.
    void slaTimeText_data()
    {
        QTest::addColumn<QVariant>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QVariant() << u"-"_s;
        QTest::newRow("zero") << QVariant(0) << u"-"_s;
        QTest::newRow("one minute") << QVariant(1) << u"1 minute"_s;
        QTest::newRow("45 minutes") << QVariant(45) << u"45 minutes"_s;
        QTest::newRow("an hour") << QVariant(60) << u"1 hour"_s;
        QTest::newRow("90 minutes") << QVariant(90) << u"1.5 hours"_s;
        QTest::newRow("100 minutes, no long decimals") << QVariant(100) << u"1 hour 40 minutes"_s;
        QTest::newRow("121 minutes") << QVariant(121) << u"2 hours 1 minute"_s;
        QTest::newRow("two hours") << QVariant(120) << u"2 hours"_s;
    }
    void slaTimeText()
    {
        QFETCH(QVariant, minutes);
        QFETCH(QString, text);
        // An invalid QVariant is the row's way to say absent. toInt() would turn it into 0, and
        // the two cases could not be told apart.
        const std::optional<int> m = minutes.isValid() ? std::optional<int>(minutes.toInt()) : std::nullopt;
        QCOMPARE(SlaRules::timeText(m), text);
    }

    // status is the service's answer to the POST, with 0 for rows in which the form's own checks
    // must stop the save. A non-empty toast marks a row that fails.
    void slaSavePaths_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("response");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast"); // empty: saved
        QTest::newRow("no priority: nothing sent") << QString() << u"2"_s << 0 << u"Please select a priority"_s;
        QTest::newRow("zero time: nothing sent") << u"2"_s << u"0"_s << 0 << u"First Response Time must be greater than 0"_s;
        QTest::newRow("refused: the service's message") << u"2"_s << u"1.5"_s << 422 << u"Resolution too short"_s;
        QTest::newRow("refused without one") << u"2"_s << u"1.5"_s << 500 << u"Save failed"_s;
        QTest::newRow("saved") << u"2"_s << u"1.5"_s << 201 << QString();
    }
    void slaSavePaths()
    {
        QFETCH(QString, priority);
        QFETCH(QString, response);
        QFETCH(int, status);
        QFETCH(QString, toast);
        Rig rig(u"/acme/sla-policies"_s);
        rig.h.org.setDefault("GET", SlaPath, Answer::ok(QJsonArray()));
        QJsonObject answer { { u"success"_s, status < 300 } };
        // Only the 422 carries a message. The 500 has none, so the fallback Save failed has to
        // appear.
        if (status == 422) answer.insert(u"message"_s, u"Resolution too short"_s);
        if (status) rig.h.org.setDefault("POST", SlaPath, Answer::json(status, answer));
        SlaPoliciesViewModel vm(*rig.h.api, rig.confirm, rig.toasts, u"acme"_s);
        ServiceHarness::wait(vm.load());
        vm.openCreate();
        // setProperty goes by name at run time: a misspelt name would add a dynamic property and
        // leave the form field untouched, without failing here.
        vm.setProperty("name", u"Urgent"_s);
        vm.setProperty("priority", priority);
        vm.setProperty("responseValue", response);
        vm.setProperty("responseUnit", u"hours"_s);
        vm.setProperty("resolutionValue", u"8"_s);
        vm.setProperty("resolutionUnit", u"hours"_s);
        vm.setProperty("warnBefore", u"0"_s);
        QCOMPARE(ServiceHarness::wait(vm.saveTask()), toast.isEmpty());
        const auto posts = rig.h.org.received("POST", SlaPath);
        QCOMPARE(posts.size(), status ? 1 : 0);
        if (status) {
            const QJsonObject body = posts.first().json().toObject();
            // 1.5 hours is 90 minutes and 8 hours are 480. The warning was entered as 0 and so
            // goes out as 60, and the priority leaves as a number.
            QCOMPARE(body.value(u"response_time"_s), QJsonValue(90));
            QCOMPARE(body.value(u"resolution_time"_s), QJsonValue(480));
            QCOMPARE(body.value(u"warn_before_minutes"_s), QJsonValue(60));
            QCOMPARE(body.value(u"priority"_s), QJsonValue(2));
            QCOMPARE(body.value(u"organization_id"_s).toString(), u"org-1"_s);
        }
        QCOMPARE(vm.dialogOpen(), !toast.isEmpty());
        QCOMPARE(rig.toastTitles(), toast.isEmpty() ? QStringList() : QStringList { toast });
    }

    void slaEditAndDelete()
    {
        Rig rig(u"/acme/sla-policies"_s);
        const QJsonObject policy { { u"id"_s, u"p-1"_s }, { u"name"_s, u"Urgent"_s },
            { u"priority"_s, 3 }, { u"response_time"_s, 120 }, { u"resolution_time"_s, 90 } };
        // The first list request gets the policy, later ones an empty list. The refused delete
        // must therefore not lose the row; the second removal still needs row 0.
        rig.h.org.enqueue("GET", SlaPath, Answer::ok(QJsonArray { policy }));
        rig.h.org.setDefault("GET", SlaPath, Answer::ok(QJsonArray()));
        rig.h.org.setDefault("GET", SlaPath + u"/p-1"_s, Answer::ok(policy));
        rig.h.org.enqueue("DELETE", SlaPath + u"/p-1"_s,
            Answer::json(403, QJsonObject { { u"success"_s, false }, { u"message"_s, u"Forbidden"_s } }));
        rig.h.org.setDefault("DELETE", SlaPath + u"/p-1"_s, Answer::ok());
        SlaPoliciesViewModel vm(*rig.h.api, rig.confirm, rig.toasts, u"acme"_s);
        ServiceHarness::wait(vm.load());
        QCOMPARE(vm.totalText(), u"Total: 1"_s);
        const QModelIndex row = vm.policies()->index(0);
        // The role number is looked up by its name, as a QML delegate would refer to it. Priority
        // 3 reads Urgent, and 120 minutes are shown as 2 hours.
        QCOMPARE(row.data(vm.policies()->roleNames().key("priorityText")).toString(), u"Urgent"_s);
        QCOMPARE(row.data(vm.policies()->roleNames().key("responseText")).toString(), u"2 hours"_s);

        QVERIFY(ServiceHarness::wait(vm.openEditTask(0)));
        QCOMPARE(vm.dialogTitle(), u"Edit SLA Policy"_s);
        QCOMPARE(vm.property("responseValue").toString(), u"2"_s);
        QCOMPARE(vm.property("responseUnit").toString(), u"hours"_s);
        QCOMPARE(vm.property("resolutionValue").toString(), u"90"_s);
        QCOMPARE(vm.property("resolutionUnit").toString(), u"minutes"_s);
        QCOMPARE(vm.property("warnBefore").toString(), u"60"_s); // absent
        vm.closeDialog();

        for (const bool refused : { true, false }) {
            auto removal = vm.removeTask(0);
            QTRY_VERIFY(rig.confirm.isOpen());
            QCOMPARE(rig.confirm.message(), u"Are you sure you want to delete this SLA policy?"_s);
            rig.confirm.accept();
            QCOMPARE(ServiceHarness::wait(std::move(removal)), !refused);
        }
        // One toast in all: the refusal is reported, the successful delete adds none.
        QCOMPARE(rig.toastTitles(), QStringList { u"Forbidden"_s });
        QVERIFY(vm.empty());
    }
};

// These view models run without a window, so a QCoreApplication is enough; its event loop is what
// the waits above run on.
QTEST_GUILESS_MAIN(TestTicketsConfigScreens)
#include "tst_tickets_config_screens.moc"
