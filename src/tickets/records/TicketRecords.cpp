// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/records/TicketRecords.h"

#include "core/Records.h"
#include "service/CustomFieldValue.h"

#include <QUrl>

#include <cmath>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns JSON objects from the ticket service into plain record structs, and turns statuses,
// policies and settings back into JSON. The small helpers at the top do the lenient reading: text
// goes through `jsonText`, while numbers and booleans take a fallback, so an absent or mistyped
// field yields a default instead of an error. The `fromJson` functions build on those helpers and
// call each other for nested records, and the list readers skip entries that are not objects.
// Readers of whole answers accept more than one envelope shape. Display methods derive their text
// from the stored fields on each call.
QString text(const QJsonObject &o, QStringView key)
{
    return jsonText(o.value(key));
}

// The first of \a keys whose value reads as non-empty text.
QString firstText(const QJsonObject &o, std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        QString value = jsonText(o.value(key));
        // Order in the key list is priority: an earlier key that is present but reads as empty
        // text does not block a later one.
        if (!value.isEmpty()) return value;
    }
    return {};
}

// Unlike `firstText`, this chooses between two texts that are already computed, so the alternative
// may come from a nested object.
QString orText(QString value, const QString &alternative)
{
    return value.isEmpty() ? alternative : value;
}

// An absent key or a value that is not an object gives an empty object, so callers can read on
// from the result without checking for it.
QJsonObject nested(const QJsonObject &o, QStringView key)
{
    return o.value(key).toObject();
}

// A whole number sent as a number or as its text; \a fallback otherwise.
int intOf(const QJsonValue &v, int fallback)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The conversion drops the fraction, so 2.9 reads as 2.
        return std::isfinite(d) ? int(d) : fallback;
    }
    if (v.isString()) {
        bool ok = false;
        // The text must be a whole number once trimmed: " 7 " gives 7, while "2.5" and "" give the
        // fallback.
        const int i = v.toString().trimmed().toInt(&ok);
        return ok ? i : fallback;
    }
    return fallback;
}

// Stricter than `intOf`: a number sent as text counts as absent, and there is no fallback, so the
// caller can tell a missing value from a real 0.
std::optional<double> numberOf(const QJsonValue &v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble())) return std::nullopt;
    return v.toDouble();
}

// Accepts a JSON boolean, a number (non-zero is true), or the texts true, false, 1 and 0 in any
// letter case. Other text, null and absent values give the fallback.
bool boolOf(const QJsonValue &v, bool fallback)
{
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == "true"_L1 || s == "1"_L1) return true;
        if (s == "false"_L1 || s == "0"_L1) return false;
    }
    return fallback;
}

