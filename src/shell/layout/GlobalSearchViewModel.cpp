// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/GlobalSearchViewModel.h"

#include "core/Router.h"
#include "service/ApiClient.h"
#include "shell/ShellLogging.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using SearchRules::Kind;

// Turns typing into a debounced search and shows the findings as a list model. setQuery() restarts
// the timer, its timeout calls search(), and search() awaits one request per kind, collects the
// items in an Accumulator and hands them to setResults(). m_seq numbers the searches: a new
// search, an emptied query or a reset raises it, and a resumed search with an older number stops
// without touching the state. m_busy and m_error are set before setResults(), because its
// stateChanged() is what announces them.
GlobalSearchViewModel::GlobalSearchViewModel(ApiClient &api, Router &router, int debounceMs, QObject *parent)
    : QAbstractListModel(parent)
    , m_api(api)
    , m_router(router)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { search(m_query.trimmed()); });
}

int GlobalSearchViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant GlobalSearchViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size())
        return {};
    const SearchRules::Result &r = m_results.at(index.row());
    switch (role) {
    case IdRole: return r.id;
    case TypeRole: return SearchRules::typeName(r.kind);
    case Qt::DisplayRole:
    case TitleRole: return r.title;
    case SubtitleRole: return r.subtitle;
    case StatusRole: return r.status;
    case NumberRole: return r.number;
    case HrefRole: return r.href;
    case HeadingRole: return SearchRules::heading(r.kind);
    // Needs the results of one kind to lie next to each other, which search() ensures by adding
    // kind after kind. Ticket, Ticket, Agent gives true, false, true.
    case FirstInGroupRole: return index.row() == 0 || m_results.at(index.row() - 1).kind != r.kind;
    }
    return {};
}

QHash<int, QByteArray> GlobalSearchViewModel::roleNames() const
{
    return { { IdRole, "resultId" }, { TypeRole, "type" }, { TitleRole, "title" },
        { SubtitleRole, "subtitle" }, { StatusRole, "status" }, { NumberRole, "number" },
        { HrefRole, "href" }, { HeadingRole, "heading" }, { FirstInGroupRole, "firstInGroup" } };
}

void GlobalSearchViewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Going from "abc" to "abc " updates the query property but neither restarts the timer nor
    // drops the results, as the search text is the same.
    const bool trimmedChanged = query.trimmed() != m_query.trimmed();
    m_query = query;
    Q_EMIT queryChanged();
    if (!trimmedChanged)
        return;
    if (m_query.trimmed().isEmpty()) {
        m_debounce.stop();
        ++m_seq; // an answer still on its way is no longer wanted
        m_busy = false;
        m_error.clear();
        setResults({});
        return;
    }
    // Starting a running timer restarts it, so the wait counts from the last change.
    m_debounce.start();
}

QString GlobalSearchViewModel::statusText() const
{
    if (m_busy || !m_results.isEmpty())
        return {};
    if (!m_error.isEmpty())
        return m_error;
    if (!m_query.trimmed().isEmpty())
        return SearchRules::noResultsText(m_query.trimmed());
    return u"Type to search tickets, contacts, customers, agents and more…"_s;
}

void GlobalSearchViewModel::reset()
{
    m_debounce.stop();
    ++m_seq;
    m_query.clear();
    m_busy = false;
    m_error.clear();
    Q_EMIT queryChanged();
    setResults({});
}

void GlobalSearchViewModel::openDialog()
{
    // Also runs when the dialog is already open, which then starts over with an empty query.
    reset();
    if (!m_open) {
        m_open = true;
        Q_EMIT openChanged();
    }
    QTimer::singleShot(50, this, &GlobalSearchViewModel::focusRequested);
}

void GlobalSearchViewModel::close()
{
    if (!m_open)
        return;
    // Cleared before reset() emits its signals, so a slot that calls close() again returns early.
    // openChanged() comes last, when the query and results are already empty.
    m_open = false;
    reset();
    Q_EMIT openChanged();
}

void GlobalSearchViewModel::toggle()
{
    if (m_open)
        close();
    else
        openDialog();
}

void GlobalSearchViewModel::setSelected(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    Q_EMIT selectedIndexChanged();
}

void GlobalSearchViewModel::moveSelection(int delta)
{
    if (m_results.isEmpty())
        return;
    // With nothing selected, both directions land on the first row: a delta of 1 gives -1 + 1 = 0,
    // and -1 gives 0 - 1 = -1, clamped to 0. With five results and row 4 selected, a delta of 1
    // gives 5, clamped back to 4.
    const int from = m_selected < 0 ? (delta > 0 ? -1 : 0) : m_selected;
    setSelected(std::clamp(from + delta, 0, int(m_results.size()) - 1));
}

