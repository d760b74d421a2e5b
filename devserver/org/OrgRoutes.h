// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Auth.h"
#include "Envelope.h"
#include "Http.h"

#include <QJsonObject>

#include <functional>
#include <optional>

namespace ombrel::devserver {

struct Services;
class Database;

using OrgHandler = std::function<Response(Request &, const OrgContext &)>;

/// Registers an organisation endpoint at /o/{nick}/api<apiPath>. The handler runs only after
/// the bearer token, the organisation in the path and query, and membership were checked; a
/// large body is read only after the same check passed on the request's head.
void addOrgRoute(Router &router, Services &services, const QByteArray &method,
    const QString &apiPath, OrgHandler handler,
    qint64 maxBodyBytes = BodyRule::kDefaultMaxBytes);

void registerOrgRoutes(Router &router, Services &services);

void registerTicketRoutes(Router &router, Services &services);
void registerTicketConfigRoutes(Router &router, Services &services);
void registerParticipantRoutes(Router &router, Services &services);
void registerChatRoutes(Router &router, Services &services);
void registerUploadRoutes(Router &router, Services &services);
void registerNotificationRoutes(Router &router, Services &services);
void registerPermissionRoutes(Router &router, Services &services);
void registerRoleRoutes(Router &router, Services &services);
void registerShellRoutes(Router &router, Services &services);
void registerDashboardRoutes(Router &router, Services &services);
void registerKnowledgeRoutes(Router &router, Services &services);
void registerAttributeRoutes(Router &router, Services &services);
void registerCustomFieldRoutes(Router &router, Services &services);
void registerContactRoutes(Router &router, Services &services);
/// Registered by registerContactRoutes.
void registerContactAssociationRoutes(Router &router, Services &services);
void registerContactReferenceRoutes(Router &router, Services &services);
/// Whether \a id is one of the currencies of /currency/filter.
bool currencyExists(const QString &id);
void registerAgentRoutes(Router &router, Services &services);
void registerErpRoutes(Router &router, Services &services);

/// The contact \a id of the organisation; 404 when it has none.
QVariantMap requireContact(Database &db, const OrgContext &ctx, const QString &id);
/// The next free code of a contact of \a type in the organisation ("CUST-00015").
QString nextContactCode(Database &db, const QString &orgId, int type);

/// Opens a duty session when an agent checks in and closes the open one, with \a reason, when
/// it checks out; nothing when the state does not change.
void recordDutyChange(Services &s, const QString &orgId, const QString &userId, bool available,
    const QString &reason);

/// Shared ticket operations (also used by the hand-off and the seeding).
void changeTicketStatus(
    Services &s, const OrgContext &ctx, const QString &ticketId, const QString &statusId);
void assignTicket(
    Services &s, const OrgContext &ctx, const QString &ticketId, const QString &agentId);
/// A new ticket's stored fields; ids are already checked against the organisation.
struct TicketDraft {
    QString title;
    QString description;
    int priority = 1;
    QString statusId;
    QString contactId; // may be empty
    QString customerId; // may be empty
    QString createdByUserId; // empty when a customer opened it
    QString createdByName;
};
/// Stores a ticket with its number, SLA due times, first status line, requester and automatic
/// participants; announces nothing. Returns its id.
QString insertTicket(Services &s, const QString &orgId, const TicketDraft &draft);
QString defaultTicketStatus(Services &s, const QString &orgId);

/// Adds a participant unless already present; returns true when added.
bool addParticipant(Services &s, const QString &ticketId, const QString &userId,
    const QString &name, const QString &email, int type);

/// Reading typed fields of JSON bodies: a value of the wrong type is added to `errors` (and
/// read as absent), or, without `errors`, throws a 422 naming the field.
namespace body {
std::optional<QString> string(
    const QJsonObject &o, const QString &key, int maxLength = 20000, FieldErrors *errors = nullptr);
std::optional<int> integer(
    const QJsonObject &o, const QString &key, int min, int max, FieldErrors *errors = nullptr);
std::optional<bool> boolean(
    const QJsonObject &o, const QString &key, FieldErrors *errors = nullptr);
} // namespace body

} // namespace ombrel::devserver
