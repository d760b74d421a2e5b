// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/inbox/TicketInboxViewModel.h"

#include "core/Clock.h"
#include "core/Router.h"
#include "service/ApiClient.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
/// Marks a ticket read without anyone waiting for the answer.
QCoro::Task<> markRead(ApiClient &api, QString nickname, QString ticketId)
{
    // The caller does not wait for this coroutine, so the nickname and id are taken by value and
    // live in its frame. The client is held by reference and must outlast the request.
    TicketApi tickets(api);
    const ApiResponse res = co_await tickets.markAsRead(nickname, ticketId);
    if (!res.isSuccess()) qCWarning(lcTickets) << "mark as read failed:" << res.errorText();
}
} // namespace

TicketInboxViewModel::TicketInboxViewModel(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_rows(*m_deps.clock)
    , m_poll(*m_deps.scheduler, *m_deps.clock)
{
    // Both handlers return early while m_entered is false, so the connections can stay in place
    // between leave() and the next enter().
    connect(&m_poll, &InboxPollScheduler::pollDue, this, [this] { runPoll(); });
    connect(m_deps.router, &Router::changed, this, &TicketInboxViewModel::onRouteChanged);
}

TicketInboxViewModel::~TicketInboxViewModel()
{
    leave();
}

// The address is read first because it decides what has to be awaited: the permission for an
// organisation-wide filter, then the custom fields. The first list request goes out only after
// those answers. Counts and the dialog's choice lists are started without waiting, as the rows do
// not depend on them.
QCoro::Task<> TicketInboxViewModel::enter(QString nickname)
{
    m_nickname = nickname;
    m_path = u'/' + nickname + u"/tickets"_s;
    m_entered = true;
    const Inbox::AddressState address = Inbox::readAddress(m_deps.router->queryMap(), m_advanced);
    m_filter = address.filter;
    m_page = address.page;
    m_advanced = address.advanced;
    // Treats the current address as already handled, so onRouteChanged() ignores a signal that
    // reports this same location.
    m_lastWritten = m_deps.router->location();
    Q_EMIT filterChanged();
    Q_EMIT pageChanged();
    // A link to breached or nearing tickets opens the dialog that explains them.
    if (m_advanced.mySlaBreaches || !m_advanced.slaNearing.isEmpty()) openDialog();
    // A coroutine can outlive the view model. After each co_await a null self means the object is
    // gone and no member may be touched; the other coroutines of this class use the same guard.
    QPointer<TicketInboxViewModel> self(this);
    // Organisation-wide rows are never shown before the permission answer,
    // and custom-field conditions need their fields' types.
    if (Inbox::isOrganisationWide(m_filter)) co_await loadPermissions();
    if (!self) co_return;
    co_await loadFields();
    if (!self) co_return;
    rebuildQuery();
    loadPage(m_page);
    loadCounts();
    // An organisation-wide filter has already asked above. For any other filter the answer only
    // decides whether filterList() offers the two extra entries, so the page need not wait for it.
    if (!Inbox::isOrganisationWide(m_filter)) loadPermissions();
    loadStatuses();
    loadPolicies();
    loadAgents();
    m_poll.start(true, false);
}

// The destructor calls this too, so it has to work when nothing is running. The timers must go
// because their callbacks hold a bare this pointer.
void TicketInboxViewModel::leave()
{
    m_entered = false;
    m_poll.stop();
    abortAll();
    cancel(m_reloadTimer);
    cancel(m_searchTimer);
    cancel(m_countsTimer);
    cancel(m_silentTimer);
}

// Zero means that no timer is pending. Each scheduled callback also zeroes its own id when it
// fires, so a spent id is not handed to the scheduler later.
void TicketInboxViewModel::cancel(Scheduler::Id &id)
{
    m_deps.scheduler->cancel(id);
    id = 0;
}

// Aborting stops the requests, and raising the sequence numbers makes loadPage(), silentRefresh()
// and runSearch() drop an answer that arrives all the same. Those coroutines then return before
// their closing setState(), so the state is cleared here; otherwise m_busy would stay set and keep
// runPoll() and silentRefresh() from working.
void TicketInboxViewModel::abortAll()
{
    m_pageAbort.abort();
    m_silentAbort.abort();
    m_pollAbort.abort();
    m_searchAbort.abort();
    ++m_pageSeq;
    ++m_silentSeq;
    ++m_searchSeq;
    if (m_busy || m_loading || m_refreshing) setState(false, false, false);
}

QVariantList TicketInboxViewModel::filterList() const
{
    QVariantList list;
    for (const Inbox::FilterInfo &f : Inbox::filters()) {
        if (Inbox::isOrganisationWide(f.filter) && !m_orgWideAllowed) continue;
        list.append(QVariantMap { { u"key"_s, f.key.toString() }, { u"label"_s, f.label.toString() },
            { u"count"_s, m_counts.value(f.countKey) } });
    }
    return list;
}

QString TicketInboxViewModel::totalText() const
{
    return QString::number(m_total) + (m_total == 1 ? u" ticket"_s : u" tickets"_s);
}

QString TicketInboxViewModel::emptyTitle() const
{
    return m_filter == InboxFilter::Unread ? u"All caught up!"_s : u"No tickets found"_s;
}

QVariantList TicketInboxViewModel::tabList() const
{
    QVariantList list;
    for (const Tab &t : m_tabs) {
        list.append(QVariantMap {
            { u"id"_s, t.id }, { u"number"_s, t.number }, { u"title"_s, t.title } });
    }
    return list;
}

// Open tickets can be asked for in three ways: by the Open filter, by the address's system status,
// or by a chosen status whose name or category is open. The answer goes to the row model through
// setShowingOpen().
bool TicketInboxViewModel::showingOpen() const
{
    if (m_filter == InboxFilter::Open) return true;
    // Accepts the word in any letter case with spaces around it, or the digit 0 as text, so " Open
    // " and "0" both match while "reopened" does not.
    const auto isOpen = [](const QString &text) {
        return text.trimmed().compare(u"open"_s, Qt::CaseInsensitive) == 0 || text.trimmed() == u"0";
    };
    if (isOpen(m_advanced.systemStatus)) return true;
    for (const InboxChoice &s : m_dialog.allStatuses()) {
        if (m_advanced.statusIds.contains(s.id) && (isOpen(s.name) || isOpen(s.systemStatus))) return true;
    }
    return false;
}

// m_advancedQuery is derived from m_advanced and the dialog's field types, and both the cache keys
// and the choice of endpoint depend on it. Call this after changing either source and before
// building a key or fetching.
void TicketInboxViewModel::rebuildQuery()
{
    m_advancedQuery = Inbox::advancedQuery(m_advanced, m_dialog.fieldTypes());
    m_rows.setShowingOpen(showingOpen());
}

// The unread request has no parameter for advanced conditions, so Unread combined with any
// condition goes through the general list with its filter type instead.
bool TicketInboxViewModel::usesUnreadEndpoint() const
{
    return m_filter == InboxFilter::Unread && m_advancedQuery.isEmpty();
}

QCoro::Task<ApiResponse> TicketInboxViewModel::fetch(int page, AbortToken abort)
{
    TicketApi tickets(*m_deps.api);
    if (usesUnreadEndpoint()) co_return co_await tickets.unread(m_nickname, page, Inbox::PageSize, abort);
    co_return co_await tickets.list(m_nickname, Inbox::info(m_filter).filterType.toString(), page,
        Inbox::PageSize, m_advancedQuery, abort);
}

QList<TicketRowView> TicketInboxViewModel::readRows(const ApiResponse &response) const
{
    QList<TicketRowView> rows = TicketRowView::listFromJson(response.items());
    // Closed tickets are removed after the service has cut the page, so an Unread page can hold
    // fewer than PageSize rows while the total is still the service's own.
    if (m_filter == InboxFilter::Unread) {
        rows.removeIf([](const TicketRowView &r) {
            return r.ticketStatusName.trimmed().compare(u"closed"_s, Qt::CaseInsensitive) == 0;
        });
    }
    return rows;
}

void TicketInboxViewModel::setRows(QList<TicketRowView> rows, int total, int totalPages)
{
    // On a tablet the tabs belong to the list: an empty list closes them.
    if (rows.isEmpty() && m_layout == Inbox::Layout::Tablet && (!m_tabs.isEmpty() || m_maximized)) {
        m_tabs.clear();
        m_selectedTab.clear();
        m_maximized = false;
        Q_EMIT tabsChanged();
    }
    m_rows.reset(std::move(rows));
    m_total = total;
    // At least one page, so an empty result reads as page 1 of 1 and nextPage() has nowhere to go.
    m_totalPages = qMax(1, totalPages);
    Q_EMIT pageChanged();
}

void TicketInboxViewModel::setState(bool loading, bool refreshing, bool busy)
{
    if (m_loading == loading && m_refreshing == refreshing && m_busy == busy) return;
    m_loading = loading;
    m_refreshing = refreshing;
    m_busy = busy;
    Q_EMIT stateChanged();
}

void TicketInboxViewModel::setPage(int page)
{
    if (m_page == page) return;
    m_page = page;
    Q_EMIT pageChanged();
}

QCoro::Task<> TicketInboxViewModel::loadPage(int page)
{
    // The newest call wins. If the number has moved on when the answer arrives, a later loadPage()
    // or abortAll() has taken over, and with it the care of the busy state, so the early return
    // below leaves that state alone.
    const quint64 seq = ++m_pageSeq;
    rebuildQuery();
    const QString key = Inbox::cacheKey(m_filter, page, m_advancedQuery);
    setPage(page);
    // A cached page is shown at once but is still fetched again; a hit only changes the state from
    // loading to refreshing.
    if (const auto hit = m_cache.constFind(key); hit != m_cache.cend()) {
        setRows(hit->rows, hit->total, hit->totalPages);
        setState(false, true, true);
    } else {
        setState(true, false, true);
    }
    // Noted before the wait, because the filter or the query can change while the request is out
    // and the answer must be judged by the endpoint that was asked.
    const bool unreadEndpoint = usesUnreadEndpoint();
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await fetch(page, m_pageAbort.renew());
    if (!self || seq != m_pageSeq || res.isAborted()) co_return;
    // The unread answer carries a success flag in its body, which must be true as well as the
    // response itself being successful.
    if (unreadEndpoint ? res.isSuccess() && res.json()[u"success"_s].toBool() : res.isSuccess()) {
        const Pagination p = res.pagination();
        const int total = p.total;
        int pages = p.totalPages;
        if (!unreadEndpoint) {
            const QJsonObject raw = res.data()[u"pagination"_s].toObject();
            // The service may answer with another page than the one asked for; its number is then
            // adopted, raised to at least 1.
            if (raw.contains(u"page"_s)) setPage(qMax(1, p.page));
            // Without a page count from the service it is worked out by rounding up: 21 tickets at
            // 10 a page give (21 + 9) / 10 = 3. A total of 0 gives 0, which is raised to 1 when
            // stored.
            if (!raw.contains(u"totalPages"_s) && !raw.contains(u"total_pages"_s))
                pages = (total + Inbox::PageSize - 1) / Inbox::PageSize;
        }
        QList<TicketRowView> rows = readRows(res);
        // Page 1 is the baseline for runPoll(), so the next poll does not report as news what is
        // already on screen.
        if (m_page == 1) {
            m_knownTotal = total;
            m_knownFirstTime = Inbox::firstRowTime(rows);
        }
        // The cache takes its copy before the next line moves the rows away; in the other order it
        // would store moved-from rows.
        m_cache.insert(key, CachedPage { rows, total, qMax(1, pages) });
        setRows(std::move(rows), total, pages);
    } else {
        qCWarning(lcTickets) << "inbox page failed:" << res.errorText();
    }
    setState(false, false, false);
}

// Fetches the current page again without touching the loading state, and gives way to everything
// the user started. It does not begin during a load or search, and its answer is dropped if one
// has begun since, if search text is present or if the page was turned. A failure leaves the rows
// as they are.
QCoro::Task<> TicketInboxViewModel::silentRefresh()
{
    if (m_busy) co_return;
    const quint64 seq = ++m_silentSeq;
    const int page = m_page;
    rebuildQuery();
    const QString key = Inbox::cacheKey(m_filter, page, m_advancedQuery);
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await fetch(page, m_silentAbort.renew());
    if (!self || seq != m_silentSeq || res.isAborted() || m_busy || !res.isSuccess()) co_return;
    if (!m_searchText.trimmed().isEmpty() || page != m_page) co_return;
    const Pagination p = res.pagination();
    QList<TicketRowView> rows = readRows(res);
    if (page == 1) {
        m_knownTotal = p.total;
        m_knownFirstTime = Inbox::firstRowTime(rows);
    }
    m_cache.insert(key, CachedPage { rows, p.total, p.totalPages });
    setRows(std::move(rows), p.total, p.totalPages);
}

// Fetches page 1 whichever page is shown, and compares its total and first row time with the last
// known ones to find out whether anything is new.
QCoro::Task<> TicketInboxViewModel::runPoll()
{
    if (m_busy || !m_entered) co_return;
    rebuildQuery();
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await fetch(1, m_pollAbort.renew());
    if (!self || res.isAborted() || !res.isSuccess()) co_return;
    const QJsonValue data = res.data();
    QJsonValue totalValue = data[u"pagination"_s][u"total"_s];
    if (!totalValue.isDouble()) totalValue = data[u"total"_s];
    // The value is bounded before the cast, since converting a double outside the range of int is
    // undefined. A total of -1 becomes 0, and so does a missing one.
    const int total = totalValue.isDouble() ? int(qBound(0.0, totalValue.toDouble(), 1e9)) : 0;
    QList<TicketRowView> rows = readRows(res);
    const QString first = Inbox::firstRowTime(rows);
    // The times count only when both are known. With a total of 40 before and after, an empty time
    // on either side is no change, but two different times are; 40 against 41 is a change whatever
    // the times say.
    const bool changed = total != m_knownTotal
        || (!first.isEmpty() && !m_knownFirstTime.isEmpty() && first != m_knownFirstTime);
    if (!changed) {
        m_knownTotal = total;
        if (m_knownFirstTime.isEmpty()) m_knownFirstTime = first;
        co_return;
    }
    // The baseline moves on and the counts are refreshed even if the rows cannot be shown now, so
    // the next poll does not report the same change again.
    m_knownTotal = total;
    m_knownFirstTime = first;
    scheduleCounts();
    // A search shows its own results: the poll only refreshes a plain page 1.
    if (m_page != 1 || m_busy || !m_searchText.trimmed().isEmpty()) co_return;
    const QJsonObject raw = data[u"pagination"_s].toObject();
    const int pages = raw.contains(u"totalPages"_s) || raw.contains(u"total_pages"_s)
        ? res.pagination().totalPages
        : (total + Inbox::PageSize - 1) / Inbox::PageSize;
    m_cache.insert(Inbox::cacheKey(m_filter, 1, m_advancedQuery), CachedPage { rows, total, qMax(1, pages) });
    setRows(std::move(rows), total, pages);
}

// Results are not put in m_cache, because its keys hold only filter, page and advanced query; a
// stored search would later be shown as the plain list.
QCoro::Task<> TicketInboxViewModel::runSearch()
{
    const quint64 seq = ++m_searchSeq;
    rebuildQuery();
    setState(true, false, true);
    const QString filterType = Inbox::info(m_filter).filterType.isEmpty()
        ? u"recently"_s
        : Inbox::info(m_filter).filterType.toString();
    TicketApi tickets(*m_deps.api);
    QPointer<TicketInboxViewModel> self(this);
    // Paging through results asks for the page shown.
    const ApiResponse res = co_await tickets.search(m_nickname, m_searchText.trimmed(), filterType, m_page,
        Inbox::PageSize, m_advancedQuery, m_searchAbort.renew());
    if (!self || seq != m_searchSeq || res.isAborted()) co_return;
    if (res.isSuccess()) {
        const QJsonObject raw = res.data()[u"pagination"_s].toObject();
        const Pagination p = res.pagination();
        // An answer without a total or a page count keeps the figures already shown.
        setRows(readRows(res), raw.contains(u"total"_s) ? p.total : m_total,
            raw.contains(u"totalPages"_s) || raw.contains(u"total_pages"_s) ? p.totalPages : m_totalPages);
    } else {
        qCWarning(lcTickets) << "inbox search failed:" << res.errorText();
    }
    setState(false, false, false);
}

QCoro::Task<> TicketInboxViewModel::loadCounts()
{
    TicketApi tickets(*m_deps.api);
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await tickets.counts(m_nickname);
    if (!self) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[API] fetchTicketCounts error:" << res.errorText();
        co_return;
    }
    m_counts = TicketCounts::fromData(res.data());
    Q_EMIT filtersChanged();
}

