// SPDX-License-Identifier: GPL-3.0-or-later
// The organisation's agents (invite, edit, remove), their teams, and who is on duty: every
// agent's availability and the check-in sessions behind the duty figures.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"
#include "org/Sockets.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Registers the HTTP handlers for agents, teams, presence and duty time, all scoped to the
// organisation in the OrgContext. A handler that changes data checks the permission first, then
// the target and the body, and then writes; it answers with the row read back, or with no data
// after a removal. Helpers report a problem either by throwing ApiError at once or by collecting
// it in FieldErrors, which the handler must throw before it uses the parsed values. Duty time
// rests on duty_sessions rows, opened and closed by recordDutyChange and clipped to a requested
// window when read.
constexpr int kMaxEmail = 254;
constexpr int kMaxTeamName = 100;

// Turns search text into a "contains" pattern that takes the user's wildcards literally. The query
// using it must say ESCAPE '\'. The text is cut to 100 characters before escaping, so the cut
// can't split an escape pair.
QString likePattern(const QString &text)
{
    QString like = text.trimmed().left(100);
    // The backslash must be doubled first, or the ones added for % and _ would be doubled too.
    // "5%_a" ends up as "%5\%\_a%".
    like.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + like + u'%';
}

// Callers append their own WHERE clause. The LEFT JOIN keeps agents without a role in the result,
// with a null role_name; TRIM drops the space left over when the first or last name is empty.
const QString kAgentColumns
    = uR"(SELECT a.id, a.user_id, a.is_owner, a.role_id, a.participant_type, a.created_at, u.email,
  u.username, u.avatar_url, TRIM(u.first_name || ' ' || u.last_name) AS name, r.name AS role_name
FROM agents a JOIN users u ON u.id = a.user_id LEFT JOIN roles r ON r.id = a.role_id)"_s;

// Expects a row selected through kAgentColumns. A missing role goes out as JSON null and not as an
// empty string, and the name is sent under both "name" and "user_name".
QJsonObject agentJson(const QVariantMap &a)
{
    const QString roleId = a.value(u"role_id"_s).toString();
    return { { u"id"_s, a.value(u"id"_s).toString() },
        { u"user_id"_s, a.value(u"user_id"_s).toString() },
        { u"email"_s, a.value(u"email"_s).toString() },
        { u"name"_s, a.value(u"name"_s).toString() },
        { u"user_name"_s, a.value(u"name"_s).toString() },
        { u"username"_s, a.value(u"username"_s).toString() },
        { u"avatar_url"_s, a.value(u"avatar_url"_s).toString() },
        { u"role_id"_s, roleId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(roleId) },
        { u"role_name"_s,
            a.value(u"role_name"_s).isNull() ? QJsonValue(QJsonValue::Null)
                                             : QJsonValue(a.value(u"role_name"_s).toString()) },
        { u"participant_type"_s, a.value(u"participant_type"_s).toInt() },
        { u"is_owner"_s, a.value(u"is_owner"_s).toInt() != 0 },
        { u"created_at"_s, a.value(u"created_at"_s).toString() } };
}