// A number as a script would print it: no fraction for whole values.
QString numberText(double value)
{
    // The bound of 1e15 keeps the value well inside the range of `qint64` before the cast. 90.0
    // prints as "90".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // The shortest form prints only the digits needed to read the same double back, so 1.5 stays
    // "1.5".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// --- priority, SLA ----------------------------------------------------------

QString TicketPriority::label(int priority)
{
    switch (priority) {
    case 0:
        return u"Low"_s;
    case 1:
        return u"Medium"_s;
    case 2:
        return u"High"_s;
    case 3:
        return u"Urgent"_s;
    default:
        return u"Unknown"_s;
    }
}

// Differs from `label` only outside 0 to 3: a ticket without a readable priority is stored as -1,
// which `label` calls "Unknown" but a card shows as "Low".
QString TicketPriority::cardLabel(int priority)
{
    return priority >= 0 && priority <= 3 ? label(priority) : label(0);
}

// Minutes are shown up to and including 60, hours above that: 60 gives "60m", 120 gives "2h", 90
// gives "1.5h" and 100 gives "1.7h". A value that is not finite gives empty text.
QString formatSlaDuration(double minutes)
{
    if (!std::isfinite(minutes)) return {};
    if (minutes > 60) {
        const double hours = minutes / 60;
        // Whole hours take this path so that they print without the ".0" that the one-decimal
        // format below would add.
        if (std::fmod(minutes, 60) == 0) return numberText(hours) + u'h';
        return QString::number(hours, 'f', 1) + u'h';
    }
    return numberText(minutes) + u'm';
}

// Lets callers pass an absent duration straight through; it becomes empty text rather than "0m".
QString formatSlaDuration(const std::optional<double> &minutes)
{
    return minutes ? formatSlaDuration(*minutes) : QString();
}

SlaClockState::SlaClockState(State s, std::optional<double> elapsed, std::optional<double> target)
    : state(s)
    , elapsedMinutes(elapsed)
    , targetMinutes(target)
{ }

// Ignores letter case and surrounding spaces. A value that is not a string reads as empty text and
// so becomes `None`, as does an unknown word.
SlaClockState::State SlaClockState::parseState(const QJsonValue &value)
{
    const QString s = value.toString().trimmed().toLower();
    if (s == "running"_L1) return State::Running;
    if (s == "met"_L1) return State::Met;
    if (s == "breached"_L1) return State::Breached;
    return State::None;
}

// Gives back the words `parseState` recognises, with "na" for `None`; parsing "na" leads to `None`
// again, so the round trip holds.
QString SlaClockState::stateText(State state)
{
    switch (state) {
    case State::Running:
        return u"running"_s;
    case State::Met:
        return u"met"_s;
    case State::Breached:
        return u"breached"_s;
    case State::None:
        break;
    }
    return u"na"_s;
}

// Needs both times and a target above zero, otherwise there is no answer. With 30 of 50 minutes
// elapsed it gives 20; with 70 elapsed it gives 0, not -20.
std::optional<double> SlaClockState::minutesLeft() const
{
    if (!elapsedMinutes || !targetMinutes || *targetMinutes <= 0) return std::nullopt;
    return std::max(0.0, *targetMinutes - *elapsedMinutes);
}

// Mirror of `minutesLeft` under the same conditions: 70 elapsed against a target of 50 gives 20,
// and a clock still within its target gives 0. At most one of the two is above zero.
std::optional<double> SlaClockState::minutesOver() const
{
    if (!elapsedMinutes || !targetMinutes || *targetMinutes <= 0) return std::nullopt;
    return std::max(0.0, *elapsedMinutes - *targetMinutes);
}

// --- tickets ----------------------------------------------------------------

TicketFieldValue TicketFieldValue::fromJson(const QJsonObject &o)
{
    TicketFieldValue f;
    f.fieldDefinitionId = CustomFieldValueEntry::definitionIdOf(o);
    f.fieldLabel = text(o, u"field_label");
    // The JSON value is kept with its type, next to the text made for display.
    f.value = o.value(u"value");
    // Without a display text from the server, the value itself is shown if it reads as text.
    f.displayValue = firstText(o, { u"display_value", u"value" });
    f.displayColor = text(o, u"display_color");
    return f;
}

// Names and ids may arrive flat on the ticket or inside nested objects such as `assigned_agent`.
// The flat key wins, and the nested one is used only when the flat text is empty.
Ticket Ticket::fromJson(const QJsonObject &o)
{
    Ticket t;
    const QJsonObject status = nested(o, u"ticket_status");
    const QJsonObject agent = nested(o, u"assigned_agent");
    const QJsonObject contact = nested(o, u"contact");
    const QJsonObject customer = nested(o, u"customer");

    t.id = text(o, u"id");
    t.ticketNumber = text(o, u"ticket_number");
    t.title = text(o, u"title");
    t.description = text(o, u"description");
    // -1 marks a priority that is missing or unreadable, keeping it apart from 0, which is "Low".
    t.priority = intOf(o.value(u"priority"), -1);
    t.ticketStatusId = orText(text(o, u"ticket_status_id"), text(status, u"id"));
    t.ticketStatusName
        = orText(firstText(o, { u"ticket_status_name", u"status_name" }), text(status, u"name"));
    t.assignedAgentId = orText(text(o, u"assigned_agent_id"), text(agent, u"id"));
    t.assignedAgentName = orText(text(o, u"assigned_agent_name"), text(agent, u"name"));
    t.contactId = orText(text(o, u"contact_id"), text(contact, u"id"));
    t.contactName
        = orText(text(o, u"contact_name"), firstText(contact, { u"display_name", u"name" }));
    t.customerId = orText(text(o, u"customer_id"), text(customer, u"id"));
    t.customerName
        = orText(text(o, u"customer_name"), firstText(customer, { u"display_name", u"name" }));
    // The code belongs to the customer, so the nested customer object can supply it when the
    // ticket has none.
    t.code = orText(text(o, u"code"), text(customer, u"code"));
    // Three sources in order: `created_by_name`, `created_by`, then the user name in
    // `created_by_user`. `TicketRowView::fromJson` replaces this result with its own choice.
    t.createdByName = orText(firstText(o, { u"created_by_name", u"created_by" }),
        text(nested(o, u"created_by_user"), u"username"));
    t.createdAt = text(o, u"created_at");
    t.updatedAt = text(o, u"updated_at");
    t.lastMessageAt = text(o, u"last_message_at");
    t.lastMessagePreview = text(o, u"last_message_preview");
    t.activityAt = text(o, u"activity_at");
    // Negative counts are raised to 0, so readers of the field need not handle them.
    t.unreadCount = qMax(0, intOf(o.value(u"unread_count"), 0));
    t.slaPolicyName = text(o, u"sla_policy_name");
    // A clock with missing minutes still keeps its state; `minutesLeft` and `minutesOver` then
    // have no answer.
    t.slaResponse = SlaClockState(SlaClockState::parseState(o.value(u"sla_response_status")),
        numberOf(o.value(u"sla_response_elapsed_minutes")),
        numberOf(o.value(u"sla_response_target_minutes")));
    t.slaResolution = SlaClockState(SlaClockState::parseState(o.value(u"sla_resolution_status")),
        numberOf(o.value(u"sla_resolution_elapsed_minutes")),
        numberOf(o.value(u"sla_resolution_target_minutes")));
    t.slaResolutionReachedAt = text(o, u"sla_resolution_reached_at");
    const QJsonArray fields = o.value(u"custom_field_values").toArray();
    t.customFieldValues.reserve(fields.size());
    for (const QJsonValue &f : fields) {
        if (f.isObject()) t.customFieldValues.append(TicketFieldValue::fromJson(f.toObject()));
    }
    // The whole source object is kept, so keys without a field of their own can still be read from
    // the ticket.
    t.raw = o;
    return t;
}

// Entries that are not objects are dropped, so the list can be shorter than the array and
// positions in the two need not match.
QList<Ticket> Ticket::listFromJson(const QJsonArray &items)
{
    QList<Ticket> list;
    list.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (item.isObject()) list.append(fromJson(item.toObject()));
    }
    return list;
}