QCoro::Task<> TicketInboxViewModel::loadPermissions()
{
    bool allowed = false;
    // Without this callback the answer stays false and the organisation-wide filters are not
    // offered.
    if (m_deps.organisationWideAllowed) {
        QPointer<TicketInboxViewModel> self(this);
        allowed = co_await m_deps.organisationWideAllowed(m_nickname);
        if (!self) co_return;
    }
    if (allowed != m_orgWideAllowed) {
        m_orgWideAllowed = allowed;
        Q_EMIT filtersChanged();
    }
    // Reached for instance when a link opened an organisation-wide filter that the user may not
    // see: the inbox falls back to their own tickets and the address follows.
    if (!allowed && Inbox::isOrganisationWide(m_filter)) applyFilter(InboxFilter::MyTickets, true);
}

QCoro::Task<> TicketInboxViewModel::loadFields()
{
    if (!m_deps.ticketFields) co_return;
    QPointer<TicketInboxViewModel> self(this);
    QList<InboxChoice> fields = co_await m_deps.ticketFields(m_nickname);
    if (self) m_dialog.setFields(std::move(fields));
}

// The dialog's choice lists: a failure leaves a list empty.

QCoro::Task<> TicketInboxViewModel::loadStatuses()
{
    TicketStatusApi api(*m_deps.api);
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await api.list(m_nickname, 1, 100);
    if (!self || !res.isSuccess()) co_return;
    QJsonArray items = res.items();
    if (items.isEmpty()) items = res.data()[u"data"_s].toArray();
    QList<InboxChoice> statuses;
    for (const QJsonValue &v : std::as_const(items)) {
        const TicketStatus s = TicketStatus::fromJson(v.toObject());
        const QJsonValue category = v[u"system_status"_s];
        // A category may arrive as text or as a number. The number 0 becomes "0", the form
        // showingOpen() looks for.
        statuses.append({ s.id, s.name, {}, category.isString() ? category.toString() : category.toVariant().toString(), {} });
    }
    m_dialog.setStatuses(std::move(statuses));
    // showingOpen() looks up the chosen statuses in the dialog's list, so its answer can change
    // once that list has arrived.
    m_rows.setShowingOpen(showingOpen());
}