// Matching the organisation as well as the id makes another organisation's agent look like an
// unknown one. Handlers call this before they write, because their later UPDATE and DELETE
// statements on agents filter by id alone.
QVariantMap requireAgent(Services &s, const OrgContext &ctx, const QString &id)
{
    const auto row
        = s.db->one(kAgentColumns + u" WHERE a.id = ? AND a.org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"Agent not found"_s };
    return *row;
}

bool plausibleEmail(const QString &email)
{
    static const QRegularExpression re(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return email.size() <= kMaxEmail && re.match(email).hasMatch();
}

/// The role of an agent body: absent or null for none, else a role of this organisation.
std::optional<QString> roleOf(Services &s, const OrgContext &ctx, const QJsonObject &b,
    FieldErrors &errors, bool *given)
{
    // Three results are possible: nullopt after an error was recorded, an empty string for no
    // role, or a checked role id. `given` is false only when the field is absent, which lets an
    // update tell "leave the role" from "clear the role".
    const QJsonValue v = b.value(u"role_id"_s);
    *given = !v.isUndefined();
    if (v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()))
        return QString();
    if (!v.isString()) {
        errors.add(u"role_id"_s, u"role_id must be a string"_s);
        return std::nullopt;
    }
    // A role of another organisation is refused just like one that does not exist.
    if (!s.db->one(
            u"SELECT 1 FROM roles WHERE id = ? AND org_id = ?"_s, { v.toString(), ctx.orgId })) {
        errors.add(u"role_id"_s, u"Unknown role"_s);
        return std::nullopt;
    }
    return v.toString();
}

// nullopt stands for both "not given" and "invalid"; only the recorded error tells them apart, so
// errors must be thrown before the result is used.
std::optional<int> participantTypeOf(const QJsonObject &b, FieldErrors &errors)
{
    const QJsonValue v = b.value(u"participant_type"_s);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    // toInt(-1) returns -1 for a number that is not whole, so 1.5 is refused and not rounded to a
    // valid type.
    const int type = v.isDouble() ? v.toInt(-1) : -1;
    if (type != 1 && type != 2) {
        errors.add(u"participant_type"_s, u"participant_type must be 1 (watcher) or 2 (agent)"_s);
        return std::nullopt;
    }
    return type;
}

// With `required` false an absent field gives an empty string and no error, but a field that is
// present yet null, empty or not a string is still an error. The text is returned even when it is
// invalid, so the caller must throw the collected errors before using it.
QString emailOf(const QJsonObject &b, FieldErrors &errors, bool required)
{
    const QJsonValue v = b.value(u"email"_s);
    if (v.isUndefined() && !required) return {};
    const QString email = v.toString().trimmed();
    if (!v.isString() || email.isEmpty())
        errors.add(u"email"_s, u"Email is required"_s);
    else if (!plausibleEmail(email))
        errors.add(u"email"_s, u"Enter a valid e-mail address"_s);
    return email;
}

/// The user behind an invited address: the existing account, or a new one that cannot sign
/// in until it sets a password.
QString userForEmail(Services &s, const QString &email)
{
    // An account is reused whichever organisation it came from, so one user can be an agent in
    // several.
    if (const auto row = s.db->one(u"SELECT id FROM users WHERE email = ?"_s, { email }))
        return row->value(u"id"_s).toString();
    const QString id = newId();
    // The username starts as the part before the @, cut to 64 characters. The insert leaves out
    // password_hash, the column that the agent update tests for NULL to recognise an invitation
    // not yet taken up.
    const QString username = email.section(u'@', 0, 0).left(64);
    s.db->exec(u"INSERT INTO users(id, email, username, created_at) VALUES(?,?,?,?)"_s,
        { id, email, username, isoNow() });
    return id;
}

// Runs one member query per team. The count is taken from the list just built, so the two agree,
// and a team without members gets 0 and an empty list.
QJsonArray teamsJson(Services &s, const OrgContext &ctx)
{
    QJsonArray out;
    for (const QVariantMap &t :
        s.db->all(u"SELECT id, name FROM agent_teams WHERE org_id = ? ORDER BY name COLLATE NOCASE"_s,
            { ctx.orgId })) {
        QJsonArray members;
        // Members without a name sort together at the front, so the e-mail serves as the second
        // sort key.
        for (const QVariantMap &m : s.db->all(
                 uR"(SELECT a.id, TRIM(u.first_name || ' ' || u.last_name) AS name, u.email
FROM agent_team_members tm JOIN agents a ON a.id = tm.agent_id JOIN users u ON u.id = a.user_id
WHERE tm.team_id = ? ORDER BY name COLLATE NOCASE, u.email)"_s,
                 { t.value(u"id"_s) }))
            members.append(QJsonObject { { u"id"_s, m.value(u"id"_s).toString() },
                { u"name"_s, m.value(u"name"_s).toString() },
                { u"email"_s, m.value(u"email"_s).toString() } });
        out.append(QJsonObject { { u"id"_s, t.value(u"id"_s).toString() },
            { u"name"_s, t.value(u"name"_s).toString() },
            { u"member_count"_s, members.size() }, { u"members"_s, members } });
    }
    return out;
}

// Builds the whole team list and picks one entry, so a single team has the same shape as in the
// list, at the cost of reading all the organisation's teams.
QJsonObject teamJson(Services &s, const OrgContext &ctx, const QString &id)
{
    for (const QJsonValue &t : teamsJson(s, ctx))
        if (t[u"id"_s].toString() == id) return t.toObject();
    throw ApiError { 404, u"Team not found"_s };
}

