// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QNetworkReply>
#include <QString>

class ApiResponse;

// The rules of the panels around the conversation: participants, linked work
// and passing a ticket on to a project.
namespace Side {

/// The participants as listed: the ticket's assignee first, the others in
/// the service's order. The assignee is the participant whose user is the
/// assigned agent's user (matched by id: two people may share a name).
struct ParticipantRow {
    TicketParticipant participant;
    bool assigned = false;
};
QList<ParticipantRow> orderParticipants(const QList<TicketParticipant> &participants,
    const QString &assigneeUserId, const QString &assigneeAgentId);
/// "Agent" or "Requester".
QString participantKind(int type);

/// The highlight after moving it by \a delta in a list of \a count rows,
/// stopping at both ends; 0 for an empty list.
int moveHighlight(int highlight, int delta, int count);

/// The application's name as shown ("OmbrelProjects", "OmbrelDesk", else as sent).
QString appName(const QString &remoteApp);
/// A remote status with underscores as spaces, "unknown" when empty.
QString remoteStatusText(const QString &status);
/// "done", "active" or "neutral".
QString remoteStatusTone(const QString &status);
/// The second line of a link: its type, the application and the day it last changed.
QString linkLine(const TicketLink &link);

/// Why no live details are shown, from the answer of the live-details call.
QString liveNote(bool success, int status, const QString &reason);

/// Bug title limits (counted after trimming).
inline constexpr int BugTitleMin = 2;
inline constexpr int BugTitleMax = 500;
/// The title's problem, else empty.
QString bugTitleProblem(const QString &title);

/// How a hand-off that got no answer ended: never sent (nothing changed), or
/// sent without an answer (it may have gone through).
enum class HandoffFailure { NotSent, Unknown };
HandoffFailure handoffFailure(QNetworkReply::NetworkError error);

/// "Month day" and "medium date, short time" as the link dialog shows them;
/// the text itself when it is no date.
QString shortDay(const QString &iso);
QString dateTime(const QString &iso);

} // namespace Side
