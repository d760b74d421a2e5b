// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in agent's notification list in one organisation.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

/// A true/false query flag; absent or empty is false, anything else is a 400.
static bool queryFlag(const Request &r, const QString &name)
{
    // The comparison is exact, so True or 1 is refused rather than read as false.
    const QString value = r.queryValue(name);
    if (value.isEmpty() || value == u"false"_s) return false;
    if (value == u"true"_s) return true;
    throw ApiError { 400, name + u" must be true or false"_s };
}

// Counts the caller's own unread notifications in this organisation. The list and the unread-count
// route share it, so both use the same meaning of unread: read_at is NULL.
static qint64 unreadCount(Services &s, const OrgContext &ctx)
{
    return s.db
        ->scalar(
            u"SELECT COUNT(*) FROM notifications WHERE org_id = ? AND user_id = ? AND read_at IS NULL"_s,
            { ctx.orgId, ctx.user.id })
        .toLongLong();
}

void registerNotificationRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/notifications"_s, [&s](Request &r, const OrgContext &ctx) {
        const Paging p = paging(r, 50, 200);
        const bool unreadOnly = queryFlag(r, u"unread"_s);
        // The same filter is added to the count and to the page query; if one lacked it, the
        // pagination total wouldn't fit the rows listed.
        const QString filter = unreadOnly ? u" AND read_at IS NULL"_s : QString();
        const qint64 total
            = s.db->scalar(u"SELECT COUNT(*) FROM notifications WHERE org_id = ? AND user_id = ?"_s
                          + filter,
                      { ctx.orgId, ctx.user.id })
                  .toLongLong();
        // Independent of the filter and the page, so a client can show its unread number from any
        // list request.
        const qint64 unread = unreadCount(s, ctx);
        QJsonArray list;
        // The rowid settles the order of notifications that share a created_at, which keeps page
        // borders steady.
        for (const QVariantMap &n :
            s.db->all(u"SELECT * FROM notifications WHERE org_id = ? AND user_id = ?"_s + filter
                    + u" ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?"_s,
                { ctx.orgId, ctx.user.id, p.limit, p.offset() })) {
            QJsonObject o { { u"id"_s, n.value(u"id"_s).toString() },
                { u"type"_s, n.value(u"type"_s).toString() },
                { u"title"_s, n.value(u"title"_s).toString() },
                { u"body"_s, n.value(u"body"_s).toString() },
                { u"created_at"_s, n.value(u"created_at"_s).toString() },
                { u"read_at"_s,
                    n.value(u"read_at"_s).isNull()
                        ? QJsonValue(QJsonValue::Null)
                        : QJsonValue(n.value(u"read_at"_s).toString()) } };
            // An unread notification carries read_at as an explicit null, but a notification
            // without a ticket has no ticket_id key at all.
            if (!n.value(u"ticket_id"_s).isNull())
                o.insert(u"ticket_id"_s, n.value(u"ticket_id"_s).toString());
            list.append(o);
        }
        return ok(QJsonObject { { u"notifications"_s, list }, { u"unread_count"_s, unread },
            { u"pagination"_s, pagination(p.page, p.limit, total) } });
    });

    addOrgRoute(
        router, s, "GET", u"/notifications/unread-count"_s, [&s](Request &, const OrgContext &ctx) {
            return ok(QJsonObject { { u"unread_count"_s, unreadCount(s, ctx) } });
        });

    addOrgRoute(
        router, s, "POST", u"/notifications/read-all"_s, [&s](Request &, const OrgContext &ctx) {
            // Rows already read are left out, so their first read time survives and the number
            // returned covers just those marked now. With 3 unread and 5 read it is 3, and a
            // repeat without new arrivals gives 0.
            const int n = s.db->exec(
                u"UPDATE notifications SET read_at = ? WHERE org_id = ? AND user_id = ? AND read_at IS NULL"_s,
                { isoNow(), ctx.orgId, ctx.user.id });
            return ok(QJsonObject { { u"updated"_s, n } }, u"All notifications marked as read"_s);
        });

    addOrgRoute(
        router, s, "POST", u"/notifications/{id}/read"_s, [&s](Request &r, const OrgContext &ctx) {
            // This lookup ties the id to the caller and the organisation. The UPDATE below matches
            // on the id alone, so it must not run before this check.
            const auto row = s.db->one(
                u"SELECT read_at FROM notifications WHERE id = ? AND org_id = ? AND user_id = ?"_s,
                { r.param(u"id"_s), ctx.orgId, ctx.user.id });
            if (!row) throw ApiError { 404, u"Notification not found"_s };
            // COALESCE keeps an earlier read time, so marking the same notification twice succeeds
            // and changes nothing the second time.
            s.db->exec(u"UPDATE notifications SET read_at = COALESCE(read_at, ?) WHERE id = ?"_s,
                { isoNow(), r.param(u"id"_s) });
            return ok(QJsonValue(), u"Notification marked as read"_s);
        });

    addOrgRoute(router, s, "DELETE", u"/notifications"_s, [&s](Request &r, const OrgContext &ctx) {
        // Parsed before the delete, so a malformed flag ends in a 400 with nothing removed.
        // Without read=true, unread notifications are deleted too.
        const bool readOnly = queryFlag(r, u"read"_s);
        const int n = s.db->exec(u"DELETE FROM notifications WHERE org_id = ? AND user_id = ?"_s
                + (readOnly ? u" AND read_at IS NOT NULL"_s : QString()),
            { ctx.orgId, ctx.user.id });
        return ok(QJsonObject { { u"deleted"_s, n } }, u"Notifications cleared"_s);
    });

    addOrgRoute(
        router, s, "DELETE", u"/notifications/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            // The number of deleted rows doubles as the existence check, so no lookup is needed
            // first. A missing id, another user's notification and a second delete of the same one
            // all give the 404.
            if (s.db->exec(
                    u"DELETE FROM notifications WHERE id = ? AND org_id = ? AND user_id = ?"_s,
                    { r.param(u"id"_s), ctx.orgId, ctx.user.id })
                != 1)
                throw ApiError { 404, u"Notification not found"_s };
            return ok(QJsonValue(), u"Notification removed"_s);
        });
}

} // namespace ombrel::devserver
