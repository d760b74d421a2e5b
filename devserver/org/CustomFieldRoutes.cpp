// SPDX-License-Identifier: GPL-3.0-or-later
// Custom field definitions per entity type (contact, organization, ticket), their values per
// record, and the pieces the ticket list uses (values in the ticket record, `cf_filters`).
// Reading needs membership; definitions need the `organization` permission to change; values
// need `ticket`/update or `contact`/update for the record they belong to.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/CustomFields.h"
#include "org/OrgRoutes.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Serves custom field definitions and the values records hold for them, with each query on
// definitions or records bound to the caller's organisation. A definition body is merged into a
// row by applyDefinitionBody(), validated as a whole and then written; option lists live as JSON
// text in the `options` column. Value writes are checked against the stored definition by
// valueError() before the first one is saved. Values are kept as plain text, so the field type
// decides how that text is checked and shown. The last three functions feed the ticket list: one
// builds a column, one turns it into JSON, one turns filters into SQL conditions.
const QStringList kEntityTypes { u"contact"_s, u"organization"_s, u"ticket"_s };
// A type listed here without a branch in valueError(), such as text, email or url, has its values
// checked for length alone. A new type that takes options must also be added to hasOptions().
const QStringList kFieldTypes { u"text"_s, u"number"_s, u"date"_s, u"select"_s,
    u"multi_select"_s, u"radio"_s, u"checkbox"_s, u"email"_s, u"phone"_s, u"url"_s,
    u"multi_line"_s, u"decimal"_s, u"datetime"_s };

// Decides three things at once: whether a definition must carry options, whether a value is
// checked against them, and whether the ticket list shows labels instead of the raw value.
bool hasOptions(const QString &type)
{
    return type == u"select"_s || type == u"multi_select"_s || type == u"radio"_s;
}