// A title of only spaces counts as missing, but a real title is returned with its own spacing
// untouched.
QString Ticket::displayTitle() const
{
    return title.trimmed().isEmpty() ? u"Untitled"_s : title;
}

// Joins code and name with a dot only when both exist, as in "C12 · Example"; with one missing,
// the other stands alone without a separator. Both empty gives empty text.
QString Ticket::customerLabel() const
{
    if (code.isEmpty()) return customerName;
    if (customerName.isEmpty()) return code;
    return code + u" · "_s + customerName;
}

// Fields without display text are left out, and the rest keep the order in which they were
// received.
QList<TicketFieldValue> Ticket::fieldChips() const
{
    QList<TicketFieldValue> chips;
    for (const TicketFieldValue &f : customFieldValues) {
        if (!f.displayValue.isEmpty()) chips.append(f);
    }
    return chips;
}

// Reads the ticket as usual, then overwrites three fields for list use: status name, creator and
// activity time. The overrides must come after the base assignment, which would otherwise replace
// them.
TicketRowView TicketRowView::fromJson(const QJsonObject &o, Layout layout)
{
    TicketRowView row;
    // The cast assigns only the `Ticket` part of the row.
    static_cast<Ticket &>(row) = Ticket::fromJson(o);
    // Here `status_name` wins over `ticket_status_name`, the reverse of `Ticket::fromJson`. When
    // both are sent and differ, the row and the plain ticket show different names.
    row.ticketStatusName = orText(firstText(o, { u"status_name", u"ticket_status_name" }),
        text(nested(o, u"ticket_status"), u"name"));
    // A workspace row ignores `created_by` and reads only the nested user name; other layouts do
    // the opposite. With `created_by` "42" and user name "ann", the workspace shows "ann" and the
    // others "42", unless `created_by_name` is set.
    const QString creator = layout == Layout::Workspace
        ? text(nested(o, u"created_by_user"), u"username")
        : text(o, u"created_by");
    row.createdByName = orText(orText(text(o, u"created_by_name"), creator), u"Unknown"_s);
    // Takes the first time present, not the latest one: a last message wins even if the ticket was
    // updated after it. `activity_at` ranks third, although the plain ticket reads that key alone.
    row.activityAt
        = firstText(o, { u"last_message_at", u"updated_at", u"activity_at", u"created_at" });
    return row;
}

