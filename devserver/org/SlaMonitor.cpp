// SPDX-License-Identifier: GPL-3.0-or-later
#include "org/SlaMonitor.h"

#include "Database.h"
#include "DevServer.h"
#include "Time.h"
#include "org/Events.h"
#include "org/TicketJson.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Scans tickets with running SLA clocks on a timer and sends an event when a clock comes near its
// due time or passes it. Each tick runs scan with the current time; scan chooses a kind per clock,
// records it in sla_alerts and sends only if the record is new. That table, not the object,
// remembers what was announced, so repeated scans stay quiet. Nothing runs on its own until start
// is called.
SlaMonitor::SlaMonitor(Services &services)
    : m_s(services)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        try {
            scan();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "ombrel-devserver: SLA scan failed: %s\n", e.what());
        }
    });
}

void SlaMonitor::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

int SlaMonitor::scan(const QDateTime &now, bool markOnly)
{
    int sent = 0;
    const QString nowText = isoTime(now);
    // Only clocks that are still running are of interest.
    const QString sql = ticketSelect() + uR"( WHERE t.sla_policy_id IS NOT NULL AND (
       (t.first_response_at IS NULL AND t.response_due_at IS NOT NULL)
    OR (t.resolved_at IS NULL AND t.resolution_due_at IS NOT NULL)))"_s;
    for (const QVariantMap &row : m_s.db->all(sql, { QString(), QString() })) {
        const int warn
            = m_s.db
                  ->scalar(u"SELECT warn_before_minutes FROM sla_policies WHERE id = ?"_s,
                      { row.value(u"sla_policy_id"_s) })
                  .toInt();
        for (const QString &clock : { u"response"_s, u"resolution"_s }) {
            const SlaClock c = slaClock(row, clock, now);
            if (c.state != u"running"_s && c.state != u"breached"_s) continue;
            // The query takes a ticket when either clock runs, so the other one may have stopped
            // already and is skipped here.
            if (!row.value(clock == u"response"_s ? u"first_response_at"_s : u"resolved_at"_s)
                     .isNull())
                continue;
            const qint64 secsLeft = now.secsTo(c.due);
            QString kind;
            // With a warning time of 60 minutes, 2700 seconds left is within 3600, so the clock is
            // nearing and reported with 45 minutes. A clock first seen when overdue gets the
            // breach alone, with 0 minutes.
            if (secsLeft < 0)
                kind = u"breach"_s;
            else if (secsLeft <= qint64(warn) * 60)
                kind = u"nearing"_s;
            else
                continue;
            const int inserted = m_s.db->exec(
                u"INSERT OR IGNORE INTO sla_alerts(ticket_id, clock, kind, sent_at) VALUES(?, ?, ?, ?)"_s,
                { row.value(u"id"_s), clock, kind, nowText });
            // Tested after the insert, so markOnly still leaves the record that silences later
            // scans.
            if (inserted != 1 || markOnly) continue;
            m_s.events->sla(row.value(u"org_id"_s).toString(), ticketJson(row, now),
                kind == u"breach"_s, clock, int(std::max<qint64>(0, secsLeft / 60)));
            ++sent;
        }
    }
    return sent;
}

} // namespace ombrel::devserver
