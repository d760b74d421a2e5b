// SPDX-License-Identifier: GPL-3.0-or-later
// Live events: their texts, what each does (toast, entry, desktop
// notification, tone, reload), the notification store against a fake
// service, and the bell's badges and ages.

#include "host/audio/AudioDevices.h"
#include "host/bridge/HostBridge.h"
#include "shell/live/AlertOutputs.h"
#include "shell/live/HubEvents.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/NotificationBellViewModel.h"
#include "shell/live/NotificationStore.h"
#include "support/LogCapture.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <qcorotimer.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// One desktop notification as it was asked for, so a test can count them and check the tag as well
// as whether one came at all.
struct Shown {
    QString title, body, tag;
};
// Stands in for the desktop: it keeps each request in order and shows nothing. LiveNotifications
// gets a plain pointer to it, so the notifier has to outlive that object.
class RecordingNotifier : public DesktopNotifier {
public:
    QList<Shown> shown;
    void show(const QString &t, const QString &b, const QString &tag) override
    {
        shown << Shown { t, b, tag };
    }
};

// Builds the envelope the hub sends, a type beside a data object, so a row needs to spell out only
// the fields its case depends on.
QJsonObject hubEvent(const QString &type, const QJsonObject &data)
{
    return { { u"type"_s, type }, { u"data"_s, data } };
}

// A notification list as the service would answer it, with ids counting up from "100". Entry 0 is
// an SLA breach and the rest are messages. Odd positions carry read_at and even ones have null
// there, so serverList(3) holds two unread entries (100 and 102) and serverList(2) holds one.
QJsonObject serverList(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject { { u"id"_s, QString::number(100 + i) },
            { u"title"_s, u"server"_s }, { u"type"_s, i == 0 ? u"SLA_BREACH"_s : u"NEW_MESSAGE"_s },
            { u"created_at"_s, u"2023-11-14T22:13:20Z"_s },
            { u"read_at"_s, i % 2 ? QJsonValue(u"2023-11-14T22:13:20Z"_s) : QJsonValue() } });
    // unread_count is left out on purpose of the count checks: the store then has to work the
    // number out from read_at. A test that wants the service's own number adds the field itself.
    return { { u"notifications"_s, list } };
}
} // namespace

class TestShellNotifications : public QObject {
    Q_OBJECT

    static constexpr qint64 Now = 1'700'000'000'000;