QList<TicketRowView> TicketRowView::listFromJson(const QJsonArray &items, Layout layout)
{
    QList<TicketRowView> list;
    list.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (item.isObject()) list.append(fromJson(item.toObject(), layout));
    }
    return list;
}

// --- messages ---------------------------------------------------------------

MessageAttachment MessageAttachment::fromJson(const QJsonObject &o)
{
    MessageAttachment a;
    a.fileUrl = text(o, u"file_url");
    a.fileName = text(o, u"file_name");
    a.fileType = intOf(o.value(u"file_type"), 0);
    a.mimeType = text(o, u"mime_type");
    return a;
}

// Decided by the numeric type alone, not by MIME type or file name. A missing type is stored as 0
// and therefore shows as a plain file.
MessageAttachment::Kind MessageAttachment::kind() const
{
    switch (fileType) {
    case 3:
        return Kind::Image;
    case 2:
        return Kind::Audio;
    case 4:
        return Kind::Video;
    default:
        return Kind::File;
    }
}

// Makes a relative file path absolute against the server. An empty path stays empty instead of
// turning into the bare server address.
QString MessageAttachment::resolvedUrl(const QString &serverUrl) const
{
    if (fileUrl.isEmpty()) return {};
    const QUrl url(fileUrl);
    // A path with a scheme of its own is already complete and is returned unchanged.
    if (url.isValid() && !url.scheme().isEmpty()) return fileUrl;
    QString base = serverUrl;
    // Stripping the slashes at the end lets the join below put exactly one between the two parts:
    // "server//" with "a.png" or "/a.png" both give "server/a.png".
    while (base.endsWith(u'/'))
        base.chop(1);
    return fileUrl.startsWith(u'/') ? base + fileUrl : base + u'/' + fileUrl;
}

TicketMessage TicketMessage::fromJson(const QJsonObject &o)
{
    TicketMessage m;
    m.id = text(o, u"id");
    m.content = text(o, u"content");
    m.type = intOf(o.value(u"type"), 1);
    m.viewType = intOf(o.value(u"view_type"), 0);
    m.senderId = text(o, u"sender_id");
    m.senderName = text(o, u"sender_name");
    m.createdAt = text(o, u"created_at");
    m.isEdited = boolOf(o.value(u"is_edited"), false);
    const QJsonArray attachments = o.value(u"attachments").toArray();
    for (const QJsonValue &a : attachments) {
        if (a.isObject()) m.attachments.append(MessageAttachment::fromJson(a.toObject()));
    }
    m.raw = o;
    return m;
}

QString TicketMessage::displaySenderName() const
{
    return senderName.trimmed().isEmpty() ? u"Unknown User"_s : senderName;
}

// Understands two envelopes: `data` as an object holding `items` and `pagination`, or `data` as
// the array itself with `pagination` beside it. Any other shape gives an empty page.
MessagePage MessagePage::fromBody(const QJsonValue &body)
{
    const QJsonObject o = body.toObject();
    const QJsonValue data = o.value(u"data");
    const QJsonValue nestedItems = data.toObject().value(u"items");
    const bool nestedShape = nestedItems.isArray();
    const QJsonArray items = nestedShape ? nestedItems.toArray() : data.toArray();
    MessagePage page;
    for (const QJsonValue &item : items) {
        if (item.isObject()) page.messages.append(TicketMessage::fromJson(item.toObject()));
    }
    // The total must be read from the same envelope as the items, since `pagination` sits at a
    // different level in each.
    const QJsonValue total = nestedShape
        ? data.toObject().value(u"pagination").toObject().value(u"total")
        : o.value(u"pagination").toObject().value(u"total");
    // Without a readable total, the size of the received array stands in, counting entries that
    // were skipped as not being objects.
    page.total = intOf(total, int(items.size()));
    return page;
}

// --- participants, agents ---------------------------------------------------

TicketParticipant TicketParticipant::fromJson(const QJsonObject &o)
{
    TicketParticipant p;
    p.id = text(o, u"id");
    p.userId = text(o, u"user_id");
    p.userName = text(o, u"user_name");
    p.userEmail = text(o, u"user_email");
    // A participant whose type is missing or unreadable is taken as a requester.
    p.type = intOf(o.value(u"type"), Requester);
    p.lastReadAt = text(o, u"last_read_at");
    return p;
}

