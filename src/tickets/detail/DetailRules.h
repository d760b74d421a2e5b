// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the ticket detail panel, apart from its requests so that they
// can be read and tested on their own.
namespace Detail {

/// The first status of the Open category, whether the service names the
/// category by its number (0) or its text ("open"); empty when none.
QString openStatusId(const QList<TicketStatus> &statuses);

/// The ticket has left Open once: it may not be moved back.
bool openLocked(const QString &openStatusId, const QList<StatusHistoryEntry> &history);

/// A linked project issue that is not done yet holds the status.
struct BugLock {
    bool locked = false;
    QString ref; // the first such issue's key
    bool inProject = false; // some project issue is linked, whatever its state
};
BugLock bugLock(const QList<TicketLink> &links);

/// What a status choice leads to.
enum class StatusChoice { Allowed, OpenLocked, BugLocked, Unchanged };
StatusChoice checkStatusChoice(const QString &chosenId, const QString &currentId,
    const QString &openStatusId, bool openLocked, bool bugLocked);

/// The warning toasts of the status control.
QString openLockedWarning();
QString bugLockedWarning(const QString &ref);
/// The control's title while locked by a bug.
QString bugLockedTitle(const QString &ref);

/// The trigger's text: the current status's name, else the ticket's status text.
QString statusLabel(const QList<TicketStatus> &statuses, const QString &statusId,
    const QString &ticketStatus);
/// "open", "progress", "resolved", "closed", "waiting" or "neutral", by the name.
QString statusTone(const QString &name);

/// One step of the progress timeline, oldest first.
struct TimelineStep {
    QString name;
    QString changedAt;
    QString by; // "Created" on the first step when nobody is named
    bool current = false;
};
QList<TimelineStep> timeline(const QList<StatusHistoryEntry> &history, const Ticket &ticket);

/// An SLA clock as the panel shows it; nothing when the clock is unset.
struct SlaLine {
    QString label; // "Resp SLA" / "Resolution SLA"
    QString value; // "12m left", "5m over", "met", or the state
    QString tone; // "breached", "met", "running", "neutral"
};
std::optional<SlaLine> slaLine(const QString &label, const SlaClockState &clock);

/// Whether opening the ticket asks the agent to take it.
bool offersSelfAssign(bool isAgent, const Ticket &ticket, const TicketSettings &settings);
/// The status accepting the prompt really sets: the settings' assign status
/// when it is one of \a statuses, else "In Progress".
QString selfAssignStatusName(const TicketSettings &settings, const QList<TicketStatus> &statuses);

/// The description as the header shows it: at most 120 characters and "…"
/// unless expanded.
QString descriptionPreview(const QString &description, bool expanded);
bool descriptionCut(const QString &description);

/// The edit form's values.
struct EditForm {
    QString title;
    QString description;
    int priority = 0;
    QString statusId;
    QString assigneeId;
    QString customerId;
    QString contactId;
};

/// One custom field of the edit form.
struct EditField {
    QString id;
    QString label;
    bool required = false;
    QString value;
};

/// The first problem of the form, else empty.
QString editProblem(const EditForm &form, const QList<EditField> &fields);
/// The update body: title, description and priority always; status, assignee,
/// customer and contact only when changed. A choice cleared on purpose
/// (unassigned, no customer, no contact) is sent as null; the status is never
/// cleared. The Open status is left out while \a openLocked, and any status
/// change while \a bugLocked (an open linked bug holds the status).
QJsonObject editBody(const EditForm &before, const EditForm &after, const QString &openStatusId,
    bool openLocked, bool bugLocked);

/// The lines "Copy" puts on the clipboard.
QString copyText(const Ticket &ticket, const QString &createdAtText);

/// Where "Back to tickets" goes on the route page: \a from when it is a path
/// of this organisation inside the program, else the organisation's tickets.
QString backTarget(const QString &from, const QString &nickname);

} // namespace Detail
