// SPDX-License-Identifier: GPL-3.0-or-later
#include "org/OrgRoutes.h"

#include "DevServer.h"
#include "Envelope.h"
#include "org/Events.h"
#include "org/Sockets.h"

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Puts routes under /o/{nick}/api and resolves the caller's membership before a handler runs, so
// handlers receive a ready OrgContext. Membership is checked twice: by the check on the request
// head, which drops the result, and in the route itself, which needs the context.
// registerOrgRoutes uses the separate register functions to fill the router and connects chat
// sockets to Events. The body helpers read optional JSON fields for those handlers. Services is
// captured by reference and must outlive the router.
void addOrgRoute(Router &router, Services &s, const QByteArray &method, const QString &apiPath,
    OrgHandler handler, qint64 maxBodyBytes)
{
    router.add(
        method, u"/o/{nick}/api"_s + apiPath,
        [&s, handler = std::move(handler)](Request &r) -> Response {
            const OrgContext ctx = s.auth->requireMember(r);
            return handler(r, ctx);
        },
        { maxBodyBytes, [&s](const Request &head) { s.auth->requireMember(head); } });
}

void registerOrgRoutes(Router &router, Services &s)
{
    registerPermissionRoutes(router, s);
    registerRoleRoutes(router, s);
    registerTicketRoutes(router, s);
    registerTicketConfigRoutes(router, s);
    registerParticipantRoutes(router, s);
    registerChatRoutes(router, s);
    registerUploadRoutes(router, s);
    registerNotificationRoutes(router, s);
    registerShellRoutes(router, s);
    registerDashboardRoutes(router, s);
    registerKnowledgeRoutes(router, s);
    registerAttributeRoutes(router, s);
    registerCustomFieldRoutes(router, s);
    registerContactRoutes(router, s);
    registerAgentRoutes(router, s);
    registerErpRoutes(router, s);
    // Messages arriving on a chat socket go through postMessage and so get its storing and
    // announcing. The sockets object must exist by now, while events is looked up when a message
    // arrives.
    s.sockets->onChatMessage
        = [&s](const OrgContext &ctx, const QString &ticketId, const QString &content,
              int viewType) { s.events->postMessage(ctx, ticketId, content, viewType); };
}

namespace body {

// With a collector the error is added and the caller goes on to its next field; without one it
// lands in the local list and is thrown at once.
static void typeError(const QString &key, const QString &what, FieldErrors *errors)
{
    FieldErrors own;
    (errors ? *errors : own).add(key, key + u" must be "_s + what);
    own.throwIfAny();
}

std::optional<QString> string(
    const QJsonObject &o, const QString &key, int maxLength, FieldErrors *errors)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    // A number is not quietly made text: {"title": 123} is a client's fault to report.
    if (!v.isString()) {
        typeError(key, u"a string"_s, errors);
        return std::nullopt;
    }
    if (v.toString().size() > maxLength) {
        typeError(key, u"at most %1 characters"_s.arg(maxLength), errors);
        return std::nullopt;
    }
    return v.toString();
}

std::optional<int> integer(
    const QJsonObject &o, const QString &key, int min, int max, FieldErrors *errors)
{
    const QJsonValue v = o.value(key);
    // An empty string counts as absent here, unlike in string(), which returns it as a value.
    if (v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()))
        return std::nullopt;
    bool okay = false;
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
        okay = true;
    } else if (v.isString()) {
        d = v.toString().toDouble(&okay);
    }
    // The range is tested on the double, before the cast, so a huge number can't overflow int.
    // "12" and 12.0 both give 12, while 2.5 is refused.
    if (!okay || d != std::floor(d) || d < min || d > max) {
        typeError(key, u"a whole number from %1 to %2"_s.arg(min).arg(max), errors);
        return std::nullopt;
    }
    return int(d);
}

std::optional<bool> boolean(const QJsonObject &o, const QString &key, FieldErrors *errors)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (v.isBool()) return v.toBool();
    if (v.isDouble() && (v.toInt() == 0 || v.toInt() == 1)) return v.toInt() == 1;
    // Text must match exactly; "True" falls through to the error.
    if (v.isString() && (v.toString() == u"true"_s || v.toString() == u"false"_s))
        return v.toString() == u"true"_s;
    typeError(key, u"true or false"_s, errors);
    return std::nullopt;
}

} // namespace body

} // namespace ombrel::devserver