QCoro::Task<> TicketInboxViewModel::loadPolicies()
{
    SlaPolicyApi api(*m_deps.api);
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await api.list(m_nickname);
    if (!self || !res.isSuccess()) co_return;
    QList<InboxChoice> policies;
    for (const QJsonValue &v : res.items()) {
        const SlaPolicy p = SlaPolicy::fromJson(v.toObject());
        if (!p.id.isEmpty()) policies.append({ p.id, p.name, {}, {}, {} });
    }
    m_dialog.setPolicies(std::move(policies));
}

QCoro::Task<> TicketInboxViewModel::loadAgents()
{
    AssignableAgentApi api(*m_deps.api);
    QPointer<TicketInboxViewModel> self(this);
    const ApiResponse res = co_await api.listAgents(m_nickname, 1, 200);
    if (!self || !res.isSuccess()) co_return;
    QList<InboxChoice> agents;
    for (const QJsonValue &v : res.items()) {
        const QJsonObject o = v.toObject();
        QString name;
        // The first key with a non-blank value names the agent: a blank name with the user_name
        // "sam" shows "sam". If all four are blank the entry reads "Agent".
        for (const auto key : { u"name", u"user_name", u"username", u"email" }) {
            name = o.value(key).toString().trimmed();
            if (!name.isEmpty()) break;
        }
        // Going through a variant accepts both forms of id, so 17 and "17" both become "17". An
        // entry without an id is left out because it could not be selected.
        const QString id = o.value(u"id"_s).toVariant().toString();
        if (!id.isEmpty()) agents.append({ id, name.isEmpty() ? u"Agent"_s : name, {}, {}, {} });
    }
    m_dialog.setAgents(std::move(agents));
}

