// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/detail/DetailRules.h"

#include <QJsonValue>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Detail {

namespace {
// Counted in QString units (UTF-16), so a character outside the basic plane takes two of them.
constexpr qsizetype DescriptionPreviewLength = 120;
}

// The first match in list order wins. An empty result means no Open status is known, and
// openLocked and checkStatusChoice then skip their Open rules.
QString openStatusId(const QList<TicketStatus> &statuses)
{
    for (const TicketStatus &s : statuses)
        if (s.isOpenCategory()) return s.id;
    return {};
}

bool openLocked(const QString &openId, const QList<StatusHistoryEntry> &history)
{
    // Without this guard every entry that carries an id would differ from the empty openId and
    // lock the ticket.
    if (openId.isEmpty()) return false;
    return std::any_of(history.begin(), history.end(), [&](const StatusHistoryEntry &h) {
        // Entries without a status id are passed over, since they cannot show that the ticket left
        // Open.
        return !h.ticketStatusId.isEmpty() && h.ticketStatusId != openId;
    });
}

BugLock bugLock(const QList<TicketLink> &links)
{
    BugLock lock;
    // Runs over every link: inProject is set by any project issue, while locked and ref stay with
    // the first unfinished one. States "Done", "Open", "Open" give the second issue's ref.
    for (const TicketLink &l : links) {
        if (l.remoteApp != "ombrel-projects"_L1 || l.remoteType != "issue"_L1) continue;
        lock.inProject = true;
        const QString state = l.remoteStatus.trimmed().toLower();
        // Only "done" and "closed" release the ticket, after trimming and ignoring case. A blank
        // or unfamiliar state therefore locks it.
        if (!lock.locked && state != "done"_L1 && state != "closed"_L1) {
            lock.locked = true;
            lock.ref = l.remoteRef;
        }
    }
    return lock;
}

// The order of the checks decides the answer. A bug lock wins even when the current status is
// picked again, and picking Open while it is locked gives OpenLocked even if Open is the current
// status.
StatusChoice checkStatusChoice(const QString &chosenId, const QString &currentId,
    const QString &openId, bool isOpenLocked, bool bugLocked)
{
    if (bugLocked) return StatusChoice::BugLocked;
    if (!openId.isEmpty() && chosenId == openId && isOpenLocked) return StatusChoice::OpenLocked;
    if (chosenId == currentId) return StatusChoice::Unchanged;
    return StatusChoice::Allowed;
}

QString openLockedWarning()
{
    return u"This ticket cannot be moved back to Open once it has progressed."_s;
}

QString bugLockedWarning(const QString &ref)
{
    return u"Ticket is locked while OmbrelProjects bug "_s + ref
        + u" is still open — the ticket will move automatically when the bug is Done."_s;
}

QString bugLockedTitle(const QString &ref)
{
    return u"Locked — OmbrelProjects bug "_s + ref + u" is still open"_s;
}

QString statusLabel(
    const QList<TicketStatus> &statuses, const QString &statusId, const QString &ticketStatus)
{
    // The empty check keeps a blank statusId from matching a status that has a blank id itself;
    // such a ticket shows its own status text.
    for (const TicketStatus &s : statuses)
        if (!statusId.isEmpty() && s.id == statusId) return s.name;
    return ticketStatus;
}

QString statusTone(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == "open"_L1) return u"open"_s;
    if (n == "in progress"_L1 || n == "inprogress"_L1) return u"progress"_s;
    if (n == "resolved"_L1) return u"resolved"_s;
    if (n == "closed"_L1) return u"closed"_s;
    // The other names must match in full, but "customer" may stand anywhere: "Closed by customer"
    // misses the "closed" test above and becomes "waiting".
    if (n == "waiting"_L1 || n.contains("customer"_L1)) return u"waiting"_s;
    return u"neutral"_s;
}

QList<TimelineStep> timeline(const QList<StatusHistoryEntry> &history, const Ticket &ticket)
{
    QList<TimelineStep> steps;
    // With no history a single current step is built from the ticket itself, or none if it has
    // neither a status name nor an id. If only the id is known, the step is named "Open".
    if (history.isEmpty()) {
        if (ticket.ticketStatusName.isEmpty() && ticket.ticketStatusId.isEmpty()) return steps;
        steps.append({ ticket.ticketStatusName.isEmpty() ? u"Open"_s : ticket.ticketStatusName,
            ticket.createdAt, u"Created"_s, true });
        return steps;
    }
    QList<StatusHistoryEntry> sorted = history;
    // The order follows a plain comparison of changedAt, and entries with equal times keep the
    // order they arrived in. The sort must come before the loop, which takes index 0 as the
    // creation and the last index as the current step.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const StatusHistoryEntry &a, const StatusHistoryEntry &b) { return a.changedAt < b.changedAt; });
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const StatusHistoryEntry &h = sorted.at(i);
        QString by = h.changedByName;
        if (by.isEmpty() && i == 0) by = u"Created"_s;
        steps.append({ h.statusName, h.changedAt, by, i == sorted.size() - 1 });
    }
    return steps;
}

