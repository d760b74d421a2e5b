// SPDX-License-Identifier: GPL-3.0-or-later
// The organisation's attributes: labels of phone numbers, e-mail and postal addresses, tags,
// units and payment terms. Lists answer the type, entry type and status as names; writes take
// numbers. Reading needs membership; writes need the `organization` permission.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Serves the organisation's attribute labels: a paged list, single records, create, replace,
// delete and a short choice list per type. Query parameters pass through typeFromQuery, bodies
// through readBody, and requireAttribute fetches a single record before it is shown, changed or
// deleted. Rows leave through attributeJson, except in the choice list, which builds a smaller
// object. The position of a name in this array is the number stored in attribute_type, so
// reordering the names would relabel existing rows; the payment terms of contacts rely on 5.
const char *const kTypeNames[]
    = { "Email", "Phone Number", "Address", "Tag", "Unit", "Payment Terms" };
// Must equal the number of names above, because typeName, typeFromQuery, readBody and the list
// route use it as their upper bound. The two error texts that say "0 to 5" are written by hand and
// have to follow it.
constexpr int kTypeCount = 6;

QString typeName(int type)
{
    // A number outside 0 to 5 gives an empty name instead of reading past the array; 3 gives
    // "Tag".
    return type >= 0 && type < kTypeCount ? QString::fromLatin1(kTypeNames[type]) : QString();
}

QJsonObject attributeJson(const QVariantMap &row)
{
    // For entry_type and entry_status, 0 selects the first name and any other number the second,
    // so an unexpected value shows as Custom or Inactive.
    return { { u"id"_s, row.value(u"id"_s).toString() },
        { u"name"_s, row.value(u"name"_s).toString() },
        { u"description"_s, row.value(u"description"_s).toString() },
        { u"attribute_type"_s, typeName(row.value(u"attribute_type"_s).toInt()) },
        { u"entry_type"_s, row.value(u"entry_type"_s).toInt() == 0 ? u"Default"_s : u"Custom"_s },
        { u"entry_status"_s,
            row.value(u"entry_status"_s).toInt() == 0 ? u"Active"_s : u"Inactive"_s },
        { u"created_by"_s, row.value(u"created_by"_s).toString() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() } };
}

int typeFromQuery(const Request &r, const QString &name)
{
    bool okay = false;
    // A missing or non-numeric parameter leaves okay false, so it fails like a number out of range
    // and does not pass as type 0.
    const int type = r.queryValue(name).toInt(&okay);
    if (!okay || type < 0 || type >= kTypeCount)
        throw ApiError { 400, name + u" must be a whole number from 0 to 5"_s };
    return type;
}

struct AttributeBody {
    QString name;
    QString description;
    int type = 3;
    int entryType = 1;
    int entryStatus = 0;
};

AttributeBody readBody(const Request &r)
{
    const QJsonObject o = r.jsonObject();
    // Errors are gathered over the fields and thrown once at the end, so one reply can mark
    // several inputs.
    FieldErrors errors;
    AttributeBody b;
    b.name = body::string(o, u"name"_s, 200, &errors).value_or(QString()).trimmed();
    if (b.name.isEmpty()) errors.add(u"name"_s, u"Name is required"_s);
    b.description = body::string(o, u"description"_s, 2000, &errors).value_or(QString()).trimmed();
    const auto type = body::integer(o, u"attribute_type"_s, 0, kTypeCount - 1, &errors);
    if (!type) errors.add(u"attribute_type"_s, u"attribute_type is required"_s);
    // The 3 is a filler: a missing type has already added an error, and throwIfAny ends the call
    // before b is returned.
    b.type = type.value_or(3);
    // An absent entry_type is read as 1 (Custom) and an absent entry_status as 0 (Active). PUT
    // uses this reader too, so a field left out of an update takes this default, not the stored
    // value.
    b.entryType = body::integer(o, u"entry_type"_s, 0, 1, &errors).value_or(1);
    b.entryStatus = body::integer(o, u"entry_status"_s, 0, 1, &errors).value_or(0);
    errors.throwIfAny();
    return b;
}

QVariantMap requireAttribute(Database &db, const OrgContext &ctx, const Request &r)
{
    const QString id = r.queryValue(u"id"_s);
    const int type = typeFromQuery(r, u"attribute_type"_s);
    // Id, organisation and type must match together. A row of another organisation, or a correct
    // id with the wrong attribute_type, gives the same 404 as an unknown id.
    const auto row = db.one(
        u"SELECT * FROM attributes WHERE id = ? AND org_id = ? AND attribute_type = ?"_s,
        { id, ctx.orgId, type });
    if (!row) throw ApiError { 404, u"Attribute not found"_s };
    return *row;
}

} // namespace