void TicketInboxViewModel::openDialog()
{
    m_dialog.reset(m_advanced);
    if (m_dialogOpen) return;
    m_dialogOpen = true;
    Q_EMIT dialogOpenChanged();
}

void TicketInboxViewModel::closeDialog()
{
    if (!m_dialogOpen) return;
    m_dialogOpen = false;
    Q_EMIT dialogOpenChanged();
}

// Chooses between search and plain list by the search text. Both read m_page and the filter, so
// callers set those first.
void TicketInboxViewModel::reload()
{
    if (!m_searchText.trimmed().isEmpty())
        runSearch();
    else
        loadPage(m_page);
}

void TicketInboxViewModel::reloadLater(int delayMs)
{
    cancel(m_reloadTimer);
    m_reloadTimer = m_deps.scheduler->schedule(delayMs, [this] {
        m_reloadTimer = 0;
        reload();
    });
}

// Each call restarts the wait, so a burst of events ends in a single counts request after the last
// of them.
void TicketInboxViewModel::scheduleCounts()
{
    cancel(m_countsTimer);
    m_countsTimer = m_deps.scheduler->schedule(CountsDelayMs, [this] {
        m_countsTimer = 0;
        loadCounts();
    });
}

void TicketInboxViewModel::scheduleSilentRefresh()
{
    cancel(m_silentTimer);
    m_silentTimer = m_deps.scheduler->schedule(SilentRefreshDelayMs, [this] {
        m_silentTimer = 0;
        // The page is checked when the timer fires, not when it is set, because the user may have
        // turned the page in between.
        if (m_page == 1) silentRefresh();
    });
}

