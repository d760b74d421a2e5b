// SPDX-License-Identifier: GPL-3.0-or-later
// Availability (idle check-out, return on activity, sign-off) and the push
// device contract, against a fake organisation service.

#include "core/KeyValueStore.h"
#include "shell/live/Availability.h"
#include "shell/live/LiveSources.h"
#include "shell/live/PushDevices.h"
#include "support/ServiceHarness.h"

#include <QJsonDocument>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Checks how the check-in state follows idle time, input and sign-out, and how a push device is
// registered and forgotten. Each test builds its own rig, queues the answers the service is to
// give, drives the object and compares the requests that arrived. Idle time is moved by hand while
// requests travel through the event loop, so results are awaited, and a request that must not come
// is given a short real wait. The helper here builds the availability answer; an invalid time
// becomes a JSON null in changed_at.
FakeService::Answer state(bool available, const QString &reason, const QDateTime &changed)
{
    return FakeService::Answer::ok(QJsonObject { { u"available"_s, available },
        { u"reason"_s, reason },
        { u"changed_at"_s,
            changed.isValid() ? QJsonValue(changed.toString(Qt::ISODateWithMs)) : QJsonValue() } });
}
} // namespace

class TestShellAvailability : public QObject {
    Q_OBJECT

    struct Rig {
        Rig()
        {
            h.addOrganisation(u"acme"_s, u"org-1"_s);
            h.signIn();
            h.router.navigate(u"/acme/dashboard"_s);
            // The service echoes what it is told, with the clock's time.
            h.org.setHandler(
                "PUT", u"/api/me/availability"_s, [this](const FakeService::Received &r) {
                    const QJsonObject b = r.json().toObject();
                    // Uses the manual clock at the moment of the answer, so changed_at agrees with
                    // the time the test has reached.
                    return state(
                        b[u"available"_s].toBool(), b[u"reason"_s].toString(), clock.now());
                });
        }
        // The order of these members matters: availability refers to all those above it, so it is
        // built last and destroyed first.
        ServiceHarness h;
        ManualClock clock;
        ManualScheduler scheduler { clock };
        Availability availability { *h.api, *h.state, clock, scheduler };
        // The bodies come in the order of arrival, so first() is the check-out and last() the
        // newest change.
        QList<QJsonObject> puts() const
        {
            QList<QJsonObject> out;
            for (const auto &r : h.org.received("PUT", u"/api/me/availability"_s))
                out << r.json().toObject();
            return out;
        }
    };

private Q_SLOTS:
    // 15 minutes without input while checked in: the next 30 s check sends
    // available false, reason idle.
    void idleCheckOutAndReturn_data()
    {
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("returns");
        // Minutes between the idle check-out and the next input: after 10 the user is checked in
        // again, after 61 the user stays away.
        QTest::newRow("10 min after") << 10 << true;
        QTest::newRow("61 min after") << 61 << false;
    }
    void idleCheckOutAndReturn()
    {
        QFETCH(int, minutesLater);
        QFETCH(bool, returns);
        Rig rig;
        rig.h.org.enqueue(
            "GET", u"/api/me/availability"_s, state(true, u"manual"_s, rig.clock.now()));
        ServiceHarness::wait(rig.availability.load(u"acme"_s));
        QVERIFY(rig.availability.isAvailable() && rig.availability.isRowVisible());
        rig.availability.startTracking();

        // Stops one second before the limit, where no check may send anything yet.
        rig.scheduler.advance(Availability::IdleLimitMs - 1000);
        QVERIFY(rig.puts().isEmpty());
        // A full check interval, so one check falls after the limit wherever the checks are
        // placed: the time reached is 29 s past it.
        rig.scheduler.advance(30'000);
        QTRY_COMPARE(rig.puts().size(), 1);
        QCOMPARE(rig.puts().first(),
            (QJsonObject { { u"available"_s, false }, { u"reason"_s, u"idle"_s } }));
        // The request is counted when the service receives it, which is before its answer is back;
        // the text is settled only once saving ends.
        QTRY_VERIFY(!rig.availability.isSaving());
        QCOMPARE(rig.availability.detail(), u"Away: inactive for 15 minutes"_s);

        // Moves the clock directly and not through the scheduler: 10 minutes are 600,000 ms.
        rig.clock.advance(qint64(minutesLater) * 60'000);
        ActivityMonitor monitor;
        connect(&monitor, &ActivityMonitor::activity, &rig.availability, &Availability::activity);
        QObject window;
        // An event filter works on a plain QObject, so no real window is needed. sendEvent()
        // passes the filter before it returns, so the activity is signalled at once.
        window.installEventFilter(&monitor);
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        if (returns) {
            QTRY_COMPARE(rig.puts().size(), 2);
            // The automatic return is reported with the reason manual, like a check-in by hand.
            QCOMPARE(rig.puts().last(),
                (QJsonObject { { u"available"_s, true }, { u"reason"_s, u"manual"_s } }));
            QTRY_VERIFY(!rig.availability.isSaving());
            QVERIFY(rig.availability.isAvailable());
            QCOMPARE(rig.availability.detail(), u"On duty: you get new unassigned tickets"_s);
        } else {
            // There is no event to wait for when nothing should happen, so a stray request gets 50
            // ms to show up.
            QTest::qWait(50);
            QCOMPARE(rig.puts().size(), 1);
            QVERIFY(!rig.availability.isAvailable());
            QCOMPARE(rig.availability.detail(), u"Away: inactive for 15 minutes"_s);
        }
    }

    void manualAwayIsNeverCheckedInAutomaticallyAndSignOutWhileAwaySendsNothing()
    {
        Rig rig;
        // Away by the user's own choice, which activity must not undo; only an idle check-out is
        // reversed by it.
        rig.h.org.enqueue(
            "GET", u"/api/me/availability"_s, state(false, u"manual"_s, rig.clock.now()));
        ServiceHarness::wait(rig.availability.load(u"acme"_s));
        rig.availability.startTracking();
        rig.availability.activity();
        // Twice the idle limit passes between two signs of activity. Being away already, the user
        // is not checked out again either.
        rig.scheduler.advance(Availability::IdleLimitMs * 2);
        rig.availability.activity();
        QVERIFY(!rig.availability.isAvailable());
        QCOMPARE(rig.availability.detail(), u"Check in when you start your duty"_s);
        // Forgets the loaded state, but there is no check-in to end and so nothing to send.
        rig.availability.signOff();
        QTest::qWait(50);
        QVERIFY(rig.puts().isEmpty());
        QVERIFY(!rig.availability.isLoaded());
    }

    void signOffWhileCheckedInSendsLogout()
    {
        Rig rig;
        // The empty date makes changed_at null; the state must load as checked in all the same.
        rig.h.org.enqueue("GET", u"/api/me/availability"_s, state(true, u"manual"_s, {}));
        ServiceHarness::wait(rig.availability.load(u"acme"_s));
        rig.availability.signOff();
        // The local state is dropped at once, before the service has seen the request.
        QVERIFY(!rig.availability.isAvailable() && !rig.availability.isLoaded());
        QTRY_COMPARE(rig.puts().size(), 1);
        QCOMPARE(rig.puts().first(),
            (QJsonObject { { u"available"_s, false }, { u"reason"_s, u"logout"_s } }));
        // The check-out is a signed request, so it has to pick up the user's token before sign-out
        // discards it.
        QVERIFY(!rig.h.org.received("PUT", u"/api/me/availability"_s).first().bearer().isEmpty());
    }

    void refusedSwitchShowsToastAndForbiddenHidesTheRow()
    {
        Rig rig;
        rig.h.org.enqueue("GET", u"/api/me/availability"_s, state(false, u"offline"_s, {}));
        ServiceHarness::wait(rig.availability.load(u"acme"_s));
        QCOMPARE(rig.availability.detail(), u"Away: Ombrel Desk was closed"_s);
        QStringList toasts;
        // Text and type are joined into one string, so a single comparison covers both.
        rig.availability.setToast(
            [&](const QString &t, const QString &type) { toasts << t + u"|"_s + type; });
        // Takes the place of the echoing handler for one PUT, after which the handler answers
        // again.
        rig.h.org.enqueue(
            "PUT", u"/api/me/availability"_s, FakeService::Answer::json(500, QJsonObject {}));
        rig.availability.toggle(true);
        QTRY_COMPARE(toasts, QStringList { u"Could not change your check-in|error"_s });
        // A refused switch leaves the old state standing and ends the saving state, so the user
        // can try again.
        QVERIFY(!rig.availability.isAvailable() && !rig.availability.isSaving());

        // Two refusals are queued, so a repeated request within load() is refused as well.
        rig.h.org.enqueue(
            "GET", u"/api/me/availability"_s, FakeService::Answer::json(403, QJsonObject {}));
        rig.h.org.enqueue(
            "GET", u"/api/me/availability"_s, FakeService::Answer::json(403, QJsonObject {}));
        ServiceHarness::wait(rig.availability.load(u"acme"_s));
        QVERIFY(rig.availability.isUnsupported());
        QVERIFY(!rig.availability.isRowVisible());
    }

    // Desktop: nothing is registered; sign-out forgets the stored device and
    // unregisters exactly that one.
    void pushDesktopRegistersNothingAndSignOutCleansUp_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        // An empty platform means that no device is stored, and an empty path that no request is
        // expected.
        QTest::newRow("none stored") << QString() << QByteArray() << QString();
        QTest::newRow("mobile device")
            << u"android"_s << QByteArray("DELETE")
            << u"/api/devices/tok/1"_s; // one segment, decoded by the fake
        QTest::newRow("web device")
            << u"web"_s << QByteArray("POST") << u"/api/devices/unregister"_s;
    }
    void pushDesktopRegistersNothingAndSignOutCleansUp()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        Rig rig;
        rig.h.org.setFallback(FakeService::Answer::ok());
        PushDevices push(*rig.h.api, *rig.h.state);
        // No platform was passed to the constructor, and the call reports false without sending
        // anything; the checks on received() below would show a request.
        QVERIFY(!ServiceHarness::wait(push.registerDevice(u"acme"_s)));
        // startTapRouting() returns a callable, which the second pair of brackets runs at once.
        push.startTapRouting()();
        // The slash in the token tests the encoding: put into the path as it is, it would split
        // the token into two segments. The stored server address is the fake's, so the request can
        // be seen here.
        if (!platform.isEmpty())
            rig.h.state->persisted().setJson(u"push_device"_s,
                { { u"token"_s, u"tok/1"_s }, { u"serverUrl"_s, rig.h.org.baseUrl() },
                    { u"platform"_s, platform } });
        QCOMPARE(push.isWebPushDevice(), platform == u"web"_s);
        push.unregisterDevice();
        // The record is gone as soon as the call returns, without waiting for the service to
        // answer.
        QVERIFY(!rig.h.state->persisted().contains(u"push_device"_s));
        if (path.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(rig.h.org.received().isEmpty());
            return;
        }
        // Counts requests to all paths, so it also shows that the earlier calls sent none.
        QTRY_COMPARE(rig.h.org.received().size(), 1);
        const auto r = rig.h.org.received().first();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        QVERIFY(!r.bearer().isEmpty());
        if (platform == u"web"_s) QCOMPARE(r.json().toObject()[u"token"_s].toString(), u"tok/1"_s);
    }