ParticipantChoice ParticipantChoice::fromAgentJson(const QJsonObject &o)
{
    ParticipantChoice c;
    c.type = TicketParticipant::Agent;
    c.id = text(o, u"id");
    c.userId = text(o, u"user_id");
    c.name = firstText(o, { u"user_name", u"name" });
    c.email = text(o, u"email");
    return c;
}

// Requesters share the agents' keys, so the agent reader does the work and only the type is
// replaced. A change to the keys there affects both kinds.
ParticipantChoice ParticipantChoice::fromRequesterJson(const QJsonObject &o)
{
    ParticipantChoice c = fromAgentJson(o);
    c.type = TicketParticipant::Requester;
    return c;
}

AssignableAgent AssignableAgent::fromJson(const QJsonObject &o)
{
    AssignableAgent a;
    a.id = text(o, u"id");
    a.userId = text(o, u"user_id");
    a.name = text(o, u"name");
    a.userName = text(o, u"user_name");
    a.email = text(o, u"email");
    return a;
}

// Accepts an object holding an `items` array or a plain array; anything else gives an empty list.
QList<AssignableAgent> AssignableAgent::listFromData(const QJsonValue &data)
{
    const QJsonValue items = data.toObject().value(u"items");
    const QJsonArray array = items.isArray() ? items.toArray() : data.toArray();
    QList<AssignableAgent> list;
    for (const QJsonValue &item : array) {
        if (item.isObject()) list.append(fromJson(item.toObject()));
    }
    return list;
}

// The ticket's agent id may hold either the agent's own id or the user id, so both are compared.
bool AssignableAgent::isAssignedTo(const QString &assignedAgentId) const
{
    // Without this check, an unassigned ticket would match an agent whose own id or user id is
    // empty.
    if (assignedAgentId.isEmpty()) return false;
    return assignedAgentId == id || assignedAgentId == userId;
}

// --- statuses ---------------------------------------------------------------