// Text that is empty or not a JSON array gives an empty array rather than an error, so callers
// treat such a column as having no entries.
QJsonArray parseArray(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

QString compact(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The label goes out under two keys, `label` and `field_label`; the second is also the key used in
// the value lists. `options` is parsed here so that clients receive a real array and not a string
// holding JSON.
QJsonObject definitionJson(const QVariantMap &row)
{
    return { { u"id"_s, row.value(u"id"_s).toString() },
        { u"entity_type"_s, row.value(u"entity_type"_s).toString() },
        { u"name"_s, row.value(u"name"_s).toString() },
        { u"label"_s, row.value(u"label"_s).toString() },
        { u"field_label"_s, row.value(u"label"_s).toString() },
        { u"field_type"_s, row.value(u"field_type"_s).toString() },
        { u"placeholder"_s, row.value(u"placeholder"_s).toString() },
        { u"default_value"_s, row.value(u"default_value"_s).toString() },
        { u"tooltip"_s, row.value(u"tooltip"_s).toString() },
        { u"is_required"_s, row.value(u"is_required"_s).toInt() != 0 },
        { u"options"_s, parseArray(row.value(u"options"_s).toString()) },
        { u"sort_order"_s, row.value(u"sort_order"_s).toInt() },
        { u"entry_status"_s, row.value(u"entry_status"_s).toInt() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() } };
}

// The comparison is case-sensitive, so "Ticket" is refused while "ticket" passes.
QString entityFromQuery(const Request &r)
{
    const QString entity = r.queryValue(u"entity_type"_s);
    if (!kEntityTypes.contains(entity))
        throw ApiError { 400, u"entity_type must be contact, organization or ticket"_s };
    return entity;
}

// A field of another organisation gives the same 404 as an id that does not exist. The routes call
// this before a change as the existence check, and after it to answer with the row as stored.
QVariantMap requireDefinition(Database &db, const OrgContext &ctx, const QString &id)
{
    const auto row
        = db.one(u"SELECT * FROM custom_fields WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"Custom field not found"_s };
    return *row;
}

// Options as stored: labels and values non-empty and unique, no "," in a value (multi-select
// values are joined with it).
QJsonArray readOptions(const QJsonValue &v, FieldErrors &errors)
{
    QJsonArray out;
    // Absent or null options count as an empty list here; applyDefinitionBody() then refuses that
    // list for a type that needs options.
    if (v.isUndefined() || v.isNull()) return out;
    if (!v.isArray()) {
        errors.add(u"options"_s, u"options must be an array"_s);
        return out;
    }
    QSet<QString> values;
    const QJsonArray in = v.toArray();
    if (in.size() > 200) errors.add(u"options"_s, u"At most 200 options"_s);
    // Errors are collected and the loop goes on, so one answer can report several problems. An
    // option with a bad value may still land in the result, which is why the caller must call
    // throwIfAny() before storing it.
    for (const QJsonValue &item : in) {
        // A bare string is shorthand for an option whose label and value are the same: "Gold"
        // becomes label "Gold", value "Gold". Any other item that is not an object turns into an
        // empty object and fails the check for label and value.
        const QJsonObject o = item.isString()
            ? QJsonObject { { u"label"_s, item.toString() }, { u"value"_s, item.toString() } }
            : item.toObject();
        // Only the label is trimmed. The value is kept exactly as sent, because stored field
        // values are compared with it character by character.
        const QString label = o.value(u"label"_s).toString().trimmed();
        const QString value = o.value(u"value"_s).toString();
        const QString color = o.value(u"color"_s).toString();
        if (label.isEmpty() || value.isEmpty() || label.size() > 200 || value.size() > 200) {
            errors.add(u"options"_s, u"Every option needs a label and a value"_s);
            continue;
        }
        if (value.contains(u',')) errors.add(u"options"_s, u"An option value cannot contain ,"_s);
        if (values.contains(value)) errors.add(u"options"_s, u"Option values must be unique"_s);
        // The colour is optional; when given it is # followed by three to eight hex digits, such
        // as #0af or #00aaff.
        if (!color.isEmpty() && !QRegularExpression(u"^#[0-9a-fA-F]{3,8}$"_s).match(color).hasMatch())
            errors.add(u"options"_s, u"An option colour must be a hex colour"_s);
        values.insert(value);
        // An option is active unless the body says otherwise with a real boolean; a missing or
        // non-boolean `is_active` becomes true.
        out.append(QJsonObject { { u"label"_s, label }, { u"value"_s, value },
            { u"color"_s, color },
            { u"is_active"_s, o.value(u"is_active"_s).isBool() ? o.value(u"is_active"_s).toBool() : true } });
    }
    return out;
}

// The stored row after applying \a o to \a row (a create starts from defaults).
QVariantMap applyDefinitionBody(QVariantMap row, const QJsonObject &o, bool creating)
{
    FieldErrors errors;
    // A key is overwritten only when the body yields a string for it, so on an update the fields
    // left out keep their stored text. Trimming happens before the checks below, so a name of
    // blanks counts as empty.
    auto text = [&](const QString &key, int max) {
        if (const auto v = body::string(o, key, max, &errors)) row.insert(key, v->trimmed());
    };
    text(u"name"_s, 100);
    text(u"label"_s, 200);
    text(u"placeholder"_s, 500);
    text(u"default_value"_s, 5000);
    text(u"tooltip"_s, 1000);
    if (const auto v = body::string(o, u"field_type"_s, 40, &errors)) row.insert(u"field_type"_s, *v);
    if (const auto v = body::boolean(o, u"is_required"_s, &errors))
        row.insert(u"is_required"_s, *v ? 1 : 0);
    // The entity type is read on create alone. An update ignores it in the body, so a field stays
    // with the entity type it was created for.
    if (creating) {
        const QString entity = o.value(u"entity_type"_s).toString();
        if (!kEntityTypes.contains(entity))
            errors.add(u"entity_type"_s, u"entity_type must be contact, organization or ticket"_s);
        row.insert(u"entity_type"_s, entity);
    }
    // Testing for the key separates "leave the options alone" from "replace them": a sent list
    // replaces the whole stored list, it is not merged into it.
    if (o.contains(u"options"_s))
        row.insert(u"options"_s, compact(readOptions(o.value(u"options"_s), errors)));
    // From here on the merged row is checked, not the body. An update that only changes the type
    // is therefore judged together with the stored name, label and options.
    const QString name = row.value(u"name"_s).toString();
    if (name.isEmpty())
        errors.add(u"name"_s, u"Name is required"_s);
    else if (!QRegularExpression(u"^[A-Za-z][A-Za-z0-9_]*$"_s).match(name).hasMatch())
        errors.add(u"name"_s, u"Use letters, digits and _, starting with a letter"_s);
    if (row.value(u"label"_s).toString().isEmpty()) errors.add(u"label"_s, u"Label is required"_s);
    const QString type = row.value(u"field_type"_s).toString();
    if (!kFieldTypes.contains(type)) errors.add(u"field_type"_s, u"Unknown field type"_s);
    // Switching to a type without options drops the stored ones. Going from text to select without
    // sending options fails, since the row still holds "[]".
    if (!hasOptions(type)) row.insert(u"options"_s, u"[]"_s);
    else if (parseArray(row.value(u"options"_s).toString()).isEmpty())
        errors.add(u"options"_s, u"Add at least one option"_s);
    errors.throwIfAny();
    return row;
}

// Why \a value cannot be stored for a field of \a def; empty when it can.
QString valueError(const QVariantMap &def, const QString &value)
{
    // Callers handle the empty string themselves, as it means "no value"; passed in here it would
    // fail for number, date or checkbox fields.
    if (value.size() > 5000) return u"At most 5000 characters"_s;
    const QString type = def.value(u"field_type"_s).toString();
    if (type == u"number"_s || type == u"decimal"_s) {
        bool okay = false;
        // Only the success flag matters; the parsed number is dropped and the caller stores the
        // text it was given.
        value.trimmed().toDouble(&okay);
        return okay ? QString() : u"Must be a number"_s;
    }
    if (type == u"checkbox"_s)
        return value == u"true"_s || value == u"false"_s ? QString() : u"Must be true or false"_s;
    // The text must name a real calendar day: 2024-02-29 passes, 2023-02-29 does not.
    if (type == u"date"_s)
        return QDate::fromString(value, Qt::ISODate).isValid() ? QString()
                                                                : u"Must be a date (YYYY-MM-DD)"_s;
    if (type == u"datetime"_s)
        return QDateTime::fromString(value, Qt::ISODate).isValid()
            ? QString()
            : u"Must be a date and time (YYYY-MM-DDTHH:MM)"_s;
    if (hasOptions(type)) {
        QSet<QString> known;
        for (const QJsonValue &o : parseArray(def.value(u"options"_s).toString()))
            known.insert(o.toObject().value(u"value"_s).toString());
        // A multi-select value is one text joined with commas: "red,blue" is checked as "red" and
        // "blue", and empty pieces are skipped. For select and radio the whole text must equal one
        // option value.
        const QStringList chosen = type == u"multi_select"_s
            ? value.split(u',', Qt::SkipEmptyParts)
            : QStringList { value };
        for (const QString &c : chosen) {
            if (!known.contains(c)) return u"Unknown option "_s + c;
        }
    }
    return {};
}

// The record a value belongs to, in this organisation (404 otherwise).
void requireEntity(Database &db, const OrgContext &ctx, const QString &entity, const QString &id)
{
    std::optional<QVariantMap> row;
    // Contacts and organizations share the `contacts` table and differ by `type`, 0 for a contact
    // and 1 for an organization. Asking for the organization with a contact's id therefore gives
    // 404.
    if (entity == u"ticket"_s)
        row = db.one(u"SELECT id FROM tickets WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    else if (entity == u"contact"_s || entity == u"organization"_s)
        row = db.one(u"SELECT id FROM contacts WHERE id = ? AND org_id = ? AND type = ?"_s,
            { id, ctx.orgId, entity == u"contact"_s ? 0 : 1 });
    else
        throw ApiError { 400, u"Unknown entity type "_s + entity };
    if (!row) throw ApiError { 404, u"Record not found"_s };
}

// Lists values of inactive fields too, unlike the ticket list column, which filters on
// `entry_status`. The organisation is checked through the definition, as the query sets no such
// condition on the value row; callers run requireEntity() on the record first.
QJsonArray valuesOf(Database &db, const OrgContext &ctx, const QString &entity, const QString &id)
{
    QJsonArray out;
    for (const QVariantMap &row : db.all(
             u"SELECT v.field_definition_id, v.value, f.label, f.field_type FROM custom_field_values v "
             u"JOIN custom_fields f ON f.id = v.field_definition_id "
             u"WHERE v.entity_type = ? AND v.entity_id = ? AND f.org_id = ? ORDER BY f.sort_order"_s,
             { entity, id, ctx.orgId }))
        out.append(QJsonObject {
            { u"field_definition_id"_s, row.value(u"field_definition_id"_s).toString() },
            { u"value"_s, row.value(u"value"_s).toString() },
            { u"field_label"_s, row.value(u"label"_s).toString() },
            { u"field_type"_s, row.value(u"field_type"_s).toString() } });
    return out;
}

} // namespace

// The handlers keep a reference to `s` and run long after this function has returned, so the
// services must outlive the router.
void registerCustomFieldRoutes(Router &router, Services &s)
{
    // Builds the handler for both list routes. The inner lambda copies `activeOnly`, because the
    // parameter is gone once list() returns.
    auto list = [&s](bool activeOnly) {
        return [&s, activeOnly](Request &r, const OrgContext &ctx) {
            const QString entity = entityFromQuery(r);
            QJsonArray out;
            // The pieces joined into the SQL are fixed literals; the organisation and entity type
            // are bound. `created_at` settles the order of fields that share a `sort_order`.
            for (const QVariantMap &row : s.db->all(u"SELECT * FROM custom_fields WHERE org_id = ? "
                                                    u"AND entity_type = ?"_s
                         + (activeOnly ? u" AND entry_status = 1"_s : QString())
                         + u" ORDER BY sort_order, created_at"_s,
                     { ctx.orgId, entity }))
                out.append(definitionJson(row));
            return ok(out);
        };
    };
    addOrgRoute(router, s, "GET", u"/custom-fields"_s, list(false));
    addOrgRoute(router, s, "GET", u"/custom-fields/active"_s, list(true));

    addOrgRoute(router, s, "POST", u"/custom-fields"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"organization"_s, u"create"_s);
        // These defaults make a minimal body work: with just an entity type, a name and a label,
        // the result is an optional text field without options.
        const QVariantMap row = applyDefinitionBody(
            { { u"field_type"_s, u"text"_s }, { u"is_required"_s, 0 }, { u"options"_s, u"[]"_s } },
            r.jsonObject(), true);
        const QString entity = row.value(u"entity_type"_s).toString();
        // Names are unique per organisation and entity type, so a ticket field and a contact field
        // may both be called "region".
        if (s.db->one(u"SELECT id FROM custom_fields WHERE org_id = ? AND entity_type = ? AND name = ?"_s,
                { ctx.orgId, entity, row.value(u"name"_s) })) {
            FieldErrors e;
            e.add(u"name"_s, u"A field with this name already exists"_s);
            e.throwIfAny();
        }
        const QString id = newId();
        // A new field goes to the end of its entity type's list: the first one gets 1, and after
        // fields at 1, 2 and 5 the next gets 6.
        const int order = s.db->scalar(u"SELECT COALESCE(MAX(sort_order), 0) + 1 FROM custom_fields "
                                       u"WHERE org_id = ? AND entity_type = ?"_s,
                                  { ctx.orgId, entity })
                              .toInt();
        // The literal 1 is `entry_status`, so a new field shows up in the active list at once.
        s.db->exec(u"INSERT INTO custom_fields(id, org_id, entity_type, name, label, field_type, "
                   u"placeholder, default_value, tooltip, is_required, options, sort_order, "
                   u"entry_status, created_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,1,?)"_s,
            { id, ctx.orgId, entity, row.value(u"name"_s), row.value(u"label"_s),
                row.value(u"field_type"_s), row.value(u"placeholder"_s).toString(),
                row.value(u"default_value"_s).toString(), row.value(u"tooltip"_s).toString(),
                row.value(u"is_required"_s), row.value(u"options"_s), order, isoNow() });
        return created(definitionJson(requireDefinition(*s.db, ctx, id)), u"Custom field created"_s);
    });

    addOrgRoute(
        router, s, "PUT", u"/custom-fields/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"organization"_s, u"update"_s);
            const QString id = r.param(u"id"_s);
            // The stored row is the starting point, which makes this a partial update. It also
            // gives the 404 for an unknown id before the body is looked at.
            const QVariantMap row
                = applyDefinitionBody(requireDefinition(*s.db, ctx, id), r.jsonObject(), false);
            // Excluding the field's own id lets a save that keeps the name pass; without it each
            // such update would collide with itself.
            if (s.db->one(u"SELECT id FROM custom_fields WHERE org_id = ? AND entity_type = ? AND "
                          u"name = ? AND id <> ?"_s,
                    { ctx.orgId, row.value(u"entity_type"_s), row.value(u"name"_s), id })) {
                FieldErrors e;
                e.add(u"name"_s, u"A field with this name already exists"_s);
                e.throwIfAny();
            }
            // `entity_type`, `sort_order` and `entry_status` are left out on purpose of the
            // statement's scope: the status has its own route below, and no route here changes the
            // other two.
            s.db->exec(u"UPDATE custom_fields SET name = ?, label = ?, field_type = ?, placeholder = ?, "
                       u"default_value = ?, tooltip = ?, is_required = ?, options = ? "
                       u"WHERE id = ? AND org_id = ?"_s,
                { row.value(u"name"_s), row.value(u"label"_s), row.value(u"field_type"_s),
                    row.value(u"placeholder"_s), row.value(u"default_value"_s),
                    row.value(u"tooltip"_s), row.value(u"is_required"_s), row.value(u"options"_s),
                    id, ctx.orgId });
            return ok(definitionJson(requireDefinition(*s.db, ctx, id)), u"Custom field updated"_s);
        });

    addOrgRoute(
        router, s, "DELETE", u"/custom-fields/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"organization"_s, u"delete"_s);
            const QString id = r.param(u"id"_s);
            // Must come before the deletes: the first of them filters by field id alone, so this
            // check is what ties the id to the caller's organisation.
            requireDefinition(*s.db, ctx, id);
            // The field's values and its definition are removed in one transaction, values first,
            // so that no value row is left pointing at a missing definition.
            Transaction tx(*s.db);
            s.db->exec(u"DELETE FROM custom_field_values WHERE field_definition_id = ?"_s, { id });
            s.db->exec(u"DELETE FROM custom_fields WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
            tx.commit();
            return ok(QJsonValue(), u"Custom field deleted"_s);
        });

    addOrgRoute(router, s, "PUT", u"/custom-fields/{id}/toggle-active"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"organization"_s, u"update"_s);
            const QString id = r.param(u"id"_s);
            requireDefinition(*s.db, ctx, id);
            // 1 - entry_status turns 1 into 0 and 0 into 1 inside the statement, which relies on
            // the column holding nothing but those two. Values stay in place, so switching a field
            // back on brings them back to the ticket list.
            s.db->exec(u"UPDATE custom_fields SET entry_status = 1 - entry_status WHERE id = ? AND org_id = ?"_s,
                { id, ctx.orgId });
            return ok(definitionJson(requireDefinition(*s.db, ctx, id)), u"Custom field updated"_s);
        });

    addOrgRoute(router, s, "GET", u"/custom-field-values/{entity}/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString entity = r.param(u"entity"_s), id = r.param(u"id"_s);
            // Without this check an unknown record would look like a record with no values; with
            // it the answer is 404.
            requireEntity(*s.db, ctx, entity, id);
            return ok(valuesOf(*s.db, ctx, entity, id));
        });

    addOrgRoute(router, s, "PUT", u"/custom-field-values/{entity}/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            const QString entity = r.param(u"entity"_s), id = r.param(u"id"_s);
            requireEntity(*s.db, ctx, entity, id);
            // Organization records fall under the `contact` permission, like the table they live
            // in. requireEntity() has already refused other entity names, so the second branch
            // means contact or organization.
            s.auth->requirePermission(
                ctx, entity == u"ticket"_s ? u"ticket"_s : u"contact"_s, u"update"_s);
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(r.body, &parseError);
            if (parseError.error != QJsonParseError::NoError || !doc.isArray())
                throw ApiError { 400, u"The body must be a JSON array of values"_s };
            const QJsonArray entries = doc.array();
            if (entries.size() > 500) throw ApiError { 400, u"At most 500 values"_s };
            FieldErrors errors;
            QList<std::pair<QString, QString>> writes;
            // First pass: check and collect, write nothing. Fields the body does not name are not
            // touched, so a client may send just the values that changed.
            for (const QJsonValue &v : entries) {
                const QJsonObject o = v.toObject();
                const QString fieldId = o.value(u"field_definition_id"_s).toString();
                const QJsonValue raw = o.value(u"value"_s);
                // JSON booleans become "true" or "false", the two texts a checkbox field accepts.
                // A null or missing value becomes the empty string, which clears the field.
                const QString value = raw.isBool() ? (raw.toBool() ? u"true"_s : u"false"_s)
                    : raw.isDouble()               ? QString::number(raw.toDouble())
                                                   : raw.toString();
                // Matching on the entity type as well stops a ticket field from being given a
                // value on a contact.
                const auto def = s.db->one(u"SELECT * FROM custom_fields WHERE id = ? AND org_id = ? "
                                           u"AND entity_type = ?"_s,
                    { fieldId, ctx.orgId, entity });
                if (!def) {
                    // Errors are keyed by field id so a client can place them next to the right
                    // input. An entry without an id has no such key and is reported under
                    // `field_definition_id`.
                    errors.add(fieldId.isEmpty() ? u"field_definition_id"_s : fieldId,
                        u"Unknown field"_s);
                    continue;
                }
                // An empty value skips the type check, since it is a request to delete and has to
                // work for each type.
                if (!value.isEmpty()) {
                    const QString why = valueError(*def, value);
                    if (!why.isEmpty()) errors.add(fieldId, why);
                }
                // Entries that failed valueError() are queued as well, but throwIfAny() below ends
                // the request before the queue is used.
                writes.append({ fieldId, value });
            }
            errors.throwIfAny(u"Some values are not valid"_s);
            Transaction tx(*s.db);
            // Writes run in body order, so if a field appears twice the later entry wins. Clearing
            // deletes the row instead of storing an empty text; otherwise the upsert needs a
            // unique key over the three conflict columns, which keeps one value per record and
            // field.
            for (const auto &[fieldId, value] : writes) {
                if (value.isEmpty())
                    s.db->exec(u"DELETE FROM custom_field_values WHERE entity_type = ? AND entity_id = ? "
                               u"AND field_definition_id = ?"_s,
                        { entity, id, fieldId });
                else
                    s.db->exec(u"INSERT INTO custom_field_values(entity_type, entity_id, "
                               u"field_definition_id, value) VALUES(?,?,?,?) ON CONFLICT(entity_type, "
                               u"entity_id, field_definition_id) DO UPDATE SET value = excluded.value"_s,
                        { entity, id, fieldId, value });
            }
            tx.commit();
            return ok(valuesOf(*s.db, ctx, entity, id), u"Custom field values saved"_s);
        });
}