void TicketInboxViewModel::writeAddress(bool replace)
{
    const QString location
        = UrlTools::withQuery(QUrl(m_path), Inbox::addressQuery(m_filter, m_page, m_advanced.statusIds)).toString();
    // Must be set before the router moves: its changed signal leads to onRouteChanged(), which
    // would otherwise take the inbox's own address for an outside navigation and load again.
    m_lastWritten = location;
    if (m_deps.router->location() == location) return;
    if (replace)
        m_deps.router->replace(location);
    else
        m_deps.router->navigate(location);
}

void TicketInboxViewModel::applyFilter(InboxFilter filter, bool write)
{
    if (Inbox::isOrganisationWide(filter) && !m_orgWideAllowed) filter = InboxFilter::MyTickets;
    m_filter = filter;
    m_page = 1;
    // A filter change leaves only the chosen statuses of the advanced filter
    // from the address; every SLA condition goes with the rest.
    m_advanced.systemStatus.clear();
    m_advanced.assigneeId.clear();
    m_advanced.anyBreach = false;
    m_advanced.mySlaBreaches = false;
    m_advanced.slaNearing.clear();
    m_advanced.slaNearingMinutes = 60;
    rebuildQuery();
    Q_EMIT filterChanged();
    Q_EMIT pageChanged();
    if (write) writeAddress(false);
    // Requests for the old filter stop now, while the new load waits for FilterChangeDelayMs.
    // Clicking quickly through several filters therefore loads only the last one.
    abortAll();
    reloadLater(FilterChangeDelayMs);
}

