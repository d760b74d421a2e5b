// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The records every ticket screen shares. The organisation services send
// several shapes of the same record (flat fields or nested objects, snake or
// camel case); each fromJson() reconciles them once, so that screens never
// read raw JSON. Every type has a user-declared default constructor: gcc 12
// destroys aggregate temporaries inside a co_await expression twice.

namespace TicketPriority {
/// "Low", "Medium", "High", "Urgent" for 0..3; "Unknown" otherwise (detail view).
QString label(int priority);
/// The inbox cards' label: unknown values read as "Low".
QString cardLabel(int priority);
} // namespace TicketPriority

/// Minutes as an SLA display writes them: "45m", "60m", "1.5h", "2h"; empty
/// for a value that is not a finite number.
QString formatSlaDuration(double minutes);
QString formatSlaDuration(const std::optional<double> &minutes);

/// One SLA clock of a ticket (first response or resolution).
class SlaClockState {
public:
    enum class State { None, Running, Met, Breached };

    SlaClockState() = default;
    SlaClockState(State state, std::optional<double> elapsed, std::optional<double> target);

    /// "na", "running", "met", "breached"; anything else (or nothing) is None.
    static State parseState(const QJsonValue &value);
    static QString stateText(State state);

    State state = State::None;
    std::optional<double> elapsedMinutes;
    std::optional<double> targetMinutes;

    /// No clock: nothing is shown.
    bool isNone() const { return state == State::None; }
    /// target - elapsed, at least 0; only when both are numbers and the target is above 0.
    std::optional<double> minutesLeft() const;
    /// elapsed - target, at least 0; same conditions.
    std::optional<double> minutesOver() const;
};

/// A custom field value as a ticket carries it: the stored entry
/// (CustomFieldValueEntry) plus how to show it as a chip. The definition id
/// is read from `field_definition_id`, else `field_id`, else `definition_id`.
class TicketFieldValue {
public:
    TicketFieldValue() = default;
    static TicketFieldValue fromJson(const QJsonObject &o);

    QString fieldDefinitionId;
    QString fieldLabel;
    QJsonValue value;
    /// `display_value`, else `value` as text, else empty. Only non-empty ones are chips.
    QString displayValue;
    QString displayColor;
};

class Ticket {
public:
    Ticket() = default;
    static Ticket fromJson(const QJsonObject &o);
    static QList<Ticket> listFromJson(const QJsonArray &items);

    QString id;
    QString ticketNumber;
    QString title;
    QString description;
    /// 0..3; -1 when absent or not a number.
    int priority = -1;
    QString ticketStatusId;
    QString ticketStatusName;
    /// Empty: unassigned.
    QString assignedAgentId;
    QString assignedAgentName;
    QString contactId;
    QString contactName;
    QString customerId;
    QString customerName;
    QString code;
    QString createdByName;
    QString createdAt;
    QString updatedAt;
    /// Empty when null.
    QString lastMessageAt;
    QString lastMessagePreview;
    QString activityAt;
    int unreadCount = 0;
    QString slaPolicyName;
    SlaClockState slaResponse;
    SlaClockState slaResolution;
    QString slaResolutionReachedAt;
    QList<TicketFieldValue> customFieldValues;
    QJsonObject raw;

    bool isAssigned() const { return !assignedAgentId.isEmpty(); }
    /// "Untitled" when the title is empty.
    QString displayTitle() const;
    /// The customer's code and name joined by " · " (either may be missing).
    QString customerLabel() const;
    /// No SLA chip once the resolution has been reached.
    bool showsSla() const { return slaResolutionReachedAt.isEmpty(); }
    /// The custom field values with a non-empty display value.
    QList<TicketFieldValue> fieldChips() const;
};

/// A ticket as the inbox rows hold it: the Ticket with the row normalisation
/// applied (status name preferring `status_name`, creator "Unknown" when
/// missing, `activity_at` from the newest known time).
class TicketRowView : public Ticket {
public:
    /// The second inbox layout names the creator by `created_by_user.username`
    /// instead of `created_by`.
    enum class Layout { Inbox, Workspace };