// --- pieces of the ticket list ----------------------------------------------

QString ticketFieldValuesColumn()
{
    // The subquery refers to `t.id`, so the surrounding SELECT must call its tickets table `t`.
    // json(f.options) embeds the options as a nested array; without it they would arrive as a
    // quoted string and ticketFieldValuesJson() would find no labels. A ticket without values
    // yields an empty array.
    return uR"((SELECT json_group_array(json_object('field_definition_id', v.field_definition_id,
    'value', v.value, 'field_label', f.label, 'field_type', f.field_type, 'options', json(f.options)))
  FROM custom_field_values v JOIN custom_fields f ON f.id = v.field_definition_id
  WHERE v.entity_type = 'ticket' AND v.entity_id = t.id AND f.entry_status = 1) AS cf_values)"_s;
}

QJsonArray ticketFieldValuesJson(const QVariant &column)
{
    QJsonArray out;
    for (const QJsonValue &item : parseArray(column.toString())) {
        const QJsonObject v = item.toObject();
        const QString value = v.value(u"value"_s).toString();
        const QString type = v.value(u"field_type"_s).toString();
        // The raw value is the fallback for display, used as it is for types that are neither
        // checkbox nor option types.
        QString display = value, color;
        if (hasOptions(type)) {
            QStringList labels;
            const QStringList chosen = type == u"multi_select"_s
                ? value.split(u',', Qt::SkipEmptyParts)
                : QStringList { value };
            // Labels follow the order of the chosen values, not of the options. With options r
            // "Red" and b "Blue", the value "b,r" shows as "Blue, Red". The colour is the first
            // non-empty one met on the way.
            for (const QString &c : chosen) {
                for (const QJsonValue &o : v.value(u"options"_s).toArray()) {
                    if (o.toObject().value(u"value"_s).toString() != c) continue;
                    labels.append(o.toObject().value(u"label"_s).toString());
                    if (color.isEmpty()) color = o.toObject().value(u"color"_s).toString();
                }
            }
            // If no chosen value matches an option any more, for example after the list was
            // edited, the raw value stays visible instead of an empty text.
            if (!labels.isEmpty()) display = labels.join(u", "_s);
        } else if (type == u"checkbox"_s) {
            // A ticked checkbox shows its field's label, as "true" alone would tell the reader
            // nothing; an unticked one shows an empty text.
            display = value == u"true"_s ? v.value(u"field_label"_s).toString() : QString();
        }
        out.append(QJsonObject { { u"field_definition_id"_s, v.value(u"field_definition_id"_s) },
            { u"field_label"_s, v.value(u"field_label"_s) }, { u"value"_s, value },
            { u"display_value"_s, display },
            { u"display_color"_s, color.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(color) } });
    }
    return out;
}