void TicketInboxViewModel::setFilter(const QString &key)
{
    const auto filter = Inbox::parseFilter(key);
    if (!filter) return;
    applyFilter(*filter, true);
}

void TicketInboxViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText) return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    cancel(m_searchTimer);
    // Emptying the box stops a running search at once. The timer is still set, and when it fires
    // reload() finds no text and returns to the plain list.
    if (text.trimmed().isEmpty()) m_searchAbort.abort();
    m_searchTimer = m_deps.scheduler->schedule(SearchDelayMs, [this] {
        m_searchTimer = 0;
        setPage(1);
        reload();
    });
}

void TicketInboxViewModel::previousPage()
{
    if (m_page <= 1) return;
    // The page has to change first, since writeAddress() and reload() both read m_page.
    setPage(m_page - 1);
    writeAddress(true);
    reload();
}

void TicketInboxViewModel::nextPage()
{
    if (m_page >= m_totalPages) return;
    setPage(m_page + 1);
    writeAddress(true);
    reload();
}

void TicketInboxViewModel::applyAdvanced(const Inbox::AdvancedFilter &filter)
{
    closeDialog();
    m_advanced = filter;
    setPage(1);
    // With the cache emptied, a plain reload() finds no stored page and shows loading rather than
    // old rows.
    m_cache.clear();
    rebuildQuery();
    writeAddress(true);
    reload();
}