void GlobalSearchViewModel::select(int index)
{
    if (index >= 0 && index < m_results.size())
        setSelected(index);
}

void GlobalSearchViewModel::openResult(int index)
{
    if (index < 0 || index >= m_results.size())
        return;
    // Copied first, because close() empties m_results.
    const QString href = m_results.at(index).href;
    close();
    m_router.navigate(href);
}

void GlobalSearchViewModel::setResults(QList<SearchRules::Result> results)
{
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
    // The old index pointed into the replaced list, so each new list starts without a selection.
    m_selected = -1;
    Q_EMIT selectedIndexChanged();
    Q_EMIT stateChanged();
}

namespace {
// Wraps the text in a task that needs no request, so search() can await it like a real answer and
// skip the group.
QCoro::Task<ApiResponse> localFailure(QString text)
{
    co_return ApiResponse::localFailure(text);
}
} // namespace

QCoro::Task<ApiResponse> GlobalSearchViewModel::request(
    Kind kind, const QString &nickname, const QString &q)
{
    switch (kind) {
    case Kind::Ticket:
        return m_api.orgCall(nickname, u"/api/tickets/search"_s,
            { { u"q"_s, q }, { u"filter_type"_s, u"all"_s }, { u"page"_s, 1 }, { u"limit"_s, 10 } });
    case Kind::Contact:
    case Kind::Customer:
    case Kind::Supplier: {
        const int type = kind == Kind::Contact ? 0 : kind == Kind::Customer ? 1 : 2;
        if (!m_contactSearch) return localFailure(u"Contact search is not available"_s);
        return m_contactSearch(nickname, q, 1, 8, type);
    }
    case Kind::Agent: {
        const auto org = m_api.organisation(nickname);
        if (!org)
            return m_api.orgCall(nickname, u"/api/organizations/agent"_s); // fails before sending
        const auto url = ApiClient::orgUrl(*org,
            u"/api/organizations/"_s + UrlTools::segment(org->id) + u"/agent"_s,
            { { u"page"_s, 1 }, { u"limit"_s, 6 }, { u"q"_s, q } }, false);
        return m_api.orgRequest(url);
    }
    case Kind::TicketStatus:
        // No search text is sent here; SearchRules::fromItem() filters the statuses by name
        // instead.
        return m_api.orgCall(nickname, u"/api/ticket-status"_s, { { u"page"_s, 1 }, { u"limit"_s, 50 } });
    }
    return m_api.orgCall(nickname, QString());
}

QCoro::Task<> GlobalSearchViewModel::search(QString query)
{
    // The model can be destroyed while a request is awaited. Local copies and this guard are all
    // that may be used after a co_await until the check has passed.
    QPointer<GlobalSearchViewModel> self(this);
    const quint64 seq = ++m_seq;
    const QString nickname = m_router.currentNickname();
    if (nickname.isEmpty()) {
        m_error = ApiClient::organisationNotFound();
        setResults({});
        co_return;
    }
    m_error.clear();
    m_busy = true;
    // Clears the previous search's rows and also announces the busy state set just above.
    setResults({});
    SearchRules::Accumulator found;
    try {
        for (const Kind kind : SearchRules::order()) {
            // Awaited one by one, so the groups arrive in display order and the earlier group
            // keeps an id that two groups share.
            const ApiResponse res = co_await request(kind, nickname, query);
            // If search 5 is waiting when the query is emptied, m_seq becomes 6 and search 5 ends
            // here. The guard is tested first, since m_seq belongs to the model.
            if (!self || seq != m_seq)
                co_return; // left, or a newer search took over
            if (!res.isSuccess()) {
                qCWarning(lcShell) << "[search]" << SearchRules::typeName(kind)
                                   << "search failed:" << res.message(u"no answer"_s);
                // One failed group does not end the search; the remaining kinds are still asked
                // and m_error stays empty.
                continue;
            }
            found.add(kind, SearchRules::itemsOf(res.json()), nickname, query);
        }
    } catch (const std::exception &e) {
        qCWarning(lcShell) << "[search] failed:" << e.what();
        // The exception may come out of an await, so the same check is needed before m_error is
        // written.
        if (!self || seq != m_seq)
            co_return;
        m_error = u"Search failed. Please try again."_s;
    }
    m_busy = false;
    // Groups found before an exception are still listed. statusText() is then empty, because
    // results take precedence over the error.
    setResults(found.results());
}