std::optional<SlaLine> slaLine(const QString &label, const SlaClockState &clock)
{
    using State = SlaClockState::State;
    if (clock.isNone()) return std::nullopt;
    SlaLine line { label, {}, {} };
    switch (clock.state) {
    case State::Breached: {
        line.tone = u"breached"_s;
        const QString over = formatSlaDuration(clock.minutesOver());
        // An empty duration text falls back to the state's own text, so the line never reads just
        // " over".
        line.value = over.isEmpty() ? SlaClockState::stateText(clock.state) : over + u" over"_s;
        break;
    }
    case State::Met:
        line.tone = u"met"_s;
        line.value = u"met"_s;
        break;
    case State::Running: {
        line.tone = u"running"_s;
        const QString left = formatSlaDuration(clock.minutesLeft());
        line.value = left.isEmpty() ? SlaClockState::stateText(clock.state) : left + u" left"_s;
        break;
    }
    case State::None:
        return std::nullopt;
    }
    return line;
}

bool offersSelfAssign(bool isAgent, const Ticket &ticket, const TicketSettings &settings)
{
    return isAgent && !ticket.isAssigned() && settings.showOpenConfirmation;
}

QString selfAssignStatusName(const TicketSettings &settings, const QList<TicketStatus> &statuses)
{
    if (settings.assignStatusId.isEmpty()) return {};
    for (const TicketStatus &s : statuses)
        if (s.id == settings.assignStatusId) return s.name;
    return {};
}

bool descriptionCut(const QString &description)
{
    return description.size() > DescriptionPreviewLength;
}

QString descriptionPreview(const QString &description, bool expanded)
{
    if (expanded || !descriptionCut(description)) return description;
    return description.left(DescriptionPreviewLength) + u"…"_s;
}

// Reports one problem at a time: the title first, then the fields in list order. Values of only
// whitespace count as missing.
QString editProblem(const EditForm &form, const QList<EditField> &fields)
{
    if (form.title.trimmed().isEmpty()) return u"Title is required."_s;
    for (const EditField &f : fields) {
        if (!f.required || !f.value.trimmed().isEmpty()) continue;
        return (f.label.isEmpty() ? u"A required field"_s : f.label) + u" is required."_s;
    }
    return {};
}

QJsonObject editBody(
    const EditForm &before, const EditForm &after, const QString &openId, bool isOpenLocked, bool isBugLocked)
{
    QJsonObject body { { u"title"_s, after.title.trimmed() },
        { u"description"_s, after.description.trimmed() }, { u"priority"_s, after.priority } };
    // The non-empty test also covers an empty openId, which can then never equal after.statusId,
    // so the Open rule has no effect when no Open status is known.
    if (!isBugLocked && !after.statusId.isEmpty() && after.statusId != before.statusId
        && !(isOpenLocked && after.statusId == openId))
        body.insert(u"status_id"_s, after.statusId);
    // Leaves the key out when nothing changed, so absent and null mean different things. From "a1"
    // to "" sends null, from "a1" to "a2" sends "a2", and from "" to "" sends nothing.
    const auto choice = [&body](const QString &key, const QString &was, const QString &now) {
        if (now == was) return;
        body.insert(key, now.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(now));
    };
    choice(u"assigned_agent_id"_s, before.assigneeId, after.assigneeId);
    choice(u"customer_id"_s, before.customerId, after.customerId);
    choice(u"contact_id"_s, before.contactId, after.contactId);
    return body;
}

QString copyText(const Ticket &t, const QString &createdAtText)
{
    QStringList lines;
    const auto add = [&lines](const QString &label, const QString &value) {
        if (!value.isEmpty()) lines.append(label + value);
    };
    add(u"Ticket: "_s, t.ticketNumber);
    add(u"Title: "_s, t.title);
    // Unlike the lines made with add, this one is always written, with "Open" standing in for a
    // missing name.
    lines.append(u"Status: "_s + (t.ticketStatusName.isEmpty() ? u"Open"_s : t.ticketStatusName));
    // The code is only a prefix to the name, as in "Customer: C12 · Acme"; a code without a
    // customer name gives no line.
    if (!t.customerName.isEmpty())
        lines.append(u"Customer: "_s + (t.code.isEmpty() ? QString() : t.code + u" · "_s) + t.customerName);
    add(u"Contact: "_s, t.contactName);
    add(u"Assigned To: "_s, t.assignedAgentName);
    add(u"Description: "_s, t.description);
    add(u"SLA: "_s, t.slaPolicyName);
    add(u"Created At: "_s, createdAtText);
    return lines.join(u'\n');
}

QString backTarget(const QString &from, const QString &nickname)
{
    const QString fallback = u"/"_s + nickname + u"/tickets"_s;
    // The closing slash makes the nickname match as a whole segment. For "acme", "/acme/tickets/5"
    // passes, while "/acmeco/tickets" and the bare "/acme/" go to the fallback.
    const QString prefix = u"/"_s + nickname + u"/"_s;
    // Only a plain path of this organisation: no scheme, no host, no "//", no way up.
    if (nickname.isEmpty() || !from.startsWith(prefix) || from.size() == prefix.size()) return fallback;
    // The prefix test alone would accept "/acme/../other", which starts correctly but climbs out
    // of the organisation.
    if (from.contains(u"//"_s) || from.contains(u'\\') || from.contains(u"/../"_s) || from.endsWith(u"/.."_s))
        return fallback;
    // Control characters, including tab, line breaks and DEL, also lead to the fallback; a path
    // that passes is returned unchanged.
    for (const QChar c : from)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return fallback;
    return from;
}

} // namespace Detail
