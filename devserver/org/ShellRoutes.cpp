// SPDX-License-Identifier: GPL-3.0-or-later
// Per-agent state the desk's frame keeps on the service: push devices and availability.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Stores the push devices of an agent and whether the agent is available, both per organisation
// and user taken from the checked context. A device is recognised by its token: registering it
// again refreshes the row, and both removal routes go through deleteDevice. Availability is a
// single row per agent that is inserted or updated in place, after which recordDutyChange keeps
// the duty sessions in line. Bodies are checked completely before anything is written.
constexpr int kMaxDeviceToken = 8192; // a Web Push subscription as JSON text fits easily

const QStringList &devicePlatforms()
{
    // Built on the first call and shared afterwards. The match is case-sensitive, so "iOS" is
    // refused.
    static const QStringList platforms { u"ios"_s, u"android"_s, u"web"_s };
    return platforms;
}

/// Reasons an agent's own program may give; "offline" is the service's own.
const QStringList &clientReasons()
{
    static const QStringList reasons { u"manual"_s, u"idle"_s, u"logout"_s };
    return reasons;
}

QJsonObject deviceJson(const QVariantMap &row)
{
    return { { u"id"_s, row.value(u"id"_s).toString() },
        { u"platform"_s, row.value(u"platform"_s).toString() },
        { u"token"_s, row.value(u"token"_s).toString() },
        { u"organization_id"_s, row.value(u"org_id"_s).toString() },
        { u"created_at"_s, row.value(u"created_at"_s).toString() },
        { u"updated_at"_s, row.value(u"updated_at"_s).toString() } };
}

/// The token of a device request body: a non-empty string of bounded size.
QString requireToken(const QJsonObject &b, FieldErrors &errors)
{
    // Problems are only added to the errors and the text is returned regardless, so callers must
    // call throwIfAny before using it. Trimming serves the emptiness test alone; the token is
    // returned exactly as sent. A length of 8192 passes, 8193 does not.
    const QJsonValue v = b.value(u"token"_s);
    if (!v.isString() || v.toString().trimmed().isEmpty())
        errors.add(u"token"_s, u"token is required"_s);
    else if (v.toString().size() > kMaxDeviceToken)
        errors.add(u"token"_s, u"token must be at most %1 characters"_s.arg(kMaxDeviceToken));
    return v.toString();
}

// Returns the number of rows removed. Zero means this user has no such device in this
// organisation, which callers turn into a 404. The token must match exactly.
int deleteDevice(Services &s, const OrgContext &ctx, const QString &token)
{
    return s.db->exec(u"DELETE FROM devices WHERE org_id = ? AND user_id = ? AND token = ?"_s,
        { ctx.orgId, ctx.user.id, token });
}

QJsonObject availabilityJson(Services &s, const OrgContext &ctx)
{
    const auto row = s.db->one(
        u"SELECT available, reason, changed_at FROM availability WHERE org_id = ? AND user_id = ?"_s,
        { ctx.orgId, ctx.user.id });
    // An agent who has never set a state counts as checked out. The null changed_at tells this
    // apart from a stored check-out.
    if (!row)
        return { { u"available"_s, false }, { u"reason"_s, u"manual"_s },
            { u"changed_at"_s, QJsonValue::Null }, { u"user_id"_s, ctx.user.id },
            { u"agent_id"_s, ctx.agentId } };
    return { { u"available"_s, row->value(u"available"_s).toInt() != 0 },
        { u"reason"_s, row->value(u"reason"_s).toString() },
        { u"changed_at"_s, row->value(u"changed_at"_s).toString() }, { u"user_id"_s, ctx.user.id },
        { u"agent_id"_s, ctx.agentId } };
}

} // namespace

void registerShellRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/devices"_s, [&s](Request &, const OrgContext &ctx) {
        QJsonArray items;
        for (const QVariantMap &row :
            s.db->all(
                u"SELECT * FROM devices WHERE org_id = ? AND user_id = ? ORDER BY updated_at DESC"_s,
                { ctx.orgId, ctx.user.id }))
            items.append(deviceJson(row));
        return ok(items);
    });

    addOrgRoute(router, s, "POST", u"/devices"_s, [&s](Request &r, const OrgContext &ctx) {
        const QJsonObject b = r.jsonObject();
        FieldErrors errors;
        // A missing or non-string platform reads as an empty string, which the list does not
        // contain, so it needs no check of its own.
        const QString platform = b.value(u"platform"_s).toString();
        if (!devicePlatforms().contains(platform))
            errors.add(u"platform"_s, u"platform must be ios, android or web"_s);
        const QString token = requireToken(b, errors);
        // Optional: absent and null are accepted. A given value must equal the organisation of the
        // request, ignoring case, and the row is stored with the id from the context in either
        // case.
        const QJsonValue org = b.value(u"organization_id"_s);
        if (!org.isUndefined() && !org.isNull()
            && (!org.isString() || org.toString().compare(ctx.orgId, Qt::CaseInsensitive) != 0))
            errors.add(u"organization_id"_s, u"organization_id must name this organization"_s);
        errors.throwIfAny();

        // Taken once so that a new device gets identical created_at and updated_at.
        const QString now = isoNow();
        // A known token keeps its id and created_at; just the platform and updated_at change.
        // Without this lookup, each registration of the same token would try to add another row.
        const auto existing
            = s.db->one(u"SELECT id FROM devices WHERE org_id = ? AND user_id = ? AND token = ?"_s,
                { ctx.orgId, ctx.user.id, token });
        QString id;
        if (existing) {
            id = existing->value(u"id"_s).toString();
            s.db->exec(u"UPDATE devices SET platform = ?, updated_at = ? WHERE id = ?"_s,
                { platform, now, id });
        } else {
            id = newId();
            s.db->exec(u"INSERT INTO devices(id, org_id, user_id, platform, token, created_at, "
                       u"updated_at) VALUES(?, ?, ?, ?, ?, ?, ?)"_s,
                { id, ctx.orgId, ctx.user.id, platform, token, now, now });
        }
        // Read back so that the answer shows the stored values, including the original created_at
        // of a device that was already known.
        const QJsonObject device
            = deviceJson(*s.db->one(u"SELECT * FROM devices WHERE id = ?"_s, { id }));
        return existing ? ok(device, u"Device updated"_s) : created(device, u"Device registered"_s);
    });

    // Does the same as DELETE /devices/{token}, but takes the token from the body and applies the
    // checks of requireToken.
    addOrgRoute(
        router, s, "POST", u"/devices/unregister"_s, [&s](Request &r, const OrgContext &ctx) {
            FieldErrors errors;
            const QString token = requireToken(r.jsonObject(), errors);
            errors.throwIfAny();
            if (deleteDevice(s, ctx, token) == 0) throw ApiError { 404, u"Device not found"_s };
            return ok(QJsonValue(), u"Device unregistered"_s);
        });

    addOrgRoute(router, s, "GET", u"/devices/webpush-key"_s, [&s](Request &, const OrgContext &) {
        // An empty option means Web Push is off, and clients learn it from the 404 instead of
        // receiving an empty key.
        if (s.options.webPushPublicKey.isEmpty())
            throw ApiError { 404, u"Web Push is not configured on this server"_s };
        return ok(QJsonObject { { u"public_key"_s, s.options.webPushPublicKey } });
    });

    addOrgRoute(
        router, s, "DELETE", u"/devices/{token}"_s, [&s](Request &r, const OrgContext &ctx) {
            const QString token = r.param(u"token"_s);
            // The path token skips requireToken; just its length is limited here, and a token that
            // matches no row ends in the 404.
            if (token.size() > kMaxDeviceToken) throw ApiError { 400, u"token is too long"_s };
            if (deleteDevice(s, ctx, token) == 0) throw ApiError { 404, u"Device not found"_s };
            return ok(QJsonValue(), u"Device unregistered"_s);
        });

    addOrgRoute(router, s, "GET", u"/me/availability"_s,
        [&s](Request &, const OrgContext &ctx) { return ok(availabilityJson(s, ctx)); });

    // In the upsert below, plain column names mean the stored row and excluded the new values.
    // Sending available with "manual" at 09:00 and again at 09:05 keeps 09:00; checking out with
    // "idle" at 09:10 moves the time to 09:10. A new reason alone also moves it.
    addOrgRoute(router, s, "PUT", u"/me/availability"_s, [&s](Request &r, const OrgContext &ctx) {
        const QJsonObject b = r.jsonObject();
        FieldErrors errors;
        const QJsonValue available = b.value(u"available"_s);
        // Only a JSON boolean counts; 1 or "true" is refused, and so is a missing value.
        if (!available.isBool()) errors.add(u"available"_s, u"available must be true or false"_s);
        const QJsonValue reasonValue = b.value(u"reason"_s);
        // Used when the reason is absent or null. A value outside the client list is an error and
        // does not fall back to this.
        QString reason = u"manual"_s;
        if (!reasonValue.isUndefined() && !reasonValue.isNull()) {
            if (!reasonValue.isString() || !clientReasons().contains(reasonValue.toString()))
                errors.add(u"reason"_s, u"reason must be manual, idle or logout"_s);
            else
                reason = reasonValue.toString();
        }
        // Must run before the write: a non-boolean available would read as false below and check
        // the agent out.
        errors.throwIfAny();
        // The time of the last change stays when the same state is sent again.
        s.db->exec(u"INSERT INTO availability(org_id, user_id, available, reason, changed_at) "
                   "VALUES(?, ?, ?, ?, ?) ON CONFLICT(org_id, user_id) DO UPDATE SET "
                   "changed_at = CASE WHEN available = excluded.available AND reason = "
                   "excluded.reason THEN changed_at ELSE excluded.changed_at END, "
                   "available = excluded.available, reason = excluded.reason"_s,
            { ctx.orgId, ctx.user.id, available.toBool() ? 1 : 0, reason, isoNow() });
        // Called on repeated requests too, because it ignores an unchanged state. A change of
        // reason alone therefore updates the availability row but no duty session.
        recordDutyChange(s, ctx.orgId, ctx.user.id, available.toBool(), reason);
        // The state is read back, so changed_at may be older than this request.
        return ok(
            availabilityJson(s, ctx), available.toBool() ? u"Checked in"_s : u"Checked out"_s);
    });
}

} // namespace ombrel::devserver