    void pushRegistrationContract()
    {
        Rig rig;
        // The first registration is refused and the second accepted; the third call below must not
        // reach the service.
        rig.h.org.enqueue(
            "POST", u"/api/devices"_s, FakeService::Answer::json(400, QJsonObject {}));
        rig.h.org.enqueue("POST", u"/api/devices"_s, FakeService::Answer::ok());
        PushDevices push(*rig.h.api, *rig.h.state, u"android"_s);
        QVERIFY(!ServiceHarness::wait(push.registerToken(u"acme"_s, u"android"_s, u"t1"_s)));
        QVERIFY(push.registered().isEmpty()); // a refusal lets the next change retry
        QVERIFY(ServiceHarness::wait(push.registerToken(u"acme"_s, u"android"_s, u"t1"_s)));
        // The same token is already registered, so false here means that nothing was sent: the
        // count stays at 2.
        QVERIFY(!ServiceHarness::wait(push.registerToken(u"acme"_s, u"android"_s, u"t1"_s)));
        QCOMPARE(rig.h.org.count("POST", u"/api/devices"_s), 2);
        const auto r = rig.h.org.received("POST", u"/api/devices"_s).last();
        // The body names the organisation by its id, org-1, although the call was given the
        // nickname acme.
        QCOMPARE(r.json().toObject(),
            (QJsonObject { { u"platform"_s, u"android"_s }, { u"token"_s, u"t1"_s },
                { u"organization_id"_s, u"org-1"_s } }));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        // This is the record that unregisterDevice() reads at sign-out; the server address in it
        // tells where the device was registered.
        const auto stored = rig.h.state->persisted().jsonObject(u"push_device"_s);
        QVERIFY(stored);
        QCOMPARE(stored->value(u"serverUrl"_s).toString(), rig.h.org.baseUrl());
    }
};

QTEST_MAIN(TestShellAvailability)
#include "tst_shell_availability.moc"
