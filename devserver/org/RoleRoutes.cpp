// SPDX-License-Identifier: GPL-3.0-or-later
// Roles of an organisation and the permissions each role grants.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Lists, creates, changes and deletes the roles of an organisation, and reads or replaces the
// permissions of a role. Routes that name a role pass its id through requireRole, which ties it to
// the caller's organisation; later statements then use the id of the returned row alone. Create
// and update share roleFields for checking the body. Writing routes ask for the matching role
// permission before anything else, and changes that span several statements run in a transaction.
constexpr int kMaxName = 100;
constexpr int kMaxDescription = 2000;

// Builds a "contains" pattern for LIKE with ESCAPE '\'. The text is cut before escaping and
// backslashes are doubled before the others are added: a_b becomes %a\_b%.
QString roleLike(const QString &text)
{
    QString like = text.trimmed().left(100);
    like.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + like + u'%';
}

// Needs a complete roles row. The two counts are queried for each role, so a page of 10 roles
// costs 20 further queries. A NULL description is sent as JSON null.
QJsonObject roleJson(Services &s, const QVariantMap &row)
{
    const QString id = row.value(u"id"_s).toString();
    const QVariant description = row.value(u"description"_s);
    return { { u"id"_s, id }, { u"organization_id"_s, row.value(u"org_id"_s).toString() },
        { u"name"_s, row.value(u"name"_s).toString() },
        { u"description"_s,
            description.isNull() ? QJsonValue(QJsonValue::Null) : description.toString() },
        { u"permission_count"_s,
            s.db->scalar(u"SELECT COUNT(*) FROM role_permissions WHERE role_id = ?"_s, { id })
                .toInt() },
        { u"agent_count"_s,
            s.db->scalar(u"SELECT COUNT(*) FROM agents WHERE role_id = ?"_s, { id }).toInt() } };
}

/// The role, when it belongs to the caller's organisation; a 404 otherwise (also for another
/// organisation's role: the role-permission paths name no organisation).
QVariantMap requireRole(Services &s, const OrgContext &ctx, const QString &id)
{
    // The id is trimmed for the lookup, so it can differ from the text in the path. Callers should
    // go on with the id of the returned row.
    const auto row = s.db->one(
        u"SELECT * FROM roles WHERE id = ? AND org_id = ?"_s, { id.trimmed(), ctx.orgId });
    if (!row) throw ApiError { 404, u"Role not found"_s };
    return *row;
}

// Does not check the organisation; pass an id that came from requireRole.
QJsonArray rolePermissions(Services &s, const QString &roleId)
{
    QJsonArray out;
    for (const QVariantMap &p : s.db->all(
             u"SELECT p.id, p.resource, p.action FROM role_permissions rp JOIN permissions p ON "
             u"p.id = rp.permission_id WHERE rp.role_id = ? ORDER BY p.resource, p.action"_s,
             { roleId }))
        out.append(QJsonObject { { u"id"_s, p.value(u"id"_s).toString() },
            { u"resource"_s, p.value(u"resource"_s).toString() },
            { u"action"_s, p.value(u"action"_s).toString() } });
    return out;
}

// A description without a value means that none was read from the body. The update route tells a
// missing key from an empty result by looking at the body itself.
struct RoleFields {
    QString name;
    std::optional<QString> description;
};

/// Name (required, trimmed, unique in the organisation) and description from a body.
RoleFields roleFields(Services &s, const OrgContext &ctx, const QJsonObject &b,
    const QString &exceptId, const std::optional<QString> &currentName = std::nullopt)
{
    FieldErrors errors;
    RoleFields f;
    // With the error list passed, a wrong type is collected instead of thrown, so name and
    // description problems are reported together.
    const auto name = body::string(b, u"name"_s, kMaxName, &errors);
    // An update that leaves the name out keeps the current one, while a create ends up with an
    // empty name and the error below. A name sent as blanks does not fall back: it trims to empty
    // and is refused.
    f.name = name.value_or(currentName.value_or(QString())).trimmed();
    if (f.name.isEmpty())
        errors.add(u"name"_s, u"Role name is required"_s);
    else if (s.db->scalar(u"SELECT COUNT(*) FROM roles WHERE org_id = ? AND name = ? COLLATE "
                          u"NOCASE AND id <> ?"_s,
                     { ctx.orgId, f.name, exceptId })
                 .toInt()
        > 0)
        errors.add(u"name"_s, u"A role with this name already exists"_s);
    f.description = body::string(b, u"description"_s, kMaxDescription, &errors);
    errors.throwIfAny();
    return f;
}

} // namespace

void registerRoleRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/roles/{org}"_s, [&s](Request &r, const OrgContext &ctx) {
        const Paging p = paging(r, 10, 100);
        // The condition and its binds grow together and serve both the count and the page, so the
        // total matches the filter.
        QString where = u"org_id = ?"_s;
        QVariantList binds { ctx.orgId };
        const QString q = r.queryValue(u"q"_s).trimmed();
        if (!q.isEmpty()) {
            where += u" AND name LIKE ? ESCAPE '\\'"_s;
            binds << roleLike(q);
        }
        const qint64 total
            = s.db->scalar(u"SELECT COUNT(*) FROM roles WHERE "_s + where, binds).toLongLong();
        QJsonArray items;
        // The id as second sort key gives a fixed order when names compare equal, so paging
        // neither repeats nor skips a role.
        for (const QVariantMap &row :
            s.db->all(u"SELECT * FROM roles WHERE "_s + where
                    + u" ORDER BY name COLLATE NOCASE, id LIMIT ? OFFSET ?"_s,
                binds + QVariantList { p.limit, p.offset() }))
            items.append(roleJson(s, row));
        return listResponse(items, p.page, p.limit, total);
    });

    addOrgRoute(router, s, "GET", u"/roles/{org}/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        return ok(roleJson(s, requireRole(s, ctx, r.param(u"id"_s))));
    });

    addOrgRoute(router, s, "POST", u"/roles/{org}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"role"_s, u"create"_s);
        const RoleFields f = roleFields(s, ctx, r.jsonObject(), QString());
        const QString id = newId();
        // An absent description is bound as a null string and so kept apart from an empty one.
        s.db->exec(u"INSERT INTO roles(id, org_id, name, description) VALUES(?,?,?,?)"_s,
            { id, ctx.orgId, f.name,
                f.description ? QVariant(*f.description) : QVariant(QMetaType(QMetaType::QString)) });
        return created(roleJson(s, requireRole(s, ctx, id)), u"Role created"_s);
    });

    addOrgRoute(router, s, "PUT", u"/roles/{org}/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"role"_s, u"update"_s);
        const QVariantMap current = requireRole(s, ctx, r.param(u"id"_s));
        const QString id = current.value(u"id"_s).toString();
        const QJsonObject b = r.jsonObject();
        const RoleFields f = roleFields(s, ctx, b, id, current.value(u"name"_s).toString());
        // Three cases: a key that is missing keeps the stored description, a key with text
        // replaces it, and a key from which no text was read clears it to NULL.
        const QVariant description = b.contains(u"description"_s)
            ? (f.description ? QVariant(*f.description) : QVariant(QMetaType(QMetaType::QString)))
            : current.value(u"description"_s);
        // Filtering by id alone is enough here because requireRole has already matched the
        // organisation.
        s.db->exec(u"UPDATE roles SET name = ?, description = ? WHERE id = ?"_s,
            { f.name, description, id });
        return ok(roleJson(s, requireRole(s, ctx, id)), u"Role updated"_s);
    });

    addOrgRoute(
        router, s, "DELETE", u"/roles/{org}/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"role"_s, u"delete"_s);
            const QString id = requireRole(s, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
            // A role still held by agents is not deleted, since their role_id would point to
            // nothing. With three holders the answer is a 409 naming 3 agents.
            const int holders
                = s.db->scalar(u"SELECT COUNT(*) FROM agents WHERE role_id = ?"_s, { id }).toInt();
            if (holders > 0)
                throw ApiError { 409,
                    u"This role is held by %1 agents; give them another role first"_s.arg(
                        holders) };
            // Both deletes are committed together, so a role is not left behind stripped of its
            // permissions. The grants go first because they refer to the role.
            Transaction tx(*s.db);
            s.db->exec(u"DELETE FROM role_permissions WHERE role_id = ?"_s, { id });
            s.db->exec(u"DELETE FROM roles WHERE id = ?"_s, { id });
            tx.commit();
            return ok(QJsonValue(), u"Role deleted"_s);
        });

    addOrgRoute(router, s, "GET", u"/role-permissions/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString id = requireRole(s, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
            return ok(QJsonObject { { u"role_id"_s, id },
                { u"permissions"_s, rolePermissions(s, id) } });
        });

    addOrgRoute(router, s, "PUT", u"/role-permissions/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"role"_s, u"update"_s);
            const QString id = requireRole(s, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
            const QJsonValue list = r.jsonObject().value(u"permission_ids"_s);
            FieldErrors errors;
            // A missing key is not an array either and is refused. An empty list is valid and
            // removes all permissions from the role.
            if (!list.isArray()) {
                errors.add(u"permission_ids"_s, u"permission_ids must be a list"_s);
                errors.throwIfAny();
            }
            // The set drops duplicates: p1, p1, p2 leads to two inserts.
            QSet<QString> ids;
            for (const QJsonValue &v : list.toArray()) {
                // Anything but a string becomes empty and is rejected as unknown without a query.
                const QString pid = v.isString() ? v.toString() : QString();
                if (pid.isEmpty()
                    || s.db->scalar(u"SELECT COUNT(*) FROM permissions WHERE id = ?"_s, { pid })
                            .toInt()
                        == 0) {
                    errors.add(u"permission_ids"_s, u"Unknown permission"_s);
                    // One unknown id refuses the whole list, so a single error is enough.
                    break;
                }
                ids.insert(pid);
            }
            errors.throwIfAny();
            // The new list replaces the old one entirely. The ids were checked beforehand, so a
            // bad list leaves the stored grants untouched, and the transaction keeps the emptied
            // state between delete and inserts from being committed.
            Transaction tx(*s.db);
            s.db->exec(u"DELETE FROM role_permissions WHERE role_id = ?"_s, { id });
            for (const QString &pid : ids)
                s.db->exec(u"INSERT INTO role_permissions(role_id, permission_id) VALUES(?, ?)"_s,
                    { id, pid });
            tx.commit();
            return ok(QJsonObject { { u"role_id"_s, id },
                          { u"permissions"_s, rolePermissions(s, id) } },
                u"Permissions updated"_s);
        });
}

} // namespace ombrel::devserver
