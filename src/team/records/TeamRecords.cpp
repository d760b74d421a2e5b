// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/records/TeamRecords.h"

#include "core/Records.h"

using namespace Qt::Literals::StringLiterals;

// Reads permissions, roles and the user's own rights from JSON, and turns resource and action keys
// into what the role screens show. The readers put up with missing fields, which become empty
// values. Labels, editor position and group kind all come from the one table `kKnown`, so a change
// to a row there reaches all three. Keys outside the table fall back on their own text, position 0
// and a group with one row per permission.
Permission Permission::fromJson(const QJsonObject &o)
{
    return Permission(jsonText(o.value("id"_L1)), o.value("resource"_L1).toString(),
        o.value("action"_L1).toString());
}

QList<Permission> Permission::listFromJson(const QJsonValue &list)
{
    QList<Permission> out;
    const QJsonArray a = list.toArray();
    out.reserve(a.size());
    for (const QJsonValue &v : a) {
        // Entries that are no objects are dropped, so the reserved size is only an upper bound.
        if (v.isObject()) out.append(fromJson(v.toObject()));
    }
    return out;
}

Role Role::fromJson(const QJsonObject &o)
{
    Role r;
    r.id = jsonText(o.value("id"_L1));
    r.name = o.value("name"_L1).toString();
    const QJsonValue d = o.value("description"_L1);
    // Keeps a description sent as "" apart from a null or absent one; `description` is empty in
    // both cases.
    r.hasDescription = d.isString();
    r.description = d.toString();
    return r;
}

OwnPermissions OwnPermissions::fromJson(const QJsonObject &data)
{
    OwnPermissions p;
    // Only a real true makes an owner: "true" or 1 from a confused service does not.
    p.isOwner = data.value("is_owner"_L1).toBool(false);
    p.permissions = Permission::listFromJson(data.value("permissions"_L1));
    return p;
}

bool OwnPermissions::allows(const QString &resource, const QString &action) const
{
    if (isOwner) return true;
    for (const Permission &p : permissions) {
        // Both keys must match in the same entry: holding ticket/read and role/update does not
        // allow ticket/update.
        if (p.resource == resource && p.action == action) return true;
    }
    return false;
}

namespace PermissionLabels {

namespace {

// One row of the table below. The texts are plain C strings so that the table can be constexpr;
// they are read as Latin-1, so keep them within that range.
struct Known {
    const char *key;
    const char *label;
    GroupKind kind;
};

// In the editor's order.
constexpr Known kKnown[] = {
    { "dashboard", "Dashboard", GroupKind::PerAction },
    { "ticket", "Tickets", GroupKind::PerAction },
    { "ticket_status", "Ticket Status", GroupKind::PerAction },
    { "sla_policy", "SLA Policies", GroupKind::PerAction },
    { "contact", "Contacts", GroupKind::PerAction },
    { "agent", "Agents", GroupKind::PerAction },
    { "role", "Roles", GroupKind::PerAction },
    { "organization", "Settings", GroupKind::WholeGroup },
    { "insights", "Insights", GroupKind::WholeGroup },
    { "report", "Reports", GroupKind::WholeGroup },
};

const Known *find(const QString &resource)
{
    for (const Known &k : kKnown) {
        if (resource == QLatin1StringView(k.key)) return &k;
    }
    // Callers must handle null, as an unknown key is an ordinary case.
    return nullptr;
}

} // namespace

QString resourceLabel(const QString &resource)
{
    const Known *k = find(resource);
    return k ? QString::fromLatin1(k->label) : resource;
}

QString createScreenResourceLabel(const QString &resource)
{
    if (resource == "ticket_status"_L1 || resource == "sla_policy"_L1) return resource;
    return resourceLabel(resource);
}

QString actionLabel(const QString &action)
{
    if (action == "create"_L1) return u"Create"_s;
    if (action == "read"_L1) return u"View"_s;
    if (action == "update"_L1) return u"Edit"_s;
    if (action == "delete"_L1) return u"Delete"_s;
    return action;
}

QString rowLabel(const Permission &permission, bool createScreen)
{
    // organization/read gives "View Settings"; unknown keys pass through, so foo/export gives
    // "export foo".
    return actionLabel(permission.action) + u' '
        + (createScreen ? createScreenResourceLabel(permission.resource)
                        : resourceLabel(permission.resource));
}

int editorOrder(const QString &resource)
{
    for (int i = 0; i < int(std::size(kKnown)); ++i) {
        // Positions start at 1 so that 0 can mean unknown: "dashboard" gives 1, "report" gives 10.
        // Moving a row in the table moves its group in the editor.
        if (resource == QLatin1StringView(kKnown[i].key)) return i + 1;
    }
    return 0;
}

GroupKind groupKind(const QString &resource)
{
    // `chat` has no row in the table, so without this line it would fall through to PerAction and
    // be shown.
    if (resource == "chat"_L1) return GroupKind::Hidden;
    const Known *k = find(resource);
    return k ? k->kind : GroupKind::PerAction;
}

} // namespace PermissionLabels