void TicketInboxViewModel::clearAdvanced()
{
    applyAdvanced(Inbox::AdvancedFilter());
}

void TicketInboxViewModel::newTicket()
{
    m_deps.router->navigate(u'/' + m_nickname + u"/tickets/create"_s);
}

void TicketInboxViewModel::onRouteChanged()
{
    if (!m_entered || m_deps.router->path() != m_path) return;
    const QString location = m_deps.router->location();
    if (location == m_lastWritten) return;
    m_lastWritten = location;
    const Inbox::AddressState now = Inbox::readAddress(m_deps.router->queryMap(), m_advanced);
    // Two addresses can differ in text and mean the same, for example with their parameters in
    // another order; then there is nothing to load.
    if (now.filter == m_filter && now.page == m_page && now.advanced == m_advanced) return;
    const bool filterChanged = now.filter != m_filter;
    m_filter = now.filter;
    if (Inbox::isOrganisationWide(m_filter) && !m_orgWideAllowed) m_filter = InboxFilter::MyTickets;
    m_page = now.page;
    m_advanced = now.advanced;
    rebuildQuery();
    // The local variable hides the signal of the same name, hence the explicit this.
    if (filterChanged) Q_EMIT this->filterChanged();
    Q_EMIT pageChanged();
    abortAll();
    reload();
}

void TicketInboxViewModel::setLayoutName(const QString &name)
{
    const Inbox::Layout layout = Inbox::layoutFromName(name);
    if (layout == m_layout) return;
    m_layout = layout;
    m_rows.setLayout(layout);
    // Leaving the tablet layout ends the maximised state but keeps the open tabs.
    if (layout != Inbox::Layout::Tablet && m_maximized) {
        m_maximized = false;
        Q_EMIT tabsChanged();
    }
    Q_EMIT layoutChanged();
}

void TicketInboxViewModel::toggleMaximized()
{
    // Maximising needs a selected tab; going back to normal size does not.
    if (m_selectedTab.isEmpty() && !m_maximized) return;
    m_maximized = !m_maximized;
    Q_EMIT tabsChanged();
}

void TicketInboxViewModel::openRow(int row)
{
    if (row < 0 || row >= m_rows.rows().size()) return;
    // A copy, because marking the ticket read below changes the model's rows while the ticket is
    // still in use.
    const TicketRowView ticket = m_rows.rows().at(row);
    if (m_layout == Inbox::Layout::Phone) {
        // The ticket's page, told where to come back to (this page, as it is filtered).
        const QString back = QString::fromLatin1(QUrl::toPercentEncoding(m_deps.router->location()));
        m_deps.router->navigate(u'/' + m_nickname + u"/tickets/"_s
            + QString::fromLatin1(QUrl::toPercentEncoding(ticket.id)) + u"?from="_s + back);
        return;
    }
    if (m_layout == Inbox::Layout::Desktop && ticket.unreadCount > 0) {
        // Corrects the counter without waiting for the service: 12 unread less a ticket's 3 shows
        // 9. The lower bound matters when the counter is older than the row.
        m_counts.unread = qMax(0, m_counts.unread - ticket.unreadCount);
        m_rows.setUnread(ticket.id, 0);
        // Cached pages are corrected too, or returning to one would show the old unread count
        // until its fetch came back.
        for (auto &cached : m_cache) {
            for (auto &r : cached.rows) {
                if (r.id == ticket.id) r.unreadCount = 0;
            }
        }
        Q_EMIT filtersChanged();
        markRead(*m_deps.api, m_nickname, ticket.id);
        Q_EMIT markedAsRead(ticket.id);
    }
    // A ticket that already has a tab is only selected, so an id appears once in the tabs.
    const bool known = std::any_of(
        m_tabs.cbegin(), m_tabs.cend(), [&](const Tab &t) { return t.id == ticket.id; });
    if (!known) m_tabs.append(Tab { ticket.id, ticket.ticketNumber, ticket.displayTitle() });
    m_selectedTab = ticket.id;
    Q_EMIT tabsChanged();
}

