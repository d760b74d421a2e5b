// SPDX-License-Identifier: GPL-3.0-or-later
// Associations between contact records (a person at a customer, a supplier's contact): listed
// from either side, made, renamed and removed. Reading needs `contact`/read; changes need
// `contact`/update.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Manages links between two contact records. A link is stored once, with a contact_id and an
// associated_id, but can be listed from either end: associationsOf matches both columns, and
// associationJson shows the end that is not seenFrom. Two pairs of routes list and create links
// through the same helpers, while renaming and deleting load the row through requireAssociation.
// The helpers that read links do not compare organisations themselves, so handlers pass them ids
// that requireContact or requireAssociation has accepted.
QJsonObject associationJson(Database &db, const QVariantMap &row, const QString &seenFrom)
{
    const QString contactId = row.value(u"contact_id"_s).toString();
    const QString associatedId = row.value(u"associated_id"_s).toString();
    // For a link from A to B, seen from B this gives A; seen from A it gives B.
    const QString otherId = associatedId == seenFrom ? contactId : associatedId;
    // Stays an empty object when that contact is not found; the reply still carries both ids.
    QJsonObject other;
    if (const auto c = db.one(
            u"SELECT display_name, company_name, email, phone FROM contacts WHERE id = ?"_s, { otherId }))
        other = { { u"id"_s, otherId }, { u"display_name"_s, c->value(u"display_name"_s).toString() },
            { u"company_name"_s, c->value(u"company_name"_s).toString() },
            { u"email"_s, c->value(u"email"_s).toString() },
            { u"phone_number"_s, c->value(u"phone"_s).toString() } };
    return { { u"id"_s, row.value(u"id"_s).toString() }, { u"contact_id"_s, contactId },
        { u"associated_id"_s, associatedId },
        { u"related_name"_s, row.value(u"related_name"_s).toString() }, { u"contact"_s, other },
        { u"created_at"_s, row.value(u"created_at"_s).toString() } };
}

// Both create routes end here, one with contactId from the path, the other with it from the body.
// The caller checks the permission; contactId may arrive unverified, as requireContact runs below.
Response createAssociation(Services &s, const OrgContext &ctx, const QString &contactId,
    const QJsonObject &o)
{
    FieldErrors errors;
    const QString associatedId
        = body::string(o, u"associated_id"_s, 100, &errors).value_or(QString());
    const QString related
        = body::string(o, u"related_name"_s, 100, &errors).value_or(QString()).trimmed();
    if (associatedId.isEmpty()) errors.add(u"associated_id"_s, u"Choose a contact"_s);
    errors.throwIfAny(u"Please correct the highlighted fields"_s);
    requireContact(*s.db, ctx, contactId);
    // The other end must belong to the same organisation too. Otherwise a link could join records
    // of two organisations, and the listing would show the foreign contact's name, e-mail and
    // phone.
    if (!s.db->one(u"SELECT 1 FROM contacts WHERE id = ? AND org_id = ?"_s, { associatedId, ctx.orgId }))
        throw ApiError { 422, u"The chosen contact does not exist"_s,
            QJsonObject { { u"fields"_s,
                QJsonObject { { u"associated_id"_s, u"Unknown contact"_s } } } } };
    if (associatedId == contactId)
        throw ApiError { 422, u"A contact cannot be associated with itself"_s };
    // Tested in both directions, because A to B and B to A are the same link: with A to B stored,
    // a request for B to A gets 409.
    if (s.db->one(u"SELECT 1 FROM contact_associations WHERE (contact_id = ? AND associated_id = ?) "
                  u"OR (contact_id = ? AND associated_id = ?)"_s,
            { contactId, associatedId, associatedId, contactId }))
        throw ApiError { 409, u"These contacts are already associated"_s };
    const QString id = newId();
    s.db->exec(u"INSERT INTO contact_associations(id, org_id, contact_id, associated_id, "
               u"related_name, created_at) VALUES(?,?,?,?,?,?)"_s,
        { id, ctx.orgId, contactId, associatedId, related, isoNow() });
    const auto row = s.db->one(u"SELECT * FROM contact_associations WHERE id = ?"_s, { id });
    return created(associationJson(*s.db, *row, contactId), u"Association created"_s);
}

