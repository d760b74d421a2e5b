// SPDX-License-Identifier: GPL-3.0-or-later
#include "seed/AgentSeed.h"

#include "Database.h"
#include "Time.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver::seed {

namespace {

const QUuid kNamespace = QUuid::fromString(u"{8a3e51c2-64d0-4f1b-b7a9-0c5e2d9f1a76}"_s);

QString stableId(const QString &name)
{
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

const char *const kEndReasons[] = { "manual", "manual", "idle", "logout", "offline" };

} // namespace

void seedAgentTeamsAndDuty(Database &db, const QString &orgId, const QString &nick)
{
    // The owner first, then the others in the order they joined.
    const QList<QVariantMap> agents = db.all(
        u"SELECT a.id, a.user_id, a.is_owner FROM agents a JOIN users u ON u.id = a.user_id "
        "WHERE a.org_id = ? ORDER BY a.is_owner DESC, u.email"_s,
        { orgId });
    if (agents.size() < 4) return;
    const int n = int(agents.size());
    const QString watcher = agents.at(n - 1).value(u"id"_s).toString();
    db.exec(u"UPDATE agents SET participant_type = 1 WHERE id = ?"_s, { watcher });
    db.exec(u"UPDATE agents SET role_id = NULL WHERE id = ?"_s, { agents.at(n - 2).value(u"id"_s) });

    const QString now = isoNow();
    const QString billing = stableId(nick + u"/team/billing"_s);
    const QString technical = stableId(nick + u"/team/technical"_s);
    db.exec(u"INSERT INTO agent_teams(id, org_id, name, created_at) VALUES(?,?,?,?)"_s,
        { billing, orgId, u"Billing"_s, now });
    db.exec(u"INSERT INTO agent_teams(id, org_id, name, created_at) VALUES(?,?,?,?)"_s,
        { technical, orgId, u"Technical Support"_s, now });
    for (int i = 0; i < n; ++i) {
        const QString agent = agents.at(i).value(u"id"_s).toString();
        // The first half does billing, the second half technical support; one does both.
        if (i < n / 2 || i == n / 2)
            db.exec(u"INSERT INTO agent_team_members(team_id, agent_id) VALUES(?,?)"_s,
                { billing, agent });
        if (i >= n / 2)
            db.exec(u"INSERT INTO agent_team_members(team_id, agent_id) VALUES(?,?)"_s,
                { technical, agent });
    }

    // Check-ins over the last 30 days: most working days, from the morning for a few hours.
    const QDateTime today = QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < n; ++i) {
        const QString userId = agents.at(i).value(u"user_id"_s).toString();
        for (int day = 30; day >= 1; --day) {
            const QDateTime date = today.addDays(-day);
            const int weekday = date.date().dayOfWeek();
            if (weekday >= 6 || (day * 7 + i * 3) % 5 == 0) continue;
            const QDateTime start = date.addSecs(3600 * (7 + (day + i) % 4) + 60 * ((day * 13 + i) % 60));
            const qint64 length = 3600 * (2 + (day + 2 * i) % 6) + 60 * ((day * 17 + i * 5) % 60);
            const QString id = stableId(nick + u"/duty/"_s + userId + u'/' + QString::number(day));
            db.exec(u"INSERT INTO duty_sessions(id, org_id, user_id, started_at, ended_at, "
                    u"end_reason) VALUES(?,?,?,?,?,?)"_s,
                { id, orgId, userId, isoTime(start), isoTime(start.addSecs(length)),
                    QString::fromLatin1(kEndReasons[(day + i) % 5]) });
        }
    }
    // Two agents are checked in right now.
    for (int i = 1; i <= 2; ++i) {
        const QString userId = agents.at(i).value(u"user_id"_s).toString();
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1800 * (i + 1));
        db.exec(u"INSERT INTO duty_sessions(id, org_id, user_id, started_at) VALUES(?,?,?,?)"_s,
            { stableId(nick + u"/duty/"_s + userId + u"/now"_s), orgId, userId, isoTime(started) });
        db.exec(u"INSERT INTO availability(org_id, user_id, available, reason, changed_at) "
                u"VALUES(?,?,1,'manual',?) ON CONFLICT(org_id, user_id) DO UPDATE SET "
                u"available = 1, reason = 'manual', changed_at = excluded.changed_at"_s,
            { orgId, userId, isoTime(started) });
    }
}

} // namespace ombrel::devserver::seed