void TicketInboxViewModel::selectTab(const QString &id)
{
    if (m_selectedTab == id) return;
    m_selectedTab = id;
    Q_EMIT tabsChanged();
}

void TicketInboxViewModel::closeTab(const QString &id)
{
    const auto at = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const Tab &t) { return t.id == id; });
    if (at == m_tabs.end()) return;
    const qsizetype index = at - m_tabs.begin();
    m_tabs.erase(at);
    if (m_selectedTab == id) {
        // The tab to the left takes over, or the new first one if the first was closed. With A, B
        // and C, closing C at index 2 selects index 1, B; closing A selects index 0, which is now
        // B.
        m_selectedTab = m_tabs.isEmpty() ? QString() : m_tabs.at(qMax<qsizetype>(0, index - 1)).id;
    }
    if (m_tabs.isEmpty()) m_maximized = false;
    Q_EMIT tabsChanged();
}

void TicketInboxViewModel::ticketChanged(const QString &ticketId)
{
    if (!m_entered || ticketId.isEmpty()) return;
    m_cache.remove(Inbox::cacheKey(m_filter, m_page, m_advancedQuery));
    scheduleCounts();
    if (!m_searchText.trimmed().isEmpty()) return; // the results stay as searched
    // Shares its timer with scheduleSilentRefresh(), so the later call replaces the earlier one.
    // This callback refreshes whichever page is shown, while the other acts only on page 1.
    cancel(m_silentTimer);
    m_silentTimer = m_deps.scheduler->schedule(SilentRefreshDelayMs, [this] {
        m_silentTimer = 0;
        silentRefresh();
    });
}

void TicketInboxViewModel::setHubConnected(bool connected)
{
    m_poll.setConnected(connected);
}

void TicketInboxViewModel::handleHubMessage(const QJsonObject &message)
{
    if (!m_entered) return;
    const QString type = message.value(u"type"_s).toString();
    const QJsonObject data = message.value(u"data"_s).toObject();
    const auto goToFirstPage = [this] {
        setPage(1);
        writeAddress(true);
        reload();
    };
    if (type == u"NEW_TICKET") {
        scheduleCounts();
        // The stored first page lacks the new ticket, so it is dropped. A user on another page is
        // then taken to page 1.
        m_cache.remove(Inbox::cacheKey(m_filter, 1, m_advancedQuery));
        if (m_page == 1)
            scheduleSilentRefresh();
        else
            goToFirstPage();
    } else if (type == u"TICKET_STATUS" || type == u"TICKET_UPDATED") {
        if (data.value(u"id"_s).toVariant().toString().isEmpty()) return;
        if (type == u"TICKET_STATUS") scheduleCounts();
        m_cache.remove(Inbox::cacheKey(m_filter, m_page, m_advancedQuery));
        scheduleSilentRefresh();
    } else if (type == u"NEW_MESSAGE" || type == u"UNREAD_COUNT") {
        if (data.value(u"ticket_id"_s).toVariant().toString().isEmpty()) return;
        scheduleCounts();
        if (m_page != 1) {
            goToFirstPage();
            return;
        }
        QList<TicketRowView> rows = m_rows.rows();
        // The merge shows the message at once; the silent refresh then fetches the service's own
        // rows. That also covers a ticket not on the page, for which the merge returns false and
        // the rows stay untouched.
        if (Inbox::mergeMessageEvent(rows, data, m_deps.clock->nowMs())) m_rows.reset(std::move(rows));
        scheduleSilentRefresh();
    } else if (type == u"MARK_AS_READ") {
        // Only the shown row's unread count is cleared here; no request follows.
        m_rows.setUnread(data.value(u"ticket_id"_s).toVariant().toString(), 0);
    }
}