QVariantMap requireAssociation(Database &db, const OrgContext &ctx, const QString &id)
{
    const auto row = db.one(
        u"SELECT * FROM contact_associations WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"Association not found"_s };
    return *row;
}

QJsonArray associationsOf(Database &db, const QString &contactId)
{
    QJsonArray out;
    // There is no organisation filter here, so the caller must have checked contactId. The id as
    // second sort key gives links made at the same moment a fixed order.
    for (const QVariantMap &row : db.all(
             u"SELECT * FROM contact_associations WHERE contact_id = ? OR associated_id = ? "
             u"ORDER BY created_at, id"_s,
             { contactId, contactId }))
        out.append(associationJson(db, row, contactId));
    return out;
}

} // namespace

void registerContactAssociationRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/associated-contacts/contact/{id}"_s,
        [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
            // Without this check an unknown contact would be answered with an empty list instead
            // of 404.
            const QString id = requireContact(*s.db, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
            return ok(associationsOf(*s.db, id));
        });
    addOrgRoute(router, s, "POST", u"/associated-contacts"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
        const QJsonObject o = r.jsonObject();
        // Optional cross-check: when sent, it must name the organisation of the context, in any
        // letter case. The insert uses ctx.orgId either way.
        const auto orgId = body::string(o, u"organization_id"_s, 100);
        if (orgId && !orgId->isEmpty() && orgId->compare(ctx.orgId, Qt::CaseInsensitive) != 0)
            throw ApiError { 400, u"organization_id does not name this organization"_s };
        // A missing contact_id is answered here as a field error; passed on, it would reach
        // requireContact and look like an unknown contact.
        const QString contactId = body::string(o, u"contact_id"_s, 100).value_or(QString());
        if (contactId.isEmpty())
            throw ApiError { 422, u"Please correct the highlighted fields"_s,
                QJsonObject { { u"fields"_s, QJsonObject { { u"contact_id"_s, u"Required"_s } } } } };
        return createAssociation(s, ctx, contactId, o);
    });
    addOrgRoute(router, s, "PUT", u"/associated-contacts/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
        const QVariantMap row = requireAssociation(*s.db, ctx, r.param(u"id"_s));
        const QJsonObject o = r.jsonObject();
        // The body may omit the id, but a different one is refused, so that path and body cannot
        // name two links.
        const auto bodyId = body::string(o, u"id"_s, 100);
        if (bodyId && !bodyId->isEmpty() && *bodyId != row.value(u"id"_s).toString())
            throw ApiError { 422, u"The body names another association"_s };
        // An absent related_name keeps the stored one, while an empty string clears it.
        const QString related
            = body::string(o, u"related_name"_s, 100).value_or(row.value(u"related_name"_s).toString());
        s.db->exec(u"UPDATE contact_associations SET related_name = ? WHERE id = ?"_s,
            { related.trimmed(), row.value(u"id"_s) });
        const auto updated = s.db->one(u"SELECT * FROM contact_associations WHERE id = ?"_s, { row.value(u"id"_s) });
        // Seen from contact_id, so the reply shows the associated_id end, whichever side the user
        // was looking from.
        return ok(associationJson(*s.db, *updated, row.value(u"contact_id"_s).toString()),
            u"Association updated"_s);
    });
    addOrgRoute(router, s, "DELETE", u"/associated-contacts/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
        const QVariantMap row = requireAssociation(*s.db, ctx, r.param(u"id"_s));
        // The link is one row, so it disappears from the lists of both contacts.
        s.db->exec(u"DELETE FROM contact_associations WHERE id = ?"_s, { row.value(u"id"_s) });
        return ok(QJsonValue(), u"Association deleted"_s);
    });
    // The record's own view of its associations.
    addOrgRoute(router, s, "GET", u"/contacts/{id}/associated"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"read"_s);
        const QString id = requireContact(*s.db, ctx, r.param(u"id"_s)).value(u"id"_s).toString();
        return ok(associationsOf(*s.db, id));
    });
    addOrgRoute(router, s, "POST", u"/contacts/{id}/associated"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, u"contact"_s, u"update"_s);
        // The id from the path is checked inside createAssociation. A contact_id in the body is
        // not read on this route.
        return createAssociation(s, ctx, r.param(u"id"_s), r.jsonObject());
    });
}

} // namespace ombrel::devserver
