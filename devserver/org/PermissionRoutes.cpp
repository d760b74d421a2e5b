// SPDX-License-Identifier: GPL-3.0-or-later
// Organisation token exchange and the caller's own permissions.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Issues a token bound to the caller's organisation, reports what the caller may do there, and
// lists the known permissions. All three handlers work from the context that addOrgRoute has
// already checked, and none of them reads the request.
void registerPermissionRoutes(Router &router, Services &s)
{
    addOrgRoute(
        router, s, "GET", u"/auth/validate-user-details"_s, [&s](Request &, const OrgContext &ctx) {
            // The token is made from the user, organisation and session of the context. It is sent
            // twice, inside the data object and at the top level of the envelope.
            const QString token = s.auth->issueOrgToken(ctx.user, ctx.orgId, ctx.sessionId);
            QJsonObject resp = envelope(true, u"User validated"_s,
                QJsonObject { { u"user"_s, ctx.user.toJson() }, { u"organization_id"_s, ctx.orgId },
                    { u"agent_id"_s, ctx.agentId }, { u"is_owner"_s, ctx.isOwner },
                    { u"token"_s, token } });
            resp.insert(u"token"_s, token);
            return Response::json(resp);
        });

    addOrgRoute(router, s, "GET", u"/permissions/me"_s, [&s](Request &, const OrgContext &ctx) {
        QJsonArray perms;
        // Owners get the whole permissions table, others just what their role grants. Both queries
        // take exactly one bind, so a single call serves both; the owner's condition merely uses
        // up that bind.
        const QString sql = ctx.isOwner
            ? u"SELECT id, resource, action FROM permissions WHERE ? <> '' ORDER BY resource, action"_s
            : u"SELECT p.id, p.resource, p.action FROM role_permissions rp JOIN permissions p ON "
              u"p.id = rp.permission_id "
              "WHERE rp.role_id = ? ORDER BY p.resource, p.action"_s;
        for (const QVariantMap &p : s.db->all(sql, { ctx.isOwner ? u"owner"_s : ctx.roleId }))
            perms.append(QJsonObject { { u"id"_s, p.value(u"id"_s).toString() },
                { u"resource"_s, p.value(u"resource"_s).toString() },
                { u"action"_s, p.value(u"action"_s).toString() } });
        // Looked up for owners too. When the role id matches no row, role is sent as JSON null.
        const auto role = s.db->one(u"SELECT id, name FROM roles WHERE id = ?"_s, { ctx.roleId });
        return ok(QJsonObject { { u"is_owner"_s, ctx.isOwner }, { u"permissions"_s, perms },
            { u"role"_s,
                role ? QJsonValue(QJsonObject { { u"id"_s, role->value(u"id"_s).toString() },
                    { u"name"_s, role->value(u"name"_s).toString() } })
                     : QJsonValue(QJsonValue::Null) } });
    });

    // Returns the full list to any member, whatever their own role grants.
    addOrgRoute(router, s, "GET", u"/permissions"_s, [&s](Request &, const OrgContext &) {
        QJsonArray out;
        for (const QVariantMap &p :
            s.db->all(u"SELECT * FROM permissions ORDER BY resource, action"_s))
            out.append(QJsonObject { { u"id"_s, p.value(u"id"_s).toString() },
                { u"resource"_s, p.value(u"resource"_s).toString() },
                { u"action"_s, p.value(u"action"_s).toString() } });
        return ok(out);
    });
}

} // namespace ombrel::devserver