// Must come before any write to a team, because the statements that follow filter by team id and
// not by organisation.
void requireTeam(Services &s, const OrgContext &ctx, const QString &id)
{
    if (!s.db->one(u"SELECT 1 FROM agent_teams WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId }))
        throw ApiError { 404, u"Team not found"_s };
}

// Returns the trimmed name or throws. `self` is the id of the team being renamed and is left out
// of the duplicate check, so a team may keep its name or change only its case. Names are compared
// without regard to case: "Sales" clashes with another team's "sales".
QString teamNameOf(Services &s, const OrgContext &ctx, const QJsonObject &b, const QString &self)
{
    const QString name = body::string(b, u"name"_s, 10000).value_or(QString()).trimmed();
    if (name.isEmpty()) throw ApiError { 422, u"Name is required"_s };
    if (name.size() > kMaxTeamName)
        throw ApiError { 422, u"Name must be at most %1 characters"_s.arg(kMaxTeamName) };
    if (s.db->one(
            u"SELECT 1 FROM agent_teams WHERE org_id = ? AND name = ? COLLATE NOCASE AND id <> ?"_s,
            { ctx.orgId, name, self }))
        throw ApiError { 409, u"A team with this name already exists"_s };
    return name;
}

/// A period: `range` (`today` or `<n>d`, n from 1 to 366) or `from` and `to` (calendar dates,
/// both days included).
struct Window {
    QDateTime from;
    // Exclusive end: the midnight after the last day for a pair of dates, or the current moment
    // for a range.
    QDateTime to;
};

// from and to take precedence over range. Giving just one of them is an error, as the missing one
// parses to an invalid date. All days are UTC days, and without any parameter the window is the
// last 30 days.
Window windowOf(const Request &r)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString fromText = r.queryValue(u"from"_s);
    const QString toText = r.queryValue(u"to"_s);
    if (!fromText.isEmpty() || !toText.isEmpty()) {
        const QDate from = QDate::fromString(fromText, Qt::ISODate);
        const QDate to = QDate::fromString(toText, Qt::ISODate);
        if (!from.isValid() || !to.isValid())
            throw ApiError { 422, u"from and to must be dates (YYYY-MM-DD)"_s };
        if (from > to) throw ApiError { 422, u"from must not be after to"_s };
        // Moving the end to the next midnight includes the last day in full, so equal dates give a
        // window of 24 hours.
        return { QDateTime(from, QTime(0, 0), Qt::UTC),
            QDateTime(to.addDays(1), QTime(0, 0), Qt::UTC) };
    }
    const QString range = r.queryValue(u"range"_s).isEmpty() ? u"30d"_s : r.queryValue(u"range"_s);
    if (range == "today"_L1)
        return { QDateTime(now.date(), QTime(0, 0), Qt::UTC), now };
    static const QRegularExpression days(u"^([0-9]{1,3})d$"_s);
    const auto m = days.match(range);
    // Text that does not match becomes 0 and fails the range check below, as do "0d" and "400d".
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (n < 1 || n > 366) throw ApiError { 422, u"range must be today or 1d to 366d"_s };
    // Counts back from this moment and not from midnight: "1d" asked at 15:00 starts at 15:00
    // yesterday, while "today" starts at 00:00 UTC.
    return { now.addDays(-n), now };
}

/// Seconds of a session inside the window.
qint64 secondsWithin(const QVariantMap &row, const Window &w, const QDateTime &now)
{
    // Clips the session to the window at both ends. A session from 08:00 to 12:00 in a window from
    // 10:00 to 11:00 counts 3600 seconds.
    const QDateTime start = std::max(parseIso(row.value(u"started_at"_s).toString()), w.from);
    const QString endText = row.value(u"ended_at"_s).toString();
    // A session still open is counted up to `now`.
    const QDateTime end = std::min(endText.isEmpty() ? now : parseIso(endText), w.to);
    // Without the lower bound, an open session and a window that starts in the future would give a
    // negative time.
    return std::max<qint64>(0, start.secsTo(end));
}

// Selects the sessions that overlap a window: started before its end and not yet over at its
// start. The binds are therefore the organisation, the window's end, then its start. The brackets
// around the OR matter, because a caller appends a further AND.
const QString kSessionsInWindow = uR"(SELECT d.id, d.user_id, d.started_at, d.ended_at, d.end_reason
FROM duty_sessions d WHERE d.org_id = ? AND d.started_at < ? AND (d.ended_at IS NULL OR d.ended_at > ?))"_s;

} // namespace