    TicketRowView() = default;
    static TicketRowView fromJson(const QJsonObject &o, Layout layout = Layout::Inbox);
    /// Every item of a list answer (non-objects are skipped).
    static QList<TicketRowView> listFromJson(
        const QJsonArray &items, Layout layout = Layout::Inbox);
};

class MessageAttachment {
public:
    enum class Kind { File, Image, Audio, Video };

    MessageAttachment() = default;
    static MessageAttachment fromJson(const QJsonObject &o);

    QString fileUrl;
    QString fileName;
    int fileType = 0;
    QString mimeType;

    /// 3 image, 2 audio, 4 video, anything else a plain file.
    Kind kind() const;
    /// An absolute `file_url` as it is; a relative one prefixed with
    /// \a serverUrl (adding the "/" between them when missing).
    QString resolvedUrl(const QString &serverUrl) const;
};

class TicketMessage {
public:
    TicketMessage() = default;
    static TicketMessage fromJson(const QJsonObject &o);

    QString id;
    QString content;
    /// 1 ordinary message, 5 system line.
    int type = 1;
    /// 1 internal note; anything else a public reply.
    int viewType = 0;
    QString senderId;
    QString senderName;
    QString createdAt;
    bool isEdited = false;
    QList<MessageAttachment> attachments;
    QJsonObject raw;

    bool hasId() const { return !id.isEmpty(); }
    bool isSystem() const { return type == 5; }
    bool isInternalNote() const { return viewType == 1; }
    /// "Unknown User" when the name is empty.
    QString displaySenderName() const;
};

/// One page of a conversation's history, newest first as the service sends it.
class MessagePage {
public:
    MessagePage() = default;
    /// `data.items` with `data.pagination.total`, or `data` as an array with a
    /// top-level `pagination.total`; the item count when no total is sent.
    static MessagePage fromBody(const QJsonValue &body);

    QList<TicketMessage> messages;
    int total = 0;
};

class TicketParticipant {
public:
    enum Type { Requester = 0, Agent = 2 };

    TicketParticipant() = default;
    static TicketParticipant fromJson(const QJsonObject &o);

    QString id; // the participant entry, used to remove it
    QString userId;
    QString userName;
    QString userEmail;
    int type = Requester;
    QString lastReadAt;
};

/// An entry of the agent or requester picker. An agent is added by its
/// `user_id`, a requester by its `id`; addId() gives the right one.
class ParticipantChoice {
public:
    ParticipantChoice() = default;
    static ParticipantChoice fromAgentJson(const QJsonObject &o);
    static ParticipantChoice fromRequesterJson(const QJsonObject &o);

    int type = TicketParticipant::Requester;
    QString id;
    QString userId;
    QString name; // `user_name`, else `name`
    QString email;

    QString addId() const { return type == TicketParticipant::Agent ? userId : id; }
};

class AssignableAgent {
public:
    AssignableAgent() = default;
    static AssignableAgent fromJson(const QJsonObject &o);
    /// `data.items`, else `data`, of the assignable agents answer.
    static QList<AssignableAgent> listFromData(const QJsonValue &data);

    QString id; // what goes into the assign path
    QString userId;
    QString name;
    QString userName;
    QString email;

    /// A ticket whose assigned agent id is either of ours is assigned to us.
    bool isAssignedTo(const QString &assignedAgentId) const;
};

enum class SystemStatus {
    Open = 0,
    InProgress = 1,
    WaitingForCustomer = 2,
    Resolved = 3,
    Closed = 4
};

namespace SystemStatusText {
/// "Open", "In Progress", "Waiting for Customer", "Resolved", "Closed".
QString label(SystemStatus status);
/// The integer 0..4, its text, or a label (case-insensitive; "Waiting Customer" too).
std::optional<SystemStatus> parse(const QJsonValue &value);
} // namespace SystemStatusText