void registerAttributeRoutes(Router &router, Services &s)
{
    // The handlers capture s by reference, so the Services object must outlive the router.
    addOrgRoute(router, s, "GET", u"/attribute/list"_s, [&s](Request &r, const OrgContext &ctx) {
        const Paging p = paging(r, 10, 200);
        // One placeholder is collected per requested type while its number goes into binds, which
        // keeps the two in step: types=0&types=3 gives IN (?,?) with the binds org, 0, 3. Without
        // types the clause is left out, since an empty IN list would match no row.
        QStringList marks;
        QVariantList binds { ctx.orgId };
        for (const QString &raw : r.query.allQueryItemValues(u"types"_s)) {
            bool okay = false;
            const int type = raw.toInt(&okay);
            if (!okay || type < 0 || type >= kTypeCount)
                throw ApiError { 400, u"types must be whole numbers from 0 to 5"_s };
            marks.append(u"?"_s);
            binds.append(type);
        }
        const QString where = u" WHERE org_id = ?"_s
            + (marks.isEmpty() ? QString() : u" AND attribute_type IN ("_s + marks.join(u',') + u')');
        const qint64 total
            = s.db->scalar(u"SELECT COUNT(*) FROM attributes"_s + where, binds).toLongLong();
        // Count and page share where and binds. Limit and offset go on a copy, because their
        // placeholders exist only in the page query and come last there.
        QVariantList pageBinds = binds;
        pageBinds << p.limit << p.offset();
        QJsonArray items;
        for (const QVariantMap &row : s.db->all(u"SELECT * FROM attributes"_s + where
                     + u" ORDER BY attribute_type, name COLLATE NOCASE LIMIT ? OFFSET ?"_s,
                 pageBinds))
            items.append(attributeJson(row));
        return listResponse(items, p.page, p.limit, total);
    });

    addOrgRoute(router, s, "GET", u"/attribute"_s, [&s](Request &r, const OrgContext &ctx) {
        return ok(attributeJson(requireAttribute(*s.db, ctx, r)));
    });

    addOrgRoute(router, s, "POST", u"/attribute"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"organization"_s, u"create"_s);
        const AttributeBody b = readBody(r);
        const QString id = newId();
        s.db->exec(u"INSERT INTO attributes(id, org_id, name, description, attribute_type, "
                   u"entry_type, entry_status, created_by, created_at) VALUES(?,?,?,?,?,?,?,?,?)"_s,
            { id, ctx.orgId, b.name, b.description, b.type, b.entryType, b.entryStatus,
                ctx.user.displayName(), isoNow() });
        const auto row = s.db->one(u"SELECT * FROM attributes WHERE id = ?"_s, { id });
        return created(attributeJson(*row), u"Attribute created"_s);
    });

    addOrgRoute(router, s, "PUT", u"/attribute"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"organization"_s, u"update"_s);
        // The attribute_type of the query finds the record, while the one in the body is its new
        // value, so an update may move an attribute to another type. Later requests must then name
        // the new type.
        const QVariantMap existing = requireAttribute(*s.db, ctx, r);
        const AttributeBody b = readBody(r);
        const QString id = existing.value(u"id"_s).toString();
        s.db->exec(u"UPDATE attributes SET name = ?, description = ?, attribute_type = ?, "
                   u"entry_type = ?, entry_status = ? WHERE id = ? AND org_id = ?"_s,
            { b.name, b.description, b.type, b.entryType, b.entryStatus, id, ctx.orgId });
        const auto row = s.db->one(u"SELECT * FROM attributes WHERE id = ?"_s, { id });
        return ok(attributeJson(*row), u"Attribute updated"_s);
    });

    addOrgRoute(router, s, "DELETE", u"/attribute"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"organization"_s, u"delete"_s);
        // The lookup turns an unknown id into 404; the DELETE alone would match nothing and still
        // be reported as done.
        const QVariantMap existing = requireAttribute(*s.db, ctx, r);
        s.db->exec(u"DELETE FROM attributes WHERE id = ? AND org_id = ?"_s,
            { existing.value(u"id"_s), ctx.orgId });
        return ok(QJsonValue(), u"Attribute deleted"_s);
    });

    // The label choices of one type, for the contact forms: the active attributes.
    addOrgRoute(router, s, "GET", u"/attribute/type"_s, [&s](Request &r, const OrgContext &ctx) {
        const int type = typeFromQuery(r, u"type"_s);
        QJsonArray out;
        // Sorting by entry_type first puts default entries (0) before custom ones (1); within a
        // group the names are compared without regard to case.
        for (const QVariantMap &row : s.db->all(
                 u"SELECT id, name FROM attributes WHERE org_id = ? AND attribute_type = ? "
                 u"AND entry_status = 0 ORDER BY entry_type, name COLLATE NOCASE"_s,
                 { ctx.orgId, type }))
            out.append(QJsonObject { { u"id"_s, row.value(u"id"_s).toString() },
                { u"name"_s, row.value(u"name"_s).toString() }, { u"type"_s, type },
                { u"attribute_type"_s, typeName(type) } });
        return ok(out);
    });
}

} // namespace ombrel::devserver