// Writes only when the state really changes: going available twice leaves the first session
// running, and going unavailable without an open session does nothing. This keeps one open session
// per user and organisation when calls follow one another. `reason` is stored only when a session
// is closed.
void recordDutyChange(Services &s, const QString &orgId, const QString &userId, bool available,
    const QString &reason)
{
    const auto open = s.db->one(
        u"SELECT id FROM duty_sessions WHERE org_id = ? AND user_id = ? AND ended_at IS NULL"_s,
        { orgId, userId });
    if (available && !open) {
        s.db->exec(u"INSERT INTO duty_sessions(id, org_id, user_id, started_at) VALUES(?,?,?,?)"_s,
            { newId(), orgId, userId, isoNow() });
    } else if (!available && open) {
        s.db->exec(u"UPDATE duty_sessions SET ended_at = ?, end_reason = ? WHERE id = ?"_s,
            { isoNow(), reason, open->value(u"id"_s) });
    }
}

// The handlers keep a reference to `s`, so the services must outlive the router. Only the handlers
// that change data ask for a permission here; the reading ones do not.
void registerAgentRoutes(Router &router, Services &s)
{
    addOrgRoute(
        router, s, "GET", u"/organizations/{org}/agent"_s, [&s](Request &r, const OrgContext &ctx) {
            const Paging p = paging(r, 10, 500);
            // "q" wins over "search" when both are given.
            const QString q
                = (r.queryValue(u"q"_s).isEmpty() ? r.queryValue(u"search"_s) : r.queryValue(u"q"_s))
                      .trimmed();
            const QString teamId = r.queryValue(u"team_id"_s);
            const QString like = likePattern(q);
            // Each `? = ''` test switches its filter off when the text is empty. The search covers
            // e-mail, full name and role name; the team filter uses a subquery and not a join, so
            // it can't repeat an agent's row.
            const QString where = uR"( WHERE a.org_id = ? AND (? = '' OR u.email LIKE ? ESCAPE '\'
  OR u.first_name || ' ' || u.last_name LIKE ? ESCAPE '\' OR r.name LIKE ? ESCAPE '\')
  AND (? = '' OR a.id IN (SELECT agent_id FROM agent_team_members WHERE team_id = ?)))"_s;
            // The order must follow the placeholders: organisation, plain search text, its pattern
            // three times, then the team id twice.
            const QVariantList binds { ctx.orgId, q, like, like, like, teamId, teamId };
            // Counts over the same SELECT and conditions as the page query, so the total covers
            // all matches and not just the current page.
            const qint64 total
                = s.db->scalar(u"SELECT COUNT(*) FROM ("_s + kAgentColumns + where + u')', binds)
                      .toLongLong();
            // LIMIT and OFFSET come last in the SQL, so their values are appended after the shared
            // binds.
            QVariantList pageBinds = binds;
            pageBinds << p.limit << p.offset();
            QJsonArray items;
            for (const QVariantMap &a : s.db->all(kAgentColumns + where
                         + u" ORDER BY u.email COLLATE NOCASE LIMIT ? OFFSET ?"_s,
                     pageBinds))
                items.append(agentJson(a));
            return listResponse(items, p.page, p.limit, total);
        });

    addOrgRoute(router, s, "GET", u"/organizations/{org}/agent/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            return ok(agentJson(requireAgent(s, ctx, r.param(u"id"_s))));
        });

    addOrgRoute(
        router, s, "POST", u"/organizations/{org}/agent"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"create"_s);
            const QJsonObject b = r.jsonObject();
            FieldErrors errors;
            const QString email = emailOf(b, errors, true);
            bool roleGiven = false;
            const std::optional<QString> role = roleOf(s, ctx, b, errors, &roleGiven);
            // Someone invited without a participant_type becomes an agent (2), not a watcher.
            const int type = participantTypeOf(b, errors).value_or(2);
            // Reports all field errors together. Past this line `role` is known to hold a value,
            // which the insert relies on when it dereferences it.
            errors.throwIfAny();
            // The account and the agent row are written in one transaction, so an invitation takes
            // effect as a whole.
            Transaction tx(*s.db);
            const QString userId = userForEmail(s, email);
            if (s.db->one(u"SELECT 1 FROM agents WHERE org_id = ? AND user_id = ?"_s,
                    { ctx.orgId, userId }))
                throw ApiError { 409, u"%1 is already an agent of this organization"_s.arg(email) };
            const QString id = newId();
            // is_owner is fixed at 0, so an invitation can't create an owner. An empty role is
            // stored as NULL, which the reads then report as null.
            s.db->exec(u"INSERT INTO agents(id, org_id, user_id, role_id, is_owner, created_at, "
                       u"participant_type) VALUES(?,?,?,?,0,?,?)"_s,
                { id, ctx.orgId, userId, role->isEmpty() ? QVariant() : QVariant(*role), isoNow(),
                    type });
            tx.commit();
            return created(agentJson(requireAgent(s, ctx, id)), u"Invitation sent"_s);
        });

    addOrgRoute(router, s, "PUT", u"/organizations/{org}/agent/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"update"_s);
            const QString id = r.param(u"id"_s);
            const QVariantMap current = requireAgent(s, ctx, id);
            const QJsonObject b = r.jsonObject();
            FieldErrors errors;
            const QString email = emailOf(b, errors, false);
            bool roleGiven = false;
            const std::optional<QString> role = roleOf(s, ctx, b, errors, &roleGiven);
            const std::optional<int> type = participantTypeOf(b, errors);
            body::integer(b, u"status"_s, 0, 1, &errors);
            errors.throwIfAny();
            Transaction tx(*s.db);
            const QString userId = current.value(u"user_id"_s).toString();
            // Compared without regard to case, so a form that sends back the unchanged address
            // passes even for an agent with an account. A change of case alone is not stored.
            if (!email.isEmpty()
                && email.compare(current.value(u"email"_s).toString(), Qt::CaseInsensitive) != 0) {
                // Only an invitation that nobody has taken up yet may be re-addressed; a
                // person's own account keeps the address they gave.
                if (!s.db->one(u"SELECT 1 FROM users WHERE id = ? AND password_hash IS NULL"_s,
                        { userId }))
                    throw ApiError { 409,
                        u"This agent has an account; only they can change its e-mail"_s };
                // The user's own row is left out, so only a different account can cause the
                // conflict.
                if (s.db->one(u"SELECT 1 FROM users WHERE email = ? AND id <> ?"_s, { email, userId }))
                    throw ApiError { 409, u"Another account already uses this e-mail"_s };
                s.db->exec(u"UPDATE users SET email = ? WHERE id = ?"_s, { email, userId });
            }
            // An absent role_id leaves the role alone, while null or an empty string clears it. An
            // absent or null participant_type changes nothing, as an agent always has a type.
            if (roleGiven)
                s.db->exec(u"UPDATE agents SET role_id = ? WHERE id = ?"_s,
                    { role->isEmpty() ? QVariant() : QVariant(*role), id });
            if (type)
                s.db->exec(u"UPDATE agents SET participant_type = ? WHERE id = ?"_s, { *type, id });
            tx.commit();
            return ok(agentJson(requireAgent(s, ctx, id)), u"Agent updated"_s);
        });

    addOrgRoute(router, s, "DELETE", u"/organizations/{org}/agent/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"delete"_s);
            const QString id = r.param(u"id"_s);
            const QVariantMap agent = requireAgent(s, ctx, id);
            if (agent.value(u"is_owner"_s).toInt() != 0)
                throw ApiError { 409, u"The organization's owner cannot be removed"_s };
            if (id == ctx.agentId) throw ApiError { 409, u"You cannot remove yourself"_s };
            const QString userId = agent.value(u"user_id"_s).toString();
            Transaction tx(*s.db);
            // Closes an open duty session before the agent goes. Sessions belong to the user and
            // are kept, so if the same person is invited again, one left open would count the
            // whole absence as duty.
            recordDutyChange(s, ctx.orgId, userId, false, u"deactivated"_s);
            s.db->exec(u"DELETE FROM agent_team_members WHERE agent_id = ?"_s, { id });
            // Availability is also stored by user, so a leftover row would show the person as
            // available straight after a new invitation.
            s.db->exec(u"DELETE FROM availability WHERE org_id = ? AND user_id = ?"_s,
                { ctx.orgId, userId });
            // The agent's tickets stay and become unassigned; this runs before the agent row is
            // deleted so that no ticket names a missing agent. The users row is not touched, as
            // the person may belong to other organisations.
            s.db->exec(u"UPDATE tickets SET assigned_agent_id = NULL WHERE assigned_agent_id = ?"_s,
                { id });
            s.db->exec(u"DELETE FROM agents WHERE id = ?"_s, { id });
            tx.commit();
            return ok(QJsonValue(), u"Agent removed"_s);
        });

    // Teams.
    addOrgRoute(router, s, "GET", u"/organizations/{org}/agent-teams"_s,
        [&s](Request &, const OrgContext &ctx) { return ok(teamsJson(s, ctx)); });

    addOrgRoute(router, s, "POST", u"/organizations/{org}/agent-teams"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"update"_s);
            const QString name = teamNameOf(s, ctx, r.jsonObject(), QString());
            const QString id = newId();
            s.db->exec(u"INSERT INTO agent_teams(id, org_id, name, created_at) VALUES(?,?,?,?)"_s,
                { id, ctx.orgId, name, isoNow() });
            return created(teamJson(s, ctx, id), u"Team created"_s);
        });

    addOrgRoute(router, s, "PUT", u"/organizations/{org}/agent-teams/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"update"_s);
            const QString id = r.param(u"id"_s);
            requireTeam(s, ctx, id);
            // Passing the team's own id lets it keep its name or change only the case.
            const QString name = teamNameOf(s, ctx, r.jsonObject(), id);
            s.db->exec(u"UPDATE agent_teams SET name = ? WHERE id = ?"_s, { name, id });
            return ok(teamJson(s, ctx, id), u"Team renamed"_s);
        });

    addOrgRoute(router, s, "PUT", u"/organizations/{org}/agent-teams/{id}/members"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"update"_s);
            const QString id = r.param(u"id"_s);
            requireTeam(s, ctx, id);
            const QJsonValue ids = r.jsonObject().value(u"agent_ids"_s);
            if (!ids.isArray()) throw ApiError { 422, u"agent_ids must be a list"_s };
            QStringList members;
            // The whole list is checked before the first write, so one bad id rejects the request
            // and leaves the old members in place.
            for (const QJsonValue &v : ids.toArray()) {
                if (!v.isString()
                    || !s.db->one(u"SELECT 1 FROM agents WHERE id = ? AND org_id = ?"_s,
                        { v.toString(), ctx.orgId }))
                    throw ApiError { 422, u"agent_ids must name agents of this organization"_s };
                // Repeated ids are dropped: a, b, a becomes a, b. Otherwise the same membership
                // would be inserted twice.
                if (!members.contains(v.toString())) members.append(v.toString());
            }
            Transaction tx(*s.db);
            // The list sent replaces the members and is not added to them, so an empty list
            // empties the team.
            s.db->exec(u"DELETE FROM agent_team_members WHERE team_id = ?"_s, { id });
            for (const QString &agent : members)
                s.db->exec(u"INSERT INTO agent_team_members(team_id, agent_id) VALUES(?,?)"_s,
                    { id, agent });
            tx.commit();
            return ok(teamJson(s, ctx, id), u"Members updated"_s);
        });

    addOrgRoute(router, s, "DELETE", u"/organizations/{org}/agent-teams/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"agent"_s, u"update"_s);
            const QString id = r.param(u"id"_s);
            requireTeam(s, ctx, id);
            Transaction tx(*s.db);
            // Memberships go first, so that none is left pointing at a deleted team.
            s.db->exec(u"DELETE FROM agent_team_members WHERE team_id = ?"_s, { id });
            s.db->exec(u"DELETE FROM agent_teams WHERE id = ?"_s, { id });
            tx.commit();
            return ok(QJsonValue(), u"Team deleted"_s);
        });

    // Presence and duty.
    addOrgRoute(router, s, "GET", u"/organizations/{org}/agent-availability"_s,
        [&s](Request &, const OrgContext &ctx) {
            QJsonArray out;
            // An agent without an availability row counts as unavailable. "available" is the
            // stored choice, while "online" asks whether the user has a socket hub right now, so
            // the two can differ; without a socket service everyone is shown as offline.
            for (const QVariantMap &a : s.db->all(
                     uR"(SELECT a.id, a.user_id, TRIM(u.first_name || ' ' || u.last_name) AS name,
  u.email, COALESCE(av.available, 0) AS available
FROM agents a JOIN users u ON u.id = a.user_id
LEFT JOIN availability av ON av.org_id = a.org_id AND av.user_id = a.user_id
WHERE a.org_id = ? ORDER BY name COLLATE NOCASE, u.email)"_s,
                     { ctx.orgId }))
                out.append(QJsonObject { { u"agent_id"_s, a.value(u"id"_s).toString() },
                    { u"name"_s, a.value(u"name"_s).toString() },
                    { u"email"_s, a.value(u"email"_s).toString() },
                    { u"available"_s, a.value(u"available"_s).toInt() != 0 },
                    { u"online"_s,
                        s.sockets && s.sockets->hasHub(ctx.orgId, a.value(u"user_id"_s).toString()) } });
            return ok(out);
        });

    addOrgRoute(
        router, s, "GET", u"/organizations/{org}/duty"_s, [&s](Request &r, const OrgContext &ctx) {
            const Window w = windowOf(r);
            // One moment serves for all rows, so open sessions are measured to the same end.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // Sessions name users while the answer names agents, so the time is added up per user
            // first. Sessions of 3600 and 1800 seconds give 5400.
            QHash<QString, qint64> byUser;
            for (const QVariantMap &row :
                s.db->all(kSessionsInWindow, { ctx.orgId, isoTime(w.to), isoTime(w.from) }))
                byUser[row.value(u"user_id"_s).toString()] += secondsWithin(row, w, now);
            QJsonArray out;
            for (const QVariantMap &a : s.db->all(
                     u"SELECT id, user_id FROM agents WHERE org_id = ? ORDER BY created_at, id"_s,
                     { ctx.orgId })) {
                // A user without sessions yields 0 and is left out of the answer. Time of users
                // who are no longer agents is dropped too, since only current agents are walked.
                const qint64 seconds = byUser.value(a.value(u"user_id"_s).toString());
                if (seconds > 0)
                    out.append(QJsonObject { { u"agent_id"_s, a.value(u"id"_s).toString() },
                        { u"on_duty_seconds"_s, seconds } });
            }
            return ok(out);
        });

    addOrgRoute(router, s, "GET", u"/organizations/{org}/duty/{agentId}/sessions"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QVariantMap agent = requireAgent(s, ctx, r.param(u"agentId"_s));
            const Window w = windowOf(r);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            QJsonArray out;
            // The user id is bound last because its condition is appended to the shared query. The
            // newest 500 sessions are returned, so for a busy window their sum can fall short of
            // the figure from the duty route.
            for (const QVariantMap &row : s.db->all(kSessionsInWindow
                         + u" AND d.user_id = ? ORDER BY d.started_at DESC LIMIT 500"_s,
                     { ctx.orgId, isoTime(w.to), isoTime(w.from), agent.value(u"user_id"_s) })) {
                const QString ended = row.value(u"ended_at"_s).toString();
                // The start and end are the session's real times, but the seconds count only the
                // part inside the window and so can be fewer than the times suggest. An open
                // session has a null end and reason, and its seconds run up to `now`.
                out.append(QJsonObject { { u"id"_s, row.value(u"id"_s).toString() },
                    { u"started_at"_s, row.value(u"started_at"_s).toString() },
                    { u"ended_at"_s, ended.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ended) },
                    { u"seconds"_s, secondsWithin(row, w, now) },
                    { u"end_reason"_s,
                        ended.isEmpty() ? QJsonValue(QJsonValue::Null)
                                        : QJsonValue(row.value(u"end_reason"_s).toString()) } });
            }
            return ok(out);
        });
}

} // namespace ombrel::devserver