    // Everything one test needs, with time moved by hand. Member order matters: scheduler is built
    // from clock, and live is declared after store, so it is destroyed before the store it points
    // to.
    struct Rig {
        Rig()
        {
            // The organisation, the session and the route are in place before the store and
            // LiveNotifications are built on them. The id "org-1" comes back in the
            // organization_id query checks further down.
            h.addOrganisation(u"acme"_s, u"org-1"_s);
            h.signIn();
            h.router.navigate(u"/acme/dashboard"_s);
            store = std::make_unique<NotificationStore>(*h.api, *h.state, clock, scheduler);
            // A tone is logged as the manual clock's time, so the gaps between tones are exact and
            // do not depend on how fast the test runs.
            store->setSound([this] { tones << clock.nowMs(); });
            store->setToastSink(sink());
            // No bridge is assigned here, so tests using this object exercise desktop
            // notifications without a host permission question. desktopNotificationRules builds
            // its own object to cover that question.
            LiveNotifications::Deps d;
            d.state = h.state.get();
            d.api = h.api.get();
            d.router = &h.router;
            d.visibility = &visibility;
            d.reachability = &reachability;
            d.store = store.get();
            d.desktop = &desktop;
            d.scheduler = &scheduler;
            d.random = &random;
            // The signed-in user for these tests is "me"; events whose sender_id is "me" count as
            // the user's own.
            d.ownUserId = [] { return u"me"_s; };
            live = std::make_unique<LiveNotifications>(d);
        }
        // Mirrors what a toast area would hold: show adds an id, dismiss takes it out. Both
        // callbacks capture this Rig, so the sink must not be used after it is gone.
        ToastSink sink()
        {
            ToastSink s;
            s.show = [this](const LiveToast &t) {
                visibleToasts << t.id;
                // The peak is kept beside the current list because toasts leave again; a
                // maxVisible of 0 proves that none was shown at any moment.
                maxVisible = qMax(maxVisible, int(visibleToasts.size()));
            };
            s.dismiss = [this](const QString &id) { visibleToasts.removeAll(id); };
            return s;
        }
        ServiceHarness h;
        ManualClock clock;
        ManualScheduler scheduler { clock };
        RandomSource random;
        VisibilitySource visibility { true };
        ReachabilitySource reachability { true };
        RecordingNotifier desktop;
        std::unique_ptr<NotificationStore> store;
        std::unique_ptr<LiveNotifications> live;
        QList<qint64> tones;
        QStringList visibleToasts;
        int maxVisible = 0;
    };

private Q_SLOTS:
    // Each row is one hub message and the alert it must turn into. Skipped rows still list a title
    // and body, because describe fills in the texts whether or not the alert is to be skipped.
    void texts_data()
    {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("ticketId");
        QTest::addColumn<bool>("always"); // desktop notification also while visible

        // A numeric id becomes the string "7", the spaces around " T-7 " are trimmed, and the
        // contact's name wins over the customer's when both are there.
        QTest::newRow("new ticket from contact") << hubEvent(u"NEW_TICKET"_s,
            { { u"id"_s, 7 }, { u"ticket_number"_s, u" T-7 "_s }, { u"title"_s, u"Printer"_s },
                { u"customer_name"_s, u"Acme"_s }, { u"contact_name"_s, u"Ann"_s } })
                                                 << false << u"New ticket T-7"_s
                                                 << u"Printer · from Ann"_s << u"info"_s << u"7"_s
                                                 << false;
        // Without a number the title ends after "New ticket", and without names the body is the
        // bare ticket title, with no dangling separator.
        QTest::newRow("new ticket, no names")
            << hubEvent(u"NEW_TICKET"_s, { { u"id"_s, u"t"_s }, { u"title"_s, u"Printer"_s } })
            << false << u"New ticket"_s << u"Printer"_s << u"info"_s << u"t"_s << false;
        // The fullest wording needs both the previous status and the person who changed it; the
        // next three rows take these fields away step by step.
        QTest::newRow("status moved") << hubEvent(u"TICKET_STATUS"_s,
            { { u"id"_s, u"t"_s }, { u"ticket_number"_s, u"T-1"_s }, { u"title"_s, u"Login"_s },
                { u"ticket_status_name"_s, u"Closed"_s }, { u"previous_status_name"_s, u"Open"_s },
                { u"changed_by_name"_s, u"Sam"_s } })
                                      << false << u"T-1 → Closed"_s
                                      << u"Login · Sam moved it from Open to Closed"_s << u"info"_s
                                      << u"t"_s << true;
        // With no previous status the text says "set it to" instead of "moved it from", and
        // "Ticket" takes the place of the missing number.
        QTest::newRow("status set") << hubEvent(u"TICKET_STATUS"_s,
            { { u"id"_s, u"t"_s }, { u"ticket_status_name"_s, u"Closed"_s },
                { u"changed_by_name"_s, u"Sam"_s } })
                                    << false << u"Ticket → Closed"_s << u"Sam set it to Closed"_s
                                    << u"info"_s << u"t"_s << true;
        // Nobody is named as having made the change, so the body falls back to "Now Closed".
        QTest::newRow("status only") << hubEvent(u"TICKET_STATUS"_s,
            { { u"id"_s, u"t"_s }, { u"title"_s, u"Login"_s },
                { u"ticket_status_name"_s, u"Closed"_s } })
                                     << false << u"Ticket → Closed"_s << u"Login · Now Closed"_s
                                     << u"info"_s << u"t"_s << true;
        // Even without a status name the event is announced, as "updated" with an empty body.
        QTest::newRow("status unknown")
            << hubEvent(u"TICKET_STATUS"_s, { { u"id"_s, u"t"_s } }) << false
            << u"Ticket → updated"_s << QString() << u"info"_s << u"t"_s << true;
        // This event has no ticket_id, so the ticket is taken from id; the row for another agent
        // below uses ticket_id instead.
        QTest::newRow("assigned to me") << hubEvent(u"TICKET_ASSIGNED"_s,
            { { u"id"_s, u"a1"_s }, { u"ticket_number"_s, u"T-2"_s },
                { u"ticket_title"_s, u"VPN"_s }, { u"assigned_agent_user_id"_s, u"me"_s },
                { u"assigned_by_name"_s, u"Lea"_s } })
                                        << false << u"T-2 assigned to you"_s << u"VPN · by Lea"_s
                                        << u"info"_s << u"a1"_s << true;
        QTest::newRow("assigned to another")
            << hubEvent(u"TICKET_ASSIGNED"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"assigned_agent_user_id"_s, u"other"_s } })
            << true << u"Ticket assigned to you"_s << QString() << u"info"_s << u"t"_s << true;
        // The minutes are put in as they come, so -5 appears as "(-5)". A breach has type error
        // and, unlike the nearing warning, is not a desktop notification while the window is
        // visible.
        QTest::newRow("sla breach")
            << hubEvent(u"SLA_BREACH"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"ticket_number"_s, u"T-3"_s },
                       { u"breach_type"_s, u"First response"_s }, { u"minutes_left"_s, -5 } })
            << false << u"⚠ SLA Breached"_s << u"T-3: First response SLA exceeded (-5)"_s
            << u"error"_s << u"t"_s << false;
        QTest::newRow("sla nearing, no minutes")
            << hubEvent(u"SLA_NEARING"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"ticket_number"_s, u"T-3"_s },
                       { u"breach_type"_s, u"Resolution"_s } })
            << false << u"⏳ SLA due soon"_s << u"T-3: Resolution SLA due soon"_s << u"warning"_s
            << u"t"_s << true;
        // Zero minutes is a value, not a missing one: it adds "— 0", while the row above without
        // the field adds nothing. A plain test for non-zero would merge the two cases.
        QTest::newRow("sla nearing, minutes")
            << hubEvent(u"SLA_NEARING"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"ticket_number"_s, u"T-3"_s },
                       { u"breach_type"_s, u"Resolution"_s }, { u"minutes_left"_s, 0 } })
            << false << u"⏳ SLA due soon"_s << u"T-3: Resolution SLA due soon — 0"_s << u"warning"_s
            << u"t"_s << true;
        // The 100-character preview is cut to 80. The "Mail: " prefix is not part of that limit,
        // so the whole body is 86 characters long.
        QTest::newRow("message, long preview")
            << hubEvent(u"NEW_MESSAGE"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"ticket_number"_s, u"T-4"_s },
                       { u"ticket_title"_s, u"Mail"_s }, { u"sender_id"_s, u"c9"_s },
                       { u"sender_name"_s, u"Ann"_s }, { u"preview"_s, QString(100, u'x') } })
            << false << u"T-4 · Ann"_s << u"Mail: "_s + QString(80, u'x') << u"info"_s << u"t"_s
            << true;
        // With no preview the content field is used, and its tags must come through unchanged as
        // literal characters.
        QTest::newRow("message, markup stays text")
            << hubEvent(u"NEW_MESSAGE"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"sender_id"_s, u"c9"_s },
                       { u"content"_s, u"<b>hi</b>"_s } })
            << false << u"💬 New message"_s << u"<b>hi</b>"_s << u"info"_s << u"t"_s << true;
        // A preview of blanks counts as empty and gives the attachment text. With a ticket number
        // but no sender name, the title ends in "New message".
        QTest::newRow("message, attachment only")
            << hubEvent(u"NEW_MESSAGE"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"sender_id"_s, u"c9"_s },
                       { u"ticket_number"_s, u"T-4"_s }, { u"preview"_s, u"  "_s } })
            << false << u"T-4 · New message"_s << u"Sent an attachment"_s << u"info"_s << u"t"_s
            << true;
        // The sender is the user "me", so the alert is marked to be skipped.
        QTest::newRow("own message")
            << hubEvent(
                   u"NEW_MESSAGE"_s, { { u"ticket_id"_s, u"t"_s }, { u"sender_id"_s, u"me"_s } })
            << true << u"💬 New message"_s << u"Sent an attachment"_s << u"info"_s << u"t"_s << true;
        QTest::newRow("enquiry") << hubEvent(u"CUSTOMER_ENQUIRY"_s,
            { { u"ticket_id"_s, u"t"_s }, { u"ticket_number"_s, u"T-5"_s },
                { u"ticket_title"_s, u"Order"_s } })
                                 << false << u"T-5 · customer enquiry"_s
                                 << u"Order · The customer asked for an update on WhatsApp"_s
                                 << u"info"_s << u"t"_s << true;
        QTest::newRow("participant added")
            << hubEvent(u"PARTICIPANT_ADDED"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"participant_user_id"_s, u"me"_s },
                       { u"added_by_name"_s, u"Lea"_s } })
            << false << u"Ticket added you"_s << u"by Lea"_s << u"info"_s << u"t"_s << true;
        // Only the participant who was added is told; for anyone else the same event is skipped.
        QTest::newRow("participant, someone else")
            << hubEvent(u"PARTICIPANT_ADDED"_s,
                   { { u"ticket_id"_s, u"t"_s }, { u"participant_user_id"_s, u"x"_s } })
            << true << u"Ticket added you"_s << QString() << u"info"_s << u"t"_s << true;
    }
    // Calls describe directly, with no store or service, passing "me" as the user's own id.
    void texts()
    {
        QFETCH(QJsonObject, message);
        QFETCH(bool, skip);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, type);
        QFETCH(QString, ticketId);
        QFETCH(bool, always);
        const HubAlert a = HubEvents::describe(message, u"me"_s);
        // All rows use types that describe recognises; skip is a separate matter, so a skipped
        // event is still known.
        QVERIFY(a.known);
        QCOMPARE(a.skip, skip);
        QCOMPARE(a.title, title);
        QCOMPARE(a.body, body);
        QCOMPARE(a.type, type);
        QCOMPARE(a.ticketId, ticketId);
        // This tells Always apart from any other desktop setting, but not those others from each
        // other.
        QCOMPARE(a.desktop == HubAlert::Desktop::Always, always);
    }

    // A type without an alert of its own still reaches listeners, but leaves neither an entry nor
    // a pending reload behind.
    void otherKindsAreOnlyRebroadcast()
    {
        Rig rig;
        QSignalSpy hub(rig.live.get(), &LiveNotifications::ticketHubMessage);
        rig.live->handle(hubEvent(u"TICKET_UPDATED"_s, { { u"sender_id"_s, u"me"_s } }));
        QCOMPARE(hub.count(), 1);
        // The flag is not in the message handed in. It is added to data before the re-broadcast,
        // here true because sender_id matches the user's own id.
        QCOMPARE(hub.first().first().toJsonObject()[u"data"_s][u"is_own_message"_s].toBool(), true);
        QCOMPARE(rig.store->rowCount(), 0);
        QVERIFY(!rig.store->isReloadPending());
    }

    // Skipped events: re-broadcast and the reload, nothing else.
    void skippedEventsOnlyReload_data()
    {
        QTest::addColumn<QJsonObject>("message");
        QTest::newRow("assigned to another") << hubEvent(u"TICKET_ASSIGNED"_s,
            { { u"ticket_id"_s, u"t"_s }, { u"assigned_agent_user_id"_s, u"other"_s } });
        QTest::newRow("own message") << hubEvent(
            u"NEW_MESSAGE"_s, { { u"ticket_id"_s, u"t"_s }, { u"sender_id"_s, u"me"_s } });
    }
    // The window is hidden so that a visible window cannot be the reason why no desktop
    // notification appears; the skip alone must hold it back.
    void skippedEventsOnlyReload()
    {
        QFETCH(QJsonObject, message);
        Rig rig;
        rig.visibility.setVisible(false);
        rig.h.org.setDefault(
            "GET", u"/api/notifications"_s, FakeService::Answer::ok(serverList(1)));
        QSignalSpy hub(rig.live.get(), &LiveNotifications::ticketHubMessage);
        rig.live->handle(message);
        QCOMPARE(hub.count(), 1);
        QCOMPARE(rig.maxVisible, 0);
        QCOMPARE(rig.store->rowCount(), 0);
        QVERIFY(rig.desktop.shown.isEmpty());
        QVERIFY(rig.tones.isEmpty());
        // The delay is checked on both sides of its edge: nothing at 1499 ms, and the request at
        // 1500 ms. The entry that then appears comes from the service, since the event itself
        // added none.
        rig.scheduler.advance(1499);
        QCOMPARE(rig.h.org.count("GET", u"/api/notifications"_s), 0);
        rig.scheduler.advance(1);
        QTRY_COMPARE(rig.store->rowCount(), 1);
    }

    void desktopNotificationRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("shown");
        // The rows combine two conditions. A new ticket or a breach needs a hidden window, a
        // status change does not, and a refused permission stops even a status change with the
        // window hidden.
        QTest::newRow("new ticket, visible") << u"NEW_TICKET"_s << true << true << false;
        QTest::newRow("new ticket, hidden") << u"NEW_TICKET"_s << false << true << true;
        QTest::newRow("breach, visible") << u"SLA_BREACH"_s << true << true << false;
        QTest::newRow("status, visible") << u"TICKET_STATUS"_s << true << true << true;
        QTest::newRow("status, not permitted") << u"TICKET_STATUS"_s << false << false << false;
    }
    // Builds a second LiveNotifications with a bridge on the Rig's store. Only this one is handed
    // the event; passing it to rig.live too would add a second toast and break the count of one.
    void desktopNotificationRules()
    {
        QFETCH(QString, type);
        QFETCH(bool, visible);
        QFETCH(bool, granted);
        QFETCH(bool, shown);
        Rig rig;
        HostBridge bridge;
        // The host answers later, as a real one does (it asks the session bus).
        bool asked = false;
        // The command handler holds references to both flags and finishes after a 20 ms pause, so
        // the test must not leave this scope while an answer is outstanding. The wait further down
        // sees to that.
        bool answered = false;
        bridge.registerCommand(u"notification"_s, u"is_permission_granted"_s,
            [granted, &asked, &answered](QJsonObject) -> QCoro::Task<BridgeResult> {
                asked = true;
                co_await QCoro::sleepFor(std::chrono::milliseconds(20));
                answered = true;
                co_return BridgeResult::answer(granted);
            });
        LiveNotifications::Deps d;
        d.state = rig.h.state.get();
        d.router = &rig.h.router;
        d.visibility = &rig.visibility;
        d.reachability = &rig.reachability;
        d.store = rig.store.get();
        d.desktop = &rig.desktop;
        d.bridge = &bridge;
        d.scheduler = &rig.scheduler;
        d.random = &rig.random;
        LiveNotifications live(d);
        rig.visibility.setVisible(visible);
        live.handle(hubEvent(type, { { u"id"_s, u"t1"_s }, { u"ticket_id"_s, u"t1"_s } }));
        // Decided once the host has answered (or at once, when nothing was asked).
        if (asked)
            QTRY_VERIFY(answered);
        // Checked after the answer, so a refusal is a real decision here and not merely a
        // notification that has not come yet.
        QCOMPARE(rig.desktop.shown.size(), shown ? 1 : 0);
        QCOMPARE(rig.maxVisible, 1); // the toast is independent of the desktop rule
    }

    // The router stands on the very ticket the message belongs to, so a toast would repeat what is
    // on screen. The entry is still added as unread, and the desktop notification still goes out
    // although the window is visible.
    void messageOnOpenTicketAddsEntryWithoutToast()
    {
        Rig rig;
        rig.h.router.navigate(u"/acme/tickets/t1"_s);
        rig.live->handle(hubEvent(u"NEW_MESSAGE"_s,
            { { u"ticket_id"_s, u"t1"_s }, { u"sender_id"_s, u"c"_s },
                { u"preview"_s, u"hi"_s } }));
        QCOMPARE(rig.maxVisible, 0);
        QCOMPARE(rig.store->rowCount(), 1);
        QCOMPARE(rig.store->unreadCount(), 1);
        QCOMPARE(rig.desktop.shown.size(), 1);
        QVERIFY(rig.desktop.shown.first().tag.startsWith(u"message-"_s));
    }

    // Ten events within one second: at most four toasts, ten unread local
    // entries, tones at least 250 ms apart, and one reload 1.5 s after the
    // last event, which replaces the local entries with the service's list.
    void burstOfTenEvents()
    {
        // Events fall at 0, 100 and so on up to 900 ms, and the loop ends with the clock 1000 ms
        // on. With tones at least 250 ms apart, a tone at 0 allows the next one at the 300 ms
        // event at the earliest.
        Rig rig;
        rig.h.org.setDefault(
            "GET", u"/api/notifications"_s, FakeService::Answer::ok(serverList(3)));
        for (int i = 0; i < 10; ++i) {
            rig.live->handle(hubEvent(u"NEW_TICKET"_s,
                { { u"id"_s, QString::number(i) }, { u"title"_s, u"Ticket %1"_s.arg(i) } }));
            // Checked after each event, before the clock moves, so a fifth toast that soon
            // vanished would be caught too.
            QVERIFY(rig.visibleToasts.size() <= 4);
            rig.scheduler.advance(100);
        }
        QCOMPARE(rig.maxVisible, 4);
        QCOMPARE(rig.store->liveToasts().size(), 4);
        // The limit of four applies to toasts alone; every event keeps its entry.
        QCOMPARE(rig.store->rowCount(), 10);
        QCOMPARE(rig.store->unreadCount(), 10);
        // New local entries go to the front, so the first is "Ticket 9", the last one sent.
        QCOMPARE(rig.store->entries().first().title, u"New ticket"_s);
        QCOMPARE(rig.store->entries().first().body, u"Ticket 9"_s);
        QVERIFY(rig.store->entries().first().local);
        QVERIFY(rig.tones.size() >= 2);
        for (int i = 1; i < rig.tones.size(); ++i)
            QVERIFY(rig.tones.at(i) - rig.tones.at(i - 1) >= 250);

        // The last event came 100 ms ago: the reload is due 1400 ms from now.
        rig.scheduler.advance(1399);
        QCOMPARE(rig.h.org.count("GET", u"/api/notifications"_s), 0);
        rig.scheduler.advance(1);
        QTRY_COMPARE(rig.store->rowCount(), 3);
        // Ten events lead to one request, because each event pushes the pending reload back
        // instead of adding another.
        QCOMPARE(rig.h.org.count("GET", u"/api/notifications"_s), 1);
        const auto req = rig.h.org.received("GET", u"/api/notifications"_s).first();
        QCOMPARE(req.query.queryItemValue(u"organization_id"_s), u"org-1"_s);
        QCOMPARE(req.query.queryItemValue(u"limit"_s), u"50"_s);
        QCOMPARE(rig.store->unreadCount(), 2); // no unread_count: the entries without read_at
        // The service's order is kept: its entry 0 is the breach, which shows as type error.
        QCOMPARE(rig.store->entries().first().type, u"error"_s);
        QVERIFY(!rig.store->entries().first().local);
        // Toasts go after 5 s.
        rig.scheduler.advance(5000);
        // No toast began later than 900 ms, and the clock now stands at 7400 ms, so all of them
        // are past their five seconds.
        QVERIFY(rig.visibleToasts.isEmpty());
    }

    // Two answers are queued and used in order: a held success with unread_count 7, then a 500. If
    // the second load sent its own request, it would use up the 500 too early and the request
    // count would be 2.
    void loadIsSingleFlightAndFailuresKeepTheList()
    {
        Rig rig;
        rig.h.org.enqueue("GET", u"/api/notifications"_s,
            FakeService::Answer::ok(
                QJsonObject { { u"notifications"_s, serverList(2)[u"notifications"_s] },
                    { u"unread_count"_s, 7 } })
                .held());
        rig.h.org.enqueue(
            "GET", u"/api/notifications"_s, FakeService::Answer::json(500, QJsonObject {}));
        auto first = rig.store->load();
        auto second = rig.store->load();
        // Waiting until the request is held shows that it is still under way and that both loads
        // are waiting on it; only then is the answer let go.
        QTRY_COMPARE(rig.h.org.heldCount(), 1);
        rig.h.org.releaseHeld();
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(rig.h.org.count("GET", u"/api/notifications"_s), 1);
        // The service's own count wins over counting the entries, of which only one is unread.
        QCOMPARE(rig.store->unreadCount(), 7);
        // This load gets the 500. The two entries and the count of 7 must survive it, so a failure
        // does not empty the list.
        ServiceHarness::wait(rig.store->load());
        QCOMPARE(rig.store->rowCount(), 2);
        QCOMPARE(rig.store->unreadCount(), 7);
    }

    // Starts with one unread service entry ("100"), one read ("101") and one unread local entry,
    // hence the count of 2. The fallback answers the POST and DELETE requests, which have no reply
    // of their own set.
    void markReadReadAllAndClearAll()
    {
        Rig rig;
        rig.h.org.setDefault(
            "GET", u"/api/notifications"_s, FakeService::Answer::ok(serverList(2)));
        rig.h.org.setFallback(FakeService::Answer::ok());
        ServiceHarness::wait(rig.store->load());
        rig.store->addLocal(u"local"_s, QString(), u"info"_s, QString());
        QCOMPARE(rig.store->unreadCount(), 2);
        const QString localId = rig.store->entries().first().id;
        rig.store->markRead(localId);
        // A repeat must not lower the count again; otherwise marking "100" next would not end at
        // exactly 0.
        rig.store->markRead(localId); // already read: nothing
        rig.store->markRead(u"100"_s);
        QCOMPARE(rig.store->unreadCount(), 0);
        QTRY_COMPARE(rig.h.org.count("POST", u"/api/notifications/100/read"_s), 1);
        QCOMPARE(rig.h.org.received().size(), 2); // the load and one mark-read: local ids stay here

        // Nothing is unread any more, yet the request is still sent.
        rig.store->markAllRead();
        QTRY_COMPARE(rig.h.org.count("POST", u"/api/notifications/read-all"_s), 1);
        // The list is empty as soon as the call returns, before the service has seen the DELETE.
        rig.store->clearAll();
        QCOMPARE(rig.store->rowCount(), 0);
        QTRY_COMPARE(rig.h.org.count("DELETE", u"/api/notifications"_s), 1);
        QCOMPARE(rig.h.org.received("DELETE", u"/api/notifications"_s)
                     .first()
                     .query.queryItemValue(u"organization_id"_s),
            u"org-1"_s);
    }

    // The bell follows the store without being told: it is built while the store is empty, and
    // each entry added afterwards changes its badges.
    void bellBadgesAndActivation()
    {
        Rig rig;
        NotificationBellViewModel bell(*rig.store, *rig.h.state, rig.h.router);
        QCOMPARE(bell.badgeText(), QString());
        QVERIFY(!bell.canReadAll() && !bell.canClearAll() && bell.isEmpty());
        for (int i = 0; i < 10; ++i)
            rig.store->addLocal(u"n"_s, QString(), u"info"_s, i == 9 ? u"t 9"_s : QString());
        // Ten unread entries pass the small badge's limit and give "9+", while the panel's badge
        // still shows the exact "10".
        QCOMPARE(bell.badgeText(), u"9+"_s);
        QCOMPARE(bell.panelBadgeText(), u"10"_s);
        QCOMPARE(NotificationBellViewModel::countBadge(100, 99), u"99+"_s);
        QSignalSpy close(&bell, &NotificationBellViewModel::closeRequested);
        // Row 0 is the newest entry and the only one with a ticket. Activating it asks the panel
        // to close, opens the ticket with the space in "t 9" encoded as %20, and marks the entry
        // read, leaving 9.
        bell.activate(0);
        QCOMPARE(close.count(), 1);
        QCOMPARE(rig.h.router.path(), u"/acme/tickets/t%209"_s);
        QCOMPARE(bell.unreadCount(), 9);

        // A steady stream never lets the reload run: the list stops growing, the count does not.
        for (int i = 0; i < NotificationStore::MaxEntries + 50; ++i)
            rig.store->addLocal(u"n"_s, QString(), u"info"_s, QString());
        QCOMPARE(rig.store->rowCount(), NotificationStore::MaxEntries);
        // The unread count is kept apart from the rows. Entries pushed out by the limit were never
        // read, so they still count; recounting the remaining rows would give a smaller number.
        QCOMPARE(bell.unreadCount(), 9 + NotificationStore::MaxEntries + 50);
    }

    // The rows sit at the edges of each unit. Ages are rounded down: 3,599 s is 59.98 minutes and
    // reads "59m ago".
    void ages_data()
    {
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59'000) << u"Just now"_s;
        QTest::newRow("60 s") << qint64(60'000) << u"1m ago"_s;
        QTest::newRow("59 min") << qint64(3'599'000) << u"59m ago"_s;
        QTest::newRow("23 h") << qint64(23 * 3'600'000) << u"23h ago"_s;
        // From a day on, the date the notification came.
        const QDate day = QDateTime::fromMSecsSinceEpoch(Now - 86'400'000).date();
        // The expected text is built from the current locale and local time zone, so the row holds
        // on machines set up differently.
        QTest::newRow("24 h") << qint64(86'400'000) << QLocale().toString(day, QLocale::ShortFormat);
    }
    void ages()
    {
        QFETCH(qint64, ago);
        QFETCH(QString, text);
        // The present time is passed in, so the result does not hang on the real clock.
        QCOMPARE(NotificationStore::ageText(Now - ago, Now), text);
    }

    // The buffer holds 120 ms of 16-bit samples, two bytes each, which gives the expected size. It
    // is read back as qint16 to look at the loudness.
    void toneIsAShortRamp()
    {
        const QByteArray s = SineTone::samples();
        QCOMPARE(s.size(), SineTone::SampleRate * 120 / 1000 * 2);
        const auto *v = reinterpret_cast<const qint16 *>(s.constData());
        const int n = int(s.size() / 2);
        int peak = 0;
        for (int i = 0; i < n; ++i)
            peak = qMax(peak, qAbs(int(v[i])));
        // Full scale for 16 bits is 32768, and 0.8 of that is 26214.4, hence the upper bound. The
        // lower bound catches a tone that is nearly silent.
        QVERIFY(peak > 20000 && peak <= 26215); // 0.8 of full scale
        // Starting and ending near zero avoids the click that an abrupt jump in the signal makes.
        QVERIFY(qAbs(int(v[0])) < 10 && qAbs(int(v[n - 1])) < 10);
    }

    // Only meaningful where nothing can play, so it is skipped once a device list exists and
    // reports an output.
    void toneWithoutAudioOutputWarnsOnce()
    {
        if (AudioDevices *devices = AudioDevices::instance(); devices && devices->hasOutput())
            QSKIP("this machine has an audio output");
        // Capturing starts before the tone is created, so a warning given during construction
        // would be counted as well as one from play.
        const LogCapture log;
        SineTone tone; // silent, not fatal
        tone.play();
        tone.play();
        // Two plays give exactly one warning: a burst of alerts must not fill the log with the
        // same line.
        QCOMPARE(log.count(QtWarningMsg, u"no audio output; the alert tone stays silent"), 1);
    }
};

// Runs the tests inside a Qt application object, whose event loop drives the QTRY waits, the fake
// service and the coroutines.
QTEST_MAIN(TestShellNotifications)
#include "tst_shell_notifications.moc"