QString SystemStatusText::label(SystemStatus status)
{
    switch (status) {
    case SystemStatus::Open:
        return u"Open"_s;
    case SystemStatus::InProgress:
        return u"In Progress"_s;
    case SystemStatus::WaitingForCustomer:
        return u"Waiting for Customer"_s;
    case SystemStatus::Resolved:
        return u"Resolved"_s;
    case SystemStatus::Closed:
        return u"Closed"_s;
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return {};
}

// Reads a status from its number, from that number as text, or from its label. 3, "3" and
// "resolved" all give `Resolved`; 7, "7" and null give no status.
std::optional<SystemStatus> SystemStatusText::parse(const QJsonValue &value)
{
    // The fallback -1 lies outside the valid range, so values that are not numbers move on to the
    // label comparison.
    const int number = intOf(value, -1);
    if (number >= 0 && number <= 4) return SystemStatus(number);
    if (!value.isString()) return std::nullopt;
    // Inner runs of spaces shrink to one as well, so " In   Progress " matches "In Progress".
    const QString s = value.toString().simplified().toLower();
    // Both this loop and the range check above rely on the statuses being numbered 0 to 4 without
    // gaps; a new status needs both bounds raised and a label.
    for (int i = 0; i <= 4; ++i) {
        if (s == label(SystemStatus(i)).toLower()) return SystemStatus(i);
    }
    // A shorter wording that does not equal the label "Waiting for Customer" and so needs its own
    // check.
    if (s == "waiting customer"_L1) return SystemStatus::WaitingForCustomer;
    return std::nullopt;
}

TicketStatus TicketStatus::fromJson(const QJsonObject &o)
{
    TicketStatus s;
    s.id = text(o, u"id");
    s.name = text(o, u"name");
    s.orderNumber = intOf(o.value(u"order_number"), 1);
    s.systemStatus = SystemStatusText::parse(o.value(u"system_status"));
    s.statusName = text(o, u"status_name");
    s.entryStatus = intOf(o.value(u"entry_status"), 0);
    s.organizationId = text(o, u"organization_id");
    return s;
}

// The id and `status_name` are not part of the output. The system status and organisation are sent
// only when set, so an absent key stays distinct from an empty value.
QJsonObject TicketStatus::toJson() const
{
    QJsonObject o { { u"name"_s, name }, { u"order_number"_s, orderNumber },
        { u"entry_status"_s, entryStatus } };
    if (systemStatus) o.insert(u"system_status"_s, int(*systemStatus));
    if (!organizationId.isEmpty()) o.insert(u"organization_id"_s, organizationId);
    return o;
}

StatusHistoryEntry StatusHistoryEntry::fromJson(const QJsonObject &o)
{
    StatusHistoryEntry e;
    e.statusName = text(o, u"status_name");
    e.ticketStatusId = text(o, u"ticket_status_id");
    e.changedAt = text(o, u"changed_at");
    e.changedByName = text(o, u"changed_by_name");
    return e;
}

// --- SLA policies -----------------------------------------------------------

SlaPolicy SlaPolicy::fromJson(const QJsonObject &o)
{
    SlaPolicy p;
    p.id = text(o, u"id");
    p.name = text(o, u"name");
    p.priority = intOf(o.value(u"priority"), 0);
    p.responseTime = intOf(o.value(u"response_time"), 0);
    p.resolutionTime = intOf(o.value(u"resolution_time"), 0);
    p.onlyInBusinessHours = boolOf(o.value(u"only_in_business_hours"), false);
    const int warn = intOf(o.value(u"warn_before_minutes"), 60);
    // Anything below 1 falls back to 60, the same as a missing value: 0 and -5 both become 60,
    // while 1 is kept.
    p.warnBeforeMinutes = warn >= 1 ? warn : 60;
    p.organizationId = text(o, u"organization_id");
    return p;
}

// The policy id is not written. The warning time is raised to at least 1 here, so a 0 set in code
// goes out as 1, whereas a 0 received by `fromJson` becomes 60.
QJsonObject SlaPolicy::toJson() const
{
    QJsonObject o { { u"name"_s, name }, { u"priority"_s, priority },
        { u"response_time"_s, responseTime }, { u"resolution_time"_s, resolutionTime },
        { u"only_in_business_hours"_s, onlyInBusinessHours },
        { u"warn_before_minutes"_s, qMax(1, warnBeforeMinutes) } };
    if (!organizationId.isEmpty()) o.insert(u"organization_id"_s, organizationId);
    return o;
}

// --- linked work ------------------------------------------------------------

TicketLink TicketLink::fromJson(const QJsonObject &o)
{
    TicketLink l;
    l.id = text(o, u"id");
    l.remoteApp = text(o, u"remote_app");
    l.remoteType = text(o, u"remote_type");
    l.remoteRef = text(o, u"remote_ref");
    l.remoteStatus = text(o, u"remote_status");
    l.remoteUpdatedAt = text(o, u"remote_updated_at");
    return l;
}

// The remote fields come from the nested `remote` object. If it is absent they are read from an
// empty object, while `live` and `reason` still tell the state of the answer.
TicketLinkDetails TicketLinkDetails::fromJson(const QJsonObject &data)
{
    TicketLinkDetails d;
    d.live = boolOf(data.value(u"live"), false);
    d.reason = text(data, u"reason");
    const QJsonObject r = nested(data, u"remote");
    d.title = text(r, u"title");
    d.status = text(r, u"status");
    d.priority = text(r, u"priority");
    d.issueType = text(r, u"issue_type");
    d.projectName = text(r, u"project_name");
    d.projectKey = text(r, u"project_key");
    d.assigneeName = text(r, u"assignee_name");
    d.developerName = text(r, u"developer_name");
    d.reporterName = text(r, u"reporter_name");
    d.dueDate = text(r, u"due_date");
    d.updatedAt = text(r, u"updated_at");
    d.description = text(r, u"description");
    // Without a link object, `link` keeps its default state instead of being filled from an empty
    // object.
    if (data.value(u"link").isObject()) d.link = TicketLink::fromJson(nested(data, u"link"));
    return d;
}

Project Project::fromJson(const QJsonObject &o)
{
    Project p;
    p.id = text(o, u"id");
    p.key = text(o, u"key");
    p.name = text(o, u"name");
    return p;
}

ProjectHandoffResult ProjectHandoffResult::fromJson(const QJsonObject &data)
{
    ProjectHandoffResult r;
    r.issueKey = text(data, u"issue_key");
    r.ticketStatus = text(data, u"ticket_status");
    return r;
}

// --- counters, settings, grants ---------------------------------------------

TicketCounts TicketCounts::fromData(const QJsonValue &data)
{
    const QJsonValue inner = data.toObject().value(u"data");
    const QJsonObject o = inner.isObject() ? inner.toObject() : data.toObject();
    const auto pick = [&o](std::initializer_list<QStringView> keys) {
        for (const QStringView key : keys) {
            const QJsonValue v = o.value(key);
            // The first spelling that is present and not null decides, even when it is unreadable:
            // "abc" under the first key gives 0 and later spellings are not tried. Negative counts
            // become 0.
            if (!v.isUndefined() && !v.isNull()) return qMax(0, intOf(v, 0));
        }
        return 0;
    };
    TicketCounts c;
    c.myTickets = pick({ u"my_tickets", u"MyTickets", u"myTickets" });
    c.newTickets = pick({ u"new", u"New" });
    c.open = pick({ u"open", u"Open" });
    c.allActive = pick({ u"all_active", u"AllActive" });
    c.allTickets = pick({ u"all_tickets", u"AllTickets" });
    c.unread = pick({ u"unread", u"Unread" });
    c.recently = pick({ u"recently", u"Recently" });
    c.pending = pick({ u"pending", u"Pending" });
    c.high = pick({ u"high", u"High" });
    c.urgent = pick({ u"urgent", u"Urgent" });
    c.resolved = pick({ u"resolved", u"Resolved" });
    c.closed = pick({ u"closed", u"Closed" });
    c.waitingCustomer = pick({ u"waiting_customer", u"WaitingCustomer", u"waitingCustomer" });
    c.participantTickets
        = pick({ u"participant_tickets", u"ParticipantTickets", u"participantTickets" });
    return c;
}

// Looks a counter up by its snake-case filter name, matching letter case exactly; unknown names
// give 0. A new counter needs an entry here as well as a `pick` line in `fromData`, or it will
// read as 0.
int TicketCounts::value(QStringView filter) const
{
    const std::pair<QStringView, int> table[] = {
        { u"my_tickets", myTickets },
        { u"new", newTickets },
        { u"open", open },
        { u"all_active", allActive },
        { u"all_tickets", allTickets },
        { u"unread", unread },
        { u"recently", recently },
        { u"pending", pending },
        { u"high", high },
        { u"urgent", urgent },
        { u"resolved", resolved },
        { u"closed", closed },
        { u"waiting_customer", waitingCustomer },
        { u"participant_tickets", participantTickets },
    };
    for (const auto &[name, count] : table) {
        if (name == filter) return count;
    }
    return 0;
}

// Settings may be wrapped in `data` or be the body itself; a body that is neither leaves the
// defaults of `fromJson`.
TicketSettings TicketSettings::fromBody(const QJsonValue &body)
{
    const QJsonValue data = body.toObject().value(u"data");
    return fromJson(data.isObject() ? data.toObject() : body.toObject());
}

TicketSettings TicketSettings::fromJson(const QJsonObject &o)
{
    TicketSettings s;
    // Confirmation stays on unless the server clearly turns it off.
    s.showOpenConfirmation = boolOf(o.value(u"show_open_confirmation"), true);
    s.assignStatusId = text(o, u"assign_status_id");
    const QJsonArray ids = o.value(u"auto_participant_ids").toArray();
    for (const QJsonValue &id : ids) {
        const QString value = jsonText(id);
        if (!value.isEmpty()) s.autoParticipantIds.append(value);
    }
    return s;
}

// An empty status id is sent as null rather than as empty text, and an empty participant list as
// an empty array, so all three keys are present in the result.
QJsonObject TicketSettings::toJson() const
{
    return QJsonObject {
        { u"show_open_confirmation"_s, showOpenConfirmation },
        { u"assign_status_id"_s,
            assignStatusId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(assignStatusId) },
        { u"auto_participant_ids"_s, QJsonArray::fromStringList(autoParticipantIds) },
    };
}

UploadGrant UploadGrant::fromJson(const QJsonObject &o)
{
    UploadGrant g;
    g.uploadUrl = text(o, u"upload_url");
    g.key = text(o, u"key");
    g.mimeType = text(o, u"mime_type");
    return g;
}

// The number arrives either as `code` inside an object or as the bare value. For a bare value the
// object lookup finds nothing, so the value itself is read as text.
QString nextTicketNumber(const QJsonValue &data)
{
    const QString code = jsonText(data.toObject().value(u"code"));
    return code.isEmpty() ? jsonText(data) : code;
}
