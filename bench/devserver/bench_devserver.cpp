// SPDX-License-Identifier: GPL-3.0-or-later
// One inbox page (10 tickets) answered over HTTP while the organisation holds 10,000 tickets.
#include "Auth.h"
#include "Database.h"
#include "DevServer.h"
#include "seed/DemoSeed.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace ombrel::devserver;

namespace {

// Runs a dev server in this process, fills one organisation up to this many tickets and times
// whole HTTP round trips against it. main builds the fixture once, publishes it through a global
// pointer and stops before measuring if the ticket count is off. The benchmarks differ in the path
// they ask for; a shared helper sends the request with the demo user's token and spins a local
// event loop until the reply is finished.
constexpr int kTickets = 10000;

// Members are destroyed in reverse order, so the server is gone before the temporary directory
// holding its data is removed. Keep dir above server.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<DevServer> server;
    QNetworkAccessManager nam;
    QString token;
    QString base;
    int tickets = 0;

    Fixture()
    {
        Options options;
        options.port = 0;
        options.dataDir = dir.path();
        options.seed = u"demo"_s;
        options.slaScanSeconds = 3600;
        server = std::make_unique<DevServer>(options);
        QString error;
        if (!server->start(&error)) qFatal("dev server did not start: %s", qPrintable(error));
        Services &s = server->services();
        const QString orgId
            = s.db->scalar(u"SELECT id FROM organizations WHERE nick_name = 'acme'"_s).toString();
        const int existing
            = s.db->scalar(u"SELECT COUNT(*) FROM tickets WHERE org_id = ?"_s, { orgId }).toInt();
        // Tops up what the demo seed left: with 40 tickets already there, 9,960 are added.
        seed::addBulkTickets(s, orgId, kTickets - existing);
        // Counted again from the database, so that main checks what was really stored.
        tickets
            = s.db->scalar(u"SELECT COUNT(*) FROM tickets WHERE org_id = ?"_s, { orgId }).toInt();
        token = s.auth->issueAccessToken(*s.auth->userByEmail(u"demo@ombrel.test"_s));
        base = server->listenUrl();
    }

    int fetch(const QString &path)
    {
        QNetworkRequest request(QUrl(base + path));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = nam.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Without an HTTP answer the attribute is invalid and converts to 0, so a failed
        // connection also counts as not 200.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }
};

Fixture *fixture = nullptr;

void run(benchmark::State &state, const QString &path)
{
    // One untimed request first: it reports a broken path as an error, since the timed loop does
    // not look at the status.
    if (fixture->fetch(path) != 200) {
        state.SkipWithError("request failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture->fetch(path));
}

void BM_InboxPage(benchmark::State &state)
{
    run(state,
        u"/o/acme/api/tickets?page=1&limit=10&filter_type=all&sort_by=last_message_at&sort_order=desc"_s);
}
void BM_MyTicketsPage(benchmark::State &state)
{
    run(state,
        u"/o/acme/api/tickets?page=3&limit=10&filter_type=my_tickets&sort_by=last_message_at&sort_order=desc"_s);
}
void BM_Counts(benchmark::State &state)
{
    run(state, u"/o/acme/api/tickets/counts"_s);
}

} // namespace

BENCHMARK(BM_InboxPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyTicketsPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Counts)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    std::printf("tickets in acme: %d\n", f.tickets);
    if (f.tickets != kTickets) {
        std::fprintf(stderr, "expected %d tickets in acme after seeding; not measuring\n", kTickets);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