// Each returned pair is a complete condition plus its bound values in placeholder order, so the
// caller can append both to its own query. Blank input means no filter and returns an empty list.
QList<std::pair<QString, QVariantList>> customFieldFilterClauses(const QString &cfFilters)
{
    QList<std::pair<QString, QVariantList>> out;
    if (cfFilters.trimmed().isEmpty()) return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(cfFilters.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw ApiError { 400, u"cf_filters must be a JSON array"_s };
    if (doc.array().size() > 20) throw ApiError { 400, u"At most 20 custom field filters"_s };
    for (const QJsonValue &item : doc.array()) {
        const QJsonObject f = item.toObject();
        const QString id = f.value(u"field_definition_id"_s).toString();
        // A value that is not a JSON string reads as empty, so a filter with the number 5 is
        // refused while "5" is accepted.
        const QString value = f.value(u"value"_s).toString().trimmed();
        const QString op = f.value(u"op"_s).toString(u"eq"_s);
        if (id.isEmpty() || value.isEmpty() || value.size() > 500)
            throw ApiError { 400, u"Each cf_filters entry needs field_definition_id and value"_s };
        // Each filter gets its own EXISTS, so several filters can hold for one ticket through
        // different value rows; a single join could not match two fields in one row. The bracket
        // opened here is closed by the branches below.
        const QString exists = u"EXISTS (SELECT 1 FROM custom_field_values cv WHERE "
                               u"cv.entity_type = 'ticket' AND cv.entity_id = t.id AND "
                               u"cv.field_definition_id = ? AND "_s;
        // Compares the whole stored text, so a multi-select holding "a,b" does not match "a" here;
        // ilike would find it.
        if (op == u"eq"_s) {
            out.append({ exists + u"cv.value = ?)"_s, { id, value } });
        } else if (op == u"ilike"_s) {
            QString pattern = value;
            // The backslash is doubled first, otherwise the ones added for % and _ would be
            // doubled too. The value 50%_a becomes 50\%\_a, so its wildcards match literally, and
            // the surrounding % signs then make it a "contains" search.
            pattern.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
            out.append({ exists + u"cv.value LIKE ? ESCAPE '\\')"_s,
                { id, u"%"_s + pattern + u"%"_s } });
        } else {
            throw ApiError { 400, u"cf_filters op must be eq or ilike"_s };
        }
    }
    return out;
}

} // namespace ombrel::devserver