class TicketStatus {
public:
    TicketStatus() = default;
    static TicketStatus fromJson(const QJsonObject &o);
    /// The fields a status form writes (`system_status` as the integer);
    /// `id` is left out, it goes into the path.
    QJsonObject toJson() const;

    QString id;
    QString name;
    int orderNumber = 1;
    /// Lists may send the label, forms the integer: both are read.
    std::optional<SystemStatus> systemStatus;
    QString statusName; // the category label as lists return it
    int entryStatus = 0;
    QString organizationId;

    /// Whether the status belongs to the Open category.
    bool isOpenCategory() const { return systemStatus == SystemStatus::Open; }
};

class StatusHistoryEntry {
public:
    StatusHistoryEntry() = default;
    static StatusHistoryEntry fromJson(const QJsonObject &o);

    QString statusName;
    QString ticketStatusId;
    QString changedAt;
    QString changedByName;
};

class SlaPolicy {
public:
    SlaPolicy() = default;
    static SlaPolicy fromJson(const QJsonObject &o);
    QJsonObject toJson() const;

    QString id;
    QString name;
    int priority = 0;
    int responseTime = 0; // minutes
    int resolutionTime = 0; // minutes
    bool onlyInBusinessHours = false;
    int warnBeforeMinutes = 60; // at least 1
    QString organizationId;
};

class TicketLink {
public:
    TicketLink() = default;
    static TicketLink fromJson(const QJsonObject &o);

    QString id;
    QString remoteApp;
    QString remoteType;
    QString remoteRef;
    QString remoteStatus;
    QString remoteUpdatedAt;
};

/// The live details of a linked record (`data` of the remote call).
class TicketLinkDetails {
public:
    TicketLinkDetails() = default;
    static TicketLinkDetails fromJson(const QJsonObject &data);

    bool live = false;
    QString reason; // why it is not live
    QString title;
    QString status;
    QString priority;
    QString issueType;
    QString projectName;
    QString projectKey;
    QString assigneeName;
    QString developerName;
    QString reporterName;
    QString dueDate;
    QString updatedAt;
    QString description;
    std::optional<TicketLink> link; // the refreshed link, when sent
};

class Project {
public:
    Project() = default;
    static Project fromJson(const QJsonObject &o);

    QString id;
    QString key;
    QString name;
};

/// What a hand-off to a project answers.
class ProjectHandoffResult {
public:
    ProjectHandoffResult() = default;
    static ProjectHandoffResult fromJson(const QJsonObject &data);

    QString issueKey;
    QString ticketStatus; // the ticket's new status name
};

/// One counter per inbox filter. Services spell the keys in snake, Pascal or
/// camel case; the first spelling present wins, else 0.
class TicketCounts {
public:
    TicketCounts() = default;
    /// Reads `data.data`, else `data` (pass the envelope's `data`).
    static TicketCounts fromData(const QJsonValue &data);

    int myTickets = 0;
    int newTickets = 0;
    int open = 0;
    int allActive = 0;
    int allTickets = 0;
    int unread = 0;
    int recently = 0;
    int pending = 0;
    int high = 0;
    int urgent = 0;
    int resolved = 0;
    int closed = 0;
    int waitingCustomer = 0;
    int participantTickets = 0;

    /// The counter of a filter by its snake-case name ("my_tickets", ...); 0 when unknown.
    int value(QStringView filter) const;
};

class TicketSettings {
public:
    TicketSettings() = default;
    /// `data` when it is an object, else the body itself (pass the parsed body).
    static TicketSettings fromBody(const QJsonValue &body);
    static TicketSettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;

    bool showOpenConfirmation = true;
    QString assignStatusId; // empty: none
    QStringList autoParticipantIds;
};

/// Permission to PUT one file straight to storage.
class UploadGrant {
public:
    UploadGrant() = default;
    static UploadGrant fromJson(const QJsonObject &o);

    QString uploadUrl;
    QString key;
    QString mimeType; // optional
};

/// The next ticket number for display: `data.code`, else `data` itself.
QString nextTicketNumber(const QJsonValue &data);
