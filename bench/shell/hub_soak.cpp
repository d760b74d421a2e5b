// SPDX-License-Identifier: GPL-3.0-or-later
// 10,000 hub events over one minute through the real channel, store and
// toasts: resident memory from start to end, and how late a 10 ms timer
// fires meanwhile (the event loop's latency).

#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/NotificationStore.h"
#include "support/LiveRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Drives a WebSocket server and the live notification client in one process, pumping the event
// loop by hand instead of calling exec(). After the client connects, 200 warm-up events settle the
// memory baseline; a pump timer then sends the paced load while a probe timer records how late it
// fires. Arrival counts and memory growth decide the exit code, latency is just printed. The
// helper here multiplies the second field of statm, the resident pages, by the page size, and
// gives -1 if the file cannot be read.
static double residentMiB()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1
        ? parts.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
        : -1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? atoi(argv[1]) : 60;
    const int events = argc > 2 ? atoi(argv[2]) : 10000;

    ServiceHarness h;
    QWebSocketServer server(u"hub"_s, QWebSocketServer::NonSecureMode);
    if (!h.isReady() || !server.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "FAIL: the fake services did not start\n");
        return 1;
    }
    QJsonArray list;
    for (int i = 0; i < 50; ++i)
        list.append(QJsonObject { { u"id"_s, QString::number(i) }, { u"title"_s, u"n"_s },
            { u"type"_s, u"NEW_MESSAGE"_s }, { u"created_at"_s, u"2024-01-01T00:00:00Z"_s } });
    // The list endpoint keeps answering with the same 50 entries however often it is reloaded, so
    // the answers add no growth of their own.
    h.org.setDefault("GET", u"/api/notifications"_s,
        FakeService::Answer::ok(
            QJsonObject { { u"notifications"_s, list }, { u"unread_count"_s, 50 } }));
    h.org.setFallback(FakeService::Answer::ok());
    h.addOrganisation(
        u"acme"_s, u"org-1"_s, u"http://127.0.0.1:"_s + QString::number(server.serverPort()));
    h.signIn();
    h.router.navigate(u"/acme/dashboard"_s);

    // Filled in by the signal while events are processed, which is why the wait below polls it.
    QWebSocket *peer = nullptr;
    QObject::connect(
        &server, &QWebSocketServer::newConnection, [&] { peer = server.nextPendingConnection(); });

    LiveRig rig(h);
    NotificationStore &store = rig.store;
    LiveNotifications &live = *rig.live;
    int toasts = 0;
    rig.onToast([&toasts](const LiveToast &) { ++toasts; });
    int received = 0;
    QObject::connect(&live, &LiveNotifications::ticketHubMessage, [&received] { ++received; });
    live.start(u"acme"_s);

    QElapsedTimer wait;
    wait.start();
    while (!peer && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!peer) {
        std::fprintf(stderr, "FAIL: the live channel did not connect\n");
        return 2;
    }

    const QStringList kinds { u"NEW_MESSAGE"_s, u"NEW_TICKET"_s, u"TICKET_STATUS"_s,
        u"SLA_NEARING"_s, u"CUSTOMER_ENQUIRY"_s, u"TICKET_ASSIGNED"_s, u"PARTICIPANT_ADDED"_s,
        u"SLA_BREACH"_s };
    // Ids differ for each event, while ticket ids repeat after 300 and kinds after 8: event 305 is
    // a NEW_TICKET on ticket 5.
    auto frame = [&](int i) {
        const QJsonObject data { { u"ticket_id"_s, QString::number(i % 300) },
            { u"id"_s, QString::number(i) }, { u"ticket_number"_s, u"T-%1"_s.arg(i) },
            { u"ticket_title"_s, u"Soak ticket"_s }, { u"sender_id"_s, u"c"_s },
            { u"sender_name"_s, u"Customer"_s }, { u"preview"_s, QString(120, u'x') },
            { u"title"_s, u"Soak"_s } };
        return QString::fromUtf8(QJsonDocument(
            QJsonObject { { u"type"_s, kinds.at(i % kinds.size()) }, { u"data"_s, data } })
                                     .toJson(QJsonDocument::Compact));
    };
    // Warm up, then take the starting figure.
    for (int i = 0; i < 200; ++i)
        peer->sendTextMessage(frame(i));
    // The baseline is read after the first events have arrived, so that one-time allocations are
    // not counted as growth.
    wait.restart();
    while (received < 200 && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double startMiB = residentMiB();

    QList<qint64> lateness;
    QElapsedTimer tick;
    tick.start();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Microseconds beyond the 10 ms period: a gap of 13.2 ms is stored as 3,200, and an early
        // tick as 0.
        lateness << qMax<qint64>(0, tick.nsecsElapsed() / 1000 - 10'000);
        // Each gap is measured from the previous tick, so one long stall does not make the later
        // samples late as well.
        tick.restart();
    });
    probe.start(10);

    int sent = 0;
    // Microseconds per event, in whole numbers: 60 s for 10,000 events gives 6,000.
    const qint64 intervalUs = qint64(seconds) * 1'000'000 / events;
    QElapsedTimer run;
    run.start();
    QTimer pump;
    pump.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pump, &QTimer::timeout, [&] {
        // How many events should be out by now: 30 ms into the run that is 5. Working from elapsed
        // time lets a late tick send the backlog at once and keep the average rate. The lower
        // bound of 1 avoids a division by zero when more than a million events per second are
        // asked for.
        const qint64 due = run.nsecsElapsed() / 1000 / qMax<qint64>(1, intervalUs);
        while (sent < events && sent < due)
            peer->sendTextMessage(frame(200 + sent++));
        if (sent >= events) pump.stop();
    });
    pump.start(5);
    // Waits for the deliveries too, but gives up 20 s after the planned end so that a lost event
    // cannot hang the run.
    while ((sent < events || received < events + 200)
        && run.elapsed() < qint64(seconds) * 1000 + 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Let the last reload and toasts run out.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    probe.stop();
    const double endMiB = residentMiB();

    std::sort(lateness.begin(), lateness.end());
    // Picks by rank from the sorted samples: of 1,000, 0.5 takes index 500, and 1.0 would give
    // 1,000 and is held to 999, the largest.
    const auto pct = [&](double p) {
        return lateness.isEmpty()
            ? 0
            : lateness.at(qMin(int(lateness.size()) - 1, int(p * lateness.size())));
    };
    std::printf("events sent %d, received %d in %.1f s; toasts %d; entries %d, unread %d\n", sent,
        received - 200, run.elapsed() / 1000.0, toasts, store.rowCount(), store.unreadCount());
    std::printf("resident memory: start %.2f MiB, end %.2f MiB, growth %.2f MiB (limit 5)\n",
        startMiB, endMiB, endMiB - startMiB);
    std::printf(
        "event-loop latency (10 ms timer lateness): median %.2f ms, p99 %.2f ms, max %.2f ms\n",
        pct(0.5) / 1000.0, pct(0.99) / 1000.0, pct(1.0) / 1000.0);
    // Every event sent must have come through; a soak that delivers nothing
    // measures nothing.
    if (sent < events || received - 200 < sent) {
        std::fprintf(stderr, "FAIL: %d of %d events arrived\n", qMax(0, received - 200), events);
        return 4;
    }
    if (endMiB - startMiB > 5.0) {
        std::fprintf(stderr, "FAIL: resident memory grew by more than 5 MiB\n");
        return 3;
    }
    return 0;
}
