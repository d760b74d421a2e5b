// SPDX-License-Identifier: GPL-3.0-or-later
// Row normalisation of one inbox page: every list answer goes through it.
#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A page of \a count tickets in the shapes the services send: flat fields on
// most, nested status, agent, contact and customer objects on every third.
QJsonArray ticketPage(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // Fields shared by both shapes. The number is padded to 12 digits so that the id keeps the
        // form of a UUID: row 42 ends in 000000000042.
        QJsonObject t {
            { u"id"_s, u"5f0c2a4e-0d3b-4c8e-9a57-"_s + n.rightJustified(12, u'0') },
            { u"ticket_number"_s, u"T-"_s + n },
            { u"title"_s, u"Printer on floor "_s + n + u" does not print"_s },
            { u"description"_s, u"The printer shows error 0x"_s + n },
            { u"priority"_s, i % 4 },
            { u"created_at"_s, u"2024-05-01T10:00:00Z"_s },
            { u"updated_at"_s, u"2024-05-02T11:30:00Z"_s },
            { u"unread_count"_s, i % 3 },
            { u"sla_policy_name"_s, u"Standard"_s },
            { u"sla_response_status"_s, u"running"_s },
            { u"sla_response_elapsed_minutes"_s, 30 + i % 50 },
            { u"sla_response_target_minutes"_s, 60 },
            { u"sla_resolution_status"_s, u"breached"_s },
            { u"sla_resolution_elapsed_minutes"_s, 600 },
            { u"sla_resolution_target_minutes"_s, 480 },
            { u"custom_field_values"_s,
                QJsonArray { QJsonObject { { u"field_definition_id"_s, u"f1"_s },
                                 { u"field_label"_s, u"Region"_s }, { u"value"_s, u"EU"_s },
                                 { u"display_color"_s, u"#3366ff"_s } },
                    QJsonObject { { u"field_definition_id"_s, u"f2"_s },
                        { u"field_label"_s, u"Contract"_s }, { u"value"_s, QJsonValue() } } } },
        };
        // Rows 0, 3, 6 and so on take the nested shape, 334 of a page of 1,000. unread_count
        // follows the same remainder, so it is 0 on the nested rows and 1 or 2 on the flat ones.
        if (i % 3 == 0) {
            t.insert(u"ticket_status"_s,
                QJsonObject { { u"id"_s, u"s-open"_s }, { u"name"_s, u"Open"_s } });
            t.insert(u"assigned_agent"_s,
                QJsonObject { { u"id"_s, u"a-"_s + n }, { u"name"_s, u"Priya Patel"_s } });
            t.insert(
                u"contact"_s, QJsonObject { { u"id"_s, u"c-"_s + n }, { u"name"_s, u"Jo Doe"_s } });
            t.insert(u"customer"_s,
                QJsonObject { { u"id"_s, u"k-"_s + n }, { u"display_name"_s, u"Initech"_s },
                    { u"code"_s, u"INI"_s } });
            t.insert(u"created_by_user"_s, QJsonObject { { u"username"_s, u"dana"_s } });
        } else {
            // The same facts under flat keys. The agent id is an explicit null, which exercises an
            // unassigned ticket, and the last message fields occur in this shape alone.
            t.insert(u"ticket_status_id"_s, u"s-progress"_s);
            t.insert(u"status_name"_s, u"In Progress"_s);
            t.insert(u"assigned_agent_id"_s, QJsonValue());
            t.insert(u"contact_id"_s, u"c-"_s + n);
            t.insert(u"contact_name"_s, u"Jo Doe"_s);
            t.insert(u"customer_name"_s, u"Initech"_s);
            t.insert(u"code"_s, u"INI"_s);
            t.insert(u"created_by"_s, u"Dana Demo"_s);
            t.insert(u"last_message_at"_s, u"2024-05-03T09:15:00Z"_s);
            t.insert(u"last_message_preview"_s, u"Thanks, that helped"_s);
        }
        items.append(t);
    }
    return items;
}

// From the parsed page, as the inbox gets it from ApiResponse::items().
void BM_RowNormalisation(benchmark::State &state)
{
    // Built before the loop, so that making the test data is not timed.
    const QJsonArray page = ticketPage(int(state.range(0)));
    for (auto _ : state) {
        QList<TicketRowView> rows = TicketRowView::listFromJson(page);
        // Uses the result, so that the optimiser cannot drop the conversion as dead code.
        benchmark::DoNotOptimize(rows.data());
    }
    // Iterations times rows, which lets the library report rows per second whatever the page size.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The argument is the page size that the function reads as range(0).
BENCHMARK(BM_RowNormalisation)->Arg(1000)->Unit(benchmark::kMillisecond);

// Including the JSON parse of the answer body.
void BM_RowNormalisationFromBody(benchmark::State &state)
{
    // The same page wrapped in the answer's envelope and written as compact JSON, again outside
    // the timing. The keys here must match those looked up in the loop.
    const QByteArray body = QJsonDocument(
        QJsonObject { { u"success"_s, true },
            { u"data"_s, QJsonObject { { u"items"_s, ticketPage(int(state.range(0))) } } } })
                                .toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        // Parsing and unwrapping are inside the loop on purpose; the difference from the benchmark
        // above is their cost. A wrong key would not fail here: Qt returns an empty array, and the
        // benchmark would time the conversion of no rows.
        const QJsonArray items = QJsonDocument::fromJson(body)
                                     .object()
                                     .value(u"data")
                                     .toObject()
                                     .value(u"items")
                                     .toArray();
        QList<TicketRowView> rows = TicketRowView::listFromJson(items);
        benchmark::DoNotOptimize(rows.data());
    }
    // Reported as bytes per second, since the work here grows with the length of the body.
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_RowNormalisationFromBody)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main. No Qt application object is created for these benchmarks.
BENCHMARK_MAIN();
