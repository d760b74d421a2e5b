// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/detail/SideRules.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace Side {

// Turns participant, link and hand-off data into the order, wording and tone that the side panels
// show. The functions keep no state; apart from their arguments, the dates also depend on the
// default locale and the local time zone. Input they do not know gets a fallback instead of an
// error: an application name or date comes back as sent, a status is neutral, and a network error
// counts as unknown.
QList<ParticipantRow> orderParticipants(const QList<TicketParticipant> &participants,
    const QString &assigneeUserId, const QString &assigneeAgentId)
{
    QList<ParticipantRow> out;
    out.reserve(participants.size());
    // Some services send the user's id as the assignee id itself.
    const QString match = assigneeUserId.isEmpty() ? assigneeAgentId : assigneeUserId;
    bool found = false;
    for (const TicketParticipant &p : participants) {
        // The first match wins, so a user listed twice leads only once. Without the test for an
        // empty match, a participant with no user id would be taken for the assignee of an
        // unassigned ticket.
        const bool isAssignee = !found && !match.isEmpty() && p.userId == match;
        if (isAssignee) {
            found = true;
            out.prepend({ p, true });
        } else {
            out.append({ p, false });
        }
    }
    return out;
}

QString participantKind(int type)
{
    return type == TicketParticipant::Agent ? u"Agent"_s : u"Requester"_s;
}

int moveHighlight(int highlight, int delta, int count)
{
    // An empty list would give qBound an upper limit of -1. With 5 rows, moving 4 by 1 gives 5,
    // which is held at 4.
    if (count <= 0) return 0;
    return qBound(0, highlight + delta, count - 1);
}

QString appName(const QString &remoteApp)
{
    if (remoteApp == "ombrel-projects"_L1) return u"OmbrelProjects"_s;
    if (remoteApp == "ombrel-desk"_L1) return u"OmbrelDesk"_s;
    return remoteApp;
}

QString remoteStatusText(const QString &status)
{
    if (status.trimmed().isEmpty()) return u"unknown"_s;
    return QString(status).replace(u'_', u' ');
}

QString remoteStatusTone(const QString &status)
{
    // Works on the raw status, not on the text from remoteStatusText(), since the names compared
    // here contain underscores. Case and outer spaces do not matter: " Closed " is done.
    const QString s = status.trimmed().toLower();
    if (s == "done"_L1 || s == "closed"_L1) return u"done"_s;
    if (s == "in_progress"_L1 || s == "ready_for_qa"_L1 || s == "in_review"_L1) return u"active"_s;
    return u"neutral"_s;
}

QString shortDay(const QString &iso)
{
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Converted to local time before the day is taken, so a late evening in UTC can show as the
    // next day further east.
    if (at.isValid()) return QLocale().toString(at.toLocalTime().date(), u"MMM dd"_s);
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    return day.isValid() ? QLocale().toString(day, u"MMM dd"_s) : iso;
}

QString dateTime(const QString &iso)
{
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid()) return iso;
    const QLocale l;
    const QDateTime local = at.toLocalTime();
    return l.toString(local.date(), u"MMM d, yyyy"_s) + u", "_s + l.toString(local.time(), QLocale::ShortFormat);
}

QString linkLine(const TicketLink &link)
{
    QString line = link.remoteType + u" in "_s + appName(link.remoteApp);
    if (!link.remoteUpdatedAt.isEmpty()) line += u" · "_s + shortDay(link.remoteUpdatedAt);
    return line;
}

QString liveNote(bool success, int status, const QString &reason)
{
    // The reasons are tested before the outcome of the call, so a known cause gets its own text
    // either way.
    if (reason == "connect_client_not_configured"_L1)
        return u"Live details are not enabled on this server yet. Showing the last known state."_s;
    if (reason == "not_granted"_L1)
        return u"This workspace has not granted OmbrelDesk access to read that app. Showing the last known state."_s;
    if (reason == "remote_not_found"_L1) return u"The linked record no longer exists in the other app."_s;
    if (!success && status == 0) return u"The other app could not be reached."_s;
    return u"The other app could not be reached right now. Showing the last known state."_s;
}

QString bugTitleProblem(const QString &title)
{
    const qsizetype n = title.trimmed().size();
    if (n > 0 && n < BugTitleMin) return u"Give the bug a title of at least 2 characters."_s;
    if (n > BugTitleMax) return u"Titles are limited to 500 characters."_s;
    return {};
}

HandoffFailure handoffFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    // The connection never stood: the request cannot have arrived.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::SslHandshakeFailedError:
        return HandoffFailure::NotSent;
    // Timeouts and lost connections end up here: the server may have acted already, so the caller
    // must not report that nothing changed.
    default:
        return HandoffFailure::Unknown;
    }
}

} // namespace Side
