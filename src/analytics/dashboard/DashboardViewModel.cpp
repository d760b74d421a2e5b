// SPDX-License-Identifier: GPL-3.0-or-later
#include "analytics/dashboard/DashboardViewModel.h"

#include "analytics/dashboard/DashboardRules.h"
#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/Router.h"
#include "service/ApiClient.h"
#include "session/organisations/OrganisationService.h"

#include <QLocale>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;
namespace R = DashboardRules;

namespace {

// Loads one dashboard summary, keeps it, and derives from it the texts and maps that the page
// binds to. A load stores or clears the summary, refilters the recent tickets and then signals the
// change; the getters build their result anew on each read, and those that need figures return an
// empty value while there is no summary. The ticket list has its own state of search, two filters
// and a page number, and its setters lead to a separate list signal. Links placed in the maps come
// back through the navigation methods, which hand them to the router.
QVariantMap tile(const QString &label, const QVariant &value, const QString &link = {})
{
    return { { u"label"_s, label }, { u"value"_s, value }, { u"link"_s, link } };
}

QVariantMap choice(const QString &value, const QString &label)
{
    return { { u"value"_s, value }, { u"label"_s, label } };
}

} // namespace

// Starts no request: the model reports loading from the outset, and refresh() has to be called to
// fetch anything. The references are kept, so the four services must outlive the model.
DashboardViewModel::DashboardViewModel(ApiClient &api, ClientState &state,
    OrganisationService &organisations, Clock &clock, QString nickname, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_organisationService(organisations)
    , m_clock(clock)
    , m_dashboard(api)
    , m_nickname(std::move(nickname))
{ }

DashboardViewModel::~DashboardViewModel() = default;

void DashboardViewModel::refresh()
{
    // The returned task is dropped on purpose. A QCoro task starts at once and runs on to its end
    // without its handle.
    load();
}

QCoro::Task<> DashboardViewModel::load()
{
    // The model may be destroyed while the request is pending. After the await, self has to be
    // tested before any member is touched, the sequence number included.
    QPointer<DashboardViewModel> self(this);
    // Numbers the loads so that only the latest may write. With loads 1 and 2 running, the answer
    // to 1 finds m_loadSeq at 2 and leaves without clearing m_loading, so the page stays in its
    // loading state until 2 answers.
    const quint64 seq = ++m_loadSeq;
    m_loading = true;
    // Only the error is cleared here; the previous summary stays readable until the answer
    // arrives.
    m_error.clear();
    Q_EMIT stateChanged();
    const ApiResponse res = co_await m_dashboard.summary(m_nickname);
    // A newer load started meanwhile: its answer, not this one, is shown.
    if (!self || seq != m_loadSeq) co_return;
    m_loading = false;
    if (res.isOk()) {
        m_summary = DashboardSummary::fromJson(res.data().toObject());
    } else {
        // A failed load drops the old figures too, so an error is never shown beside a summary
        // from an earlier load.
        m_summary.reset();
        const QString fallback = u"Failed to load dashboard"_s;
        // With status 0 and an error text, that text is shown as it stands. Other failures go
        // through message(), which is given the fallback.
        m_error = res.status() == 0 && !res.errorText().isEmpty() ? res.errorText()
                                                                  : res.message(fallback);
    }
    // Must follow the change of m_summary, since the matches are copies of its tickets: after a
    // failure this empties the list. It emits listChanged itself, and stateChanged then covers the
    // remaining properties.
    refilter();
    Q_EMIT stateChanged();
}

QString DashboardViewModel::name() const
{
    // Decoded from the stored token on each read, not cached.
    return R::greetingName(m_state.accessToken());
}

int DashboardViewModel::hour() const
{
    // Local time, as the greeting follows the user's day. The greeting properties notify through
    // stateChanged only, so a passing hour shows up at the next load rather than by itself.
    return m_clock.now().toLocalTime().time().hour();
}

QString DashboardViewModel::greeting() const
{
    return R::fullGreeting(hour(), name());
}

QString DashboardViewModel::compactGreeting() const
{
    return R::compactGreeting(hour(), name());
}

QString DashboardViewModel::dateText() const
{
    return QLocale().toString(m_clock.now().toLocalTime().date(), u"dddd, MMMM d"_s);
}

QString DashboardViewModel::organisationName() const
{
    const std::optional<Organisation> o = m_state.organisation(m_nickname);
    // Trimming serves only the test for a blank name; the name itself is returned unchanged.
    return o && !o->name.trimmed().isEmpty() ? o->name : u"Organization"_s;
}

QVariantList DashboardViewModel::chips() const
{
    if (!m_summary) return {};
    const DashboardSummary &s = *m_summary;
    // The labels carry their own colon and space, and the link of each chip stays empty.
    return { tile(u"Assigned: "_s, s.assignedToMe), tile(u"Unread: "_s, s.myUnread),
        tile(u"High: "_s, s.highPriority), tile(u"SLA: "_s, s.slaNearingBreach) };
}

QVariantList DashboardViewModel::overviewTiles() const
{
    if (!m_summary) return {};
    const auto &st = m_summary->stats;
    const QString base = u'/' + UrlTools::segment(m_nickname);
    // The four ticket counts open the inbox under a filter, while agents, contacts and customers
    // open pages of their own below the nickname.
    return { tile(u"Total"_s, st.total, R::inboxLink(m_nickname, u"Recently"_s)),
        tile(u"Open"_s, st.open, R::inboxLink(m_nickname, u"Open"_s)),
        tile(u"Pending"_s, st.pending, R::inboxLink(m_nickname, u"Pending"_s)),
        tile(u"Closed"_s, st.closed, R::inboxLink(m_nickname, u"Closed"_s)),
        tile(u"Agents"_s, st.agents, base + u"/agents"_s),
        tile(u"Contacts"_s, st.contacts, base + u"/contacts"_s),
        tile(u"Customers"_s, st.customers, base + u"/organizations"_s) };
}

QVariantList DashboardViewModel::myWorkTiles() const
{
    if (!m_summary) return {};
    const DashboardSummary &s = *m_summary;
    return { tile(u"Assigned to me"_s, s.assignedToMe, R::inboxLink(m_nickname, u"MyTickets"_s)),
        tile(u"Unread"_s, s.myUnread, R::inboxLink(m_nickname, u"Unread"_s)),
        tile(u"My total tickets"_s, s.myTickets, R::inboxLink(m_nickname, u"MyTickets"_s)),
        tile(u"Created today"_s, s.todayCreated, R::inboxLink(m_nickname, u"Recently"_s)) };
}

QVariantList DashboardViewModel::attentionTiles() const
{
    if (!m_summary) return {};
    // Extends the compact list, so a tile changed there changes in both layouts.
    QVariantList out = compactAttentionTiles();
    out.append(tile(
        u"Unread tickets"_s, m_summary->unreadTickets, R::inboxLink(m_nickname, u"Unread"_s)));
    return out;
}

QVariantList DashboardViewModel::compactAttentionTiles() const
{
    if (!m_summary) return {};
    return { tile(u"High priority"_s, m_summary->highPriority,
                 R::inboxLink(m_nickname, u"High"_s)),
        tile(u"SLA nearing"_s, m_summary->slaNearingBreach,
            R::inboxLink(m_nickname, u"AllActive"_s, u"sla_nearing=any"_s)) };
}

QVariantMap DashboardViewModel::performance() const
{
    if (!m_summary) return {};
    const DashboardSummary &s = *m_summary;
    // The text shows the rate as delivered, while the progress value is held within 0 to 100: a
    // rate of 104.6 reads "105%" with a full bar of 100.
    const double rate = s.completionRate;
    return { { u"resolved"_s, s.resolvedToday },
        { u"avgResponse"_s, R::minutesText(s.avgResponseMinutes) },
        { u"rate"_s, QString::number(R::roundHalfUp(rate)) + u"%"_s },
        { u"progress"_s, std::clamp(rate, 0.0, 100.0) } };
}

QVariantMap DashboardViewModel::decision() const
{
    // Two cases give an empty map: no summary, and a summary without a decision report.
    if (!m_summary || !m_summary->decision) return {};
    const DecisionReport &d = *m_summary->decision;
    // The scope decides the wording, the breached and nearing links, the link of each reason and
    // whether agents are listed.
    const bool org = d.isOrganisationScope();
    const R::DecisionLinks links = R::decisionLinks(m_nickname, org);
    QVariantMap out;
    out.insert(u"orgScope"_s, org);
    out.insert(u"badge"_s, org ? u"Whole organization"_s : u"Tickets you are on"_s);
    out.insert(u"compactHeading"_s,
        u"Decision report · "_s + (org ? u"organization"_s : u"my tickets"_s));
    // These three tiles are built once and shared by both layouts. The full one puts "Active" in
    // front of them, the compact one shows them alone.
    const QVariantMap open = tile(u"Open"_s, d.open, R::inboxLink(m_nickname, u"Open"_s));
    const QVariantMap unassigned
        = tile(u"Unassigned"_s, d.unassigned, R::inboxLink(m_nickname, u"New"_s));
    const QVariantMap breached = tile(u"SLA breached"_s, d.slaBreached, links.breached);
    out.insert(u"tiles"_s,
        QVariantList { tile(u"Active"_s, d.active, links.base), open, unassigned, breached });
    out.insert(u"compactTiles"_s, QVariantList { open, unassigned, breached });
    out.insert(u"breachedLine"_s,
        QString::number(d.responseBreached) + u" response · "_s
            + QString::number(d.resolutionBreached) + u" resolution"_s);
    out.insert(u"nearingText"_s, QString::number(d.slaNearing) + u" breaching within the hour"_s);
    out.insert(u"nearingLink"_s, links.nearing);
    // Without an oldest ticket both keys are left out of the map, so the page reads them as
    // undefined rather than as empty texts.
    if (d.oldestOpen) {
        out.insert(u"oldestText"_s,
            u"Oldest: "_s + d.oldestOpen->ticketNumber + u" · "_s
                + R::ageText(d.oldestOpen->ageHours));
        out.insert(u"oldestLink"_s, R::ticketLink(m_nickname, d.oldestOpen->id));
    }
    QVariantList reasons;
    // The chip repeats count and label as one text, such as "3 · Waiting", for places that show no
    // separate fields.
    for (const DecisionReason &r : d.reasons)
        reasons.append(QVariantMap { { u"count"_s, r.count }, { u"label"_s, r.label },
            { u"hint"_s, r.hint },
            { u"chip"_s, QString::number(r.count) + u" · "_s + r.label },
            { u"link"_s, R::reasonLink(m_nickname, r, org) } });
    out.insert(u"reasons"_s, reasons);
    // Filled in organisation scope only, but the key is inserted either way, so the page can bind
    // to a list in both scopes.
    QVariantList agents;
    if (org)
        for (const DecisionAgent &a : d.byAgent)
            agents.append(R::agentLine(a));
    out.insert(u"agents"_s, agents);
    out.insert(u"highlights"_s, QVariant(d.highlights));
    QVariantList worst;
    for (const DecisionTicket &t : d.worst)
        worst.append(QVariantMap { { u"number"_s, t.ticketNumber },
            { u"title"_s, t.title.trimmed().isEmpty() ? u"Untitled"_s : t.title },
            { u"agent"_s, t.agentName.trimmed().isEmpty() ? u"Unassigned"_s : t.agentName },
            { u"overrun"_s, R::overrunText(t.overByMinutes) },
            { u"link"_s, R::ticketLink(m_nickname, t.id) } });
    out.insert(u"worst"_s, worst);
    return out;
}

QVariantList DashboardViewModel::monthly() const
{
    if (!m_summary) return {};
    // Found once for the whole chart, so the bars share one scale. Counts of 5 and 20 give heights
    // 30 and 120, and percentages 25 and 100.
    const int largest = R::largestCount(m_summary->monthly);
    QVariantList out;
    for (const MonthlyCount &m : m_summary->monthly)
        out.append(QVariantMap { { u"month"_s, m.month }, { u"count"_s, m.count },
            { u"height"_s, R::barHeight(m.count, largest) },
            { u"percent"_s, R::compactBarPercent(m.count, largest) } });
    return out;
}

QString DashboardViewModel::compactMonthsText() const
{
    const qsizetype n = m_summary ? m_summary->monthly.size() : 0;
    // Falls back to 6 both before a summary is there and when it holds no months.
    return u"Last "_s + QString::number(n == 0 ? 6 : n) + u" months"_s;
}

QVariantList DashboardViewModel::statusGroups() const
{
    if (!m_summary) return {};
    QVariantList out;
    // Groups all recent tickets, not the filtered list, so searching does not change the chart.
    // ringSlices() runs the same breakdown, which keeps the order and colours of the legend and
    // the ring equal.
    for (const R::StatusGroup &g : R::statusBreakdown(m_summary->recent))
        out.append(QVariantMap { { u"name"_s, g.name }, { u"count"_s, g.count },
            { u"percent"_s, g.percent }, { u"color"_s, g.color } });
    return out;
}

QVariantList DashboardViewModel::ringSlices() const
{
    if (!m_summary) return {};
    QVariantList out;
    for (const R::RingSlice &s : R::ringSlices(R::statusBreakdown(m_summary->recent)))
        out.append(QVariantMap { { u"startAngle"_s, s.startAngle }, { u"sweep"_s, s.sweep },
            { u"largeArc"_s, s.largeArc }, { u"fullCircle"_s, s.fullCircle },
            { u"color"_s, s.color }, { u"tooltip"_s, s.tooltip } });
    return out;
}

QVariantList DashboardViewModel::compactStatusRows() const
{
    if (!m_summary) return {};
    QVariantList out;
    for (const R::CompactStatusRow &r : R::compactStatusRows(m_summary->stats))
        out.append(QVariantMap {
            { u"label"_s, r.label }, { u"value"_s, r.value }, { u"percent"_s, r.percent } });
    return out;
}

// --- the recent-ticket list -------------------------------------------------

void DashboardViewModel::refilter()
{
    // Rebuilds the matches from the summary in its own order. It has to run after each change to
    // the summary, the search or a filter, because counts, rows and pages are read from m_matches.
    m_matches.clear();
    if (m_summary)
        for (const RecentTicket &t : m_summary->recent)
            if (R::matches(t, m_search, m_status, m_priority)) m_matches.append(t);
    // Clamped after the matches are rebuilt, as pageCount() depends on them. A reload therefore
    // keeps the user's page unless the list got shorter: page 3 becomes 2 when only 16 matches
    // remain.
    m_page = std::clamp(m_page, 1, pageCount());
    Q_EMIT listChanged();
}

void DashboardViewModel::setSearch(const QString &text)
{
    // An unchanged value emits nothing, which stops a two-way binding from looping.
    if (text == m_search) return;
    m_search = text;
    // A new search starts at the first page; refilter() alone would only clamp the old one.
    m_page = 1;
    refilter();
}

void DashboardViewModel::setStatusFilter(const QString &value)
{
    // An empty value is ignored, since "all" is the value that stands for no filter.
    if (value == m_status || value.isEmpty()) return;
    m_status = value;
    m_page = 1;
    refilter();
}

void DashboardViewModel::setPriorityFilter(const QString &value)
{
    // Letting an empty value through would keep only tickets with an empty priority, because
    // matches() compares priority for equality.
    if (value == m_priority || value.isEmpty()) return;
    m_priority = value;
    m_page = 1;
    refilter();
}

void DashboardViewModel::setPage(int page)
{
    // Clamping first makes previousPage() on page 1 and nextPage() on the last page end in the
    // early return, without a signal. Page 0, which an ellipsis carries, would lead to page 1.
    page = std::clamp(page, 1, pageCount());
    if (page == m_page) return;
    m_page = page;
    Q_EMIT listChanged();
}

int DashboardViewModel::pageCount() const
{
    return R::pageCount(int(m_matches.size()));
}

QString DashboardViewModel::countText() const
{
    return R::countText(int(m_matches.size()));
}

QString DashboardViewModel::rangeText() const
{
    return R::rangeText(m_page, int(m_matches.size()));
}

QVariantList DashboardViewModel::rows() const
{
    QVariantList out;
    // Index of the first ticket on the page. With 20 matches, page 3 starts at 16 and the loop
    // ends at 19, the list size being the smaller bound.
    const qsizetype from = qsizetype(m_page - 1) * R::PageSize;
    for (qsizetype i = from; i < std::min(from + R::PageSize, m_matches.size()); ++i) {
        const RecentTicket &t = m_matches.at(i);
        // The colours are taken from the raw texts, not from the "—" placeholder: a blank status
        // gets violet and a blank priority emerald. The agent name is passed on as it is and may
        // be empty.
        out.append(QVariantMap { { u"id"_s, t.id }, { u"number"_s, t.ticketNumber },
            { u"date"_s, R::shortDate(t.createdAt) },
            { u"title"_s, t.title.trimmed().isEmpty() ? u"Untitled"_s : t.title },
            { u"agent"_s, t.agentName },
            { u"status"_s, t.statusName.trimmed().isEmpty() ? u"—"_s : t.statusName },
            { u"statusColor"_s, R::paletteColor(R::statusBadgeColor(t.statusName)) },
            { u"priority"_s, t.priority.trimmed().isEmpty() ? u"—"_s : t.priority },
            { u"priorityColor"_s, R::paletteColor(R::priorityBadgeColor(t.priority)) } });
    }
    return out;
}

QVariantList DashboardViewModel::pageButtons() const
{
    QVariantList out;
    // A single page needs no pager, so the list stays empty.
    if (pageCount() <= 1) return out;
    for (const R::PageButton &b : R::pageButtons(m_page, pageCount()))
        out.append(QVariantMap {
            { u"page"_s, b.page }, { u"label"_s, b.label() }, { u"current"_s, b.current } });
    return out;
}

QVariantList DashboardViewModel::statusChoices() const
{
    // The values go to R::matches() unchanged and must stay lower case. Status is matched as a
    // substring, which is why "progress" is enough to find "In Progress".
    return { choice(u"all"_s, u"All Statuses"_s), choice(u"open"_s, u"Open"_s),
        choice(u"progress"_s, u"In Progress"_s), choice(u"resolved"_s, u"Resolved"_s),
        choice(u"closed"_s, u"Closed"_s) };
}

QVariantList DashboardViewModel::priorityChoices() const
{
    // Priority has to equal the ticket's lower-cased text, so each value here is a whole word.
    return { choice(u"all"_s, u"All Priorities"_s), choice(u"low"_s, u"Low"_s),
        choice(u"medium"_s, u"Medium"_s), choice(u"high"_s, u"High"_s),
        choice(u"urgent"_s, u"Urgent"_s) };
}

// --- navigation -------------------------------------------------------------

void DashboardViewModel::open(const QString &link)
{
    // Only the in-app paths built above; never an outside address.
    if (link.startsWith(u'/') && !link.startsWith(u"//"_s)) m_state.router().navigate(link);
}

void DashboardViewModel::openTicket(const QString &ticketId)
{
    // An empty id would give a link ending in "/tickets/" with no ticket behind it.
    if (!ticketId.isEmpty()) open(R::ticketLink(m_nickname, ticketId));
}

void DashboardViewModel::viewAll()
{
    open(R::inboxLink(m_nickname, u"MyTickets"_s));
}

void DashboardViewModel::loadOrganisations()
{
    // As in refresh(), the task runs on after its handle is dropped.
    fetchOrganisations();
}

QCoro::Task<> DashboardViewModel::fetchOrganisations()
{
    QPointer<DashboardViewModel> self(this);
    const QJsonArray list = co_await m_organisationService.listMine();
    // Checked before the lists are cleared, as the model may be gone by now. Until this point the
    // switcher keeps showing the previous entries.
    if (!self) co_return;
    m_organisations.clear();
    m_organisationRecords.clear();
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        const QString nick = o.value(u"nick_name").toString();
        // Skipped in both lists, which must stay parallel: switchOrganisation() uses a row number
        // of m_organisations as an index into m_organisationRecords.
        if (nick.isEmpty()) continue;
        m_organisationRecords.append(o);
        // The map holds only what the switcher shows; the full record is kept beside it for
        // switchTo(). Nicknames are compared without case, so "Acme" marks the entry "acme" as
        // current.
        m_organisations.append(QVariantMap { { u"name"_s, o.value(u"name").toString() },
            { u"nickName"_s, nick },
            { u"current"_s, nick.compare(m_nickname, Qt::CaseInsensitive) == 0 } });
    }
    Q_EMIT organisationsChanged();
}

void DashboardViewModel::switchOrganisation(int index)
{
    // The index comes from the page and may be -1 or left over from a longer list, so one out of
    // range does nothing.
    if (index < 0 || index >= m_organisationRecords.size()) return;
    m_organisationService.switchTo(m_organisationRecords.at(index));
}

void DashboardViewModel::addOrganisation()
{
    m_state.router().navigate(u"/organization/create"_s);
}
