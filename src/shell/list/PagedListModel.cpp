// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/list/PagedListModel.h"

#include "core/Router.h"
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"

#include <QPointer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs a paged, searchable list whose page and search text can live in the address. Reloads,
// paging, searches, address changes and the reload after a delete all end in run(), which sets the
// page, writes the address, awaits the subclass's fetch() and resets the rows. m_seq lets only the
// newest run() touch the state after its wait. m_writingAddress stops the model's own address
// change from coming back through followAddress() as a second load.
const QString PageKey = u"page"_s;
const QString QueryKey = u"q"_s;

// A missing, non-numeric, zero or negative page reads as 1: "3" gives 3, while "abc" and "-2" give
// 1.
int pageOf(const QUrlQuery &query)
{
    bool ok = false;
    const int page = query.queryItemValue(PageKey, QUrl::FullyDecoded).toInt(&ok);
    return ok && page > 0 ? page : 1;
}
} // namespace

PagedListModel::PagedListModel(Options options, QObject *parent)
    : QAbstractListModel(parent)
    , m_options(std::move(options))
{
    if (!m_options.scheduler) m_options.scheduler = &Scheduler::system();
    m_options.pageSize = std::max(1, m_options.pageSize);
    Router &router = *m_options.router;
    // Path and nickname are fixed here for the model's lifetime; the path later tells whether the
    // address still belongs to this list.
    m_path = router.path();
    m_nickname = router.currentNickname();
    if (m_options.syncAddress) {
        m_page = pageOf(router.query());
        m_query = router.query().queryItemValue(QueryKey, QUrl::FullyDecoded);
        connect(&router, &Router::changed, this, &PagedListModel::followAddress);
    }
}

PagedListModel::~PagedListModel()
{
    // The scheduled callback captures this, so it must not outlive the model.
    cancelSearch();
    // Raised before abort(): should the abort resume a waiting run() at once, its QPointer is
    // still set during this destructor, and only the outdated number makes it leave.
    ++m_seq;
    m_abort.abort();
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const auto name = roleNames().value(role);
    if (name.isEmpty()) return {};
    // Taken from the position rather than from the row's map, so readRow() need not supply it.
    if (name == "rowIndex") return index.row();
    return m_rows.at(index.row()).value(QString::fromUtf8(name));
}

QHash<int, QByteArray> PagedListModel::roleNames() const
{
    // Built on first use because roleKeys() is pure virtual and cannot be called from the base
    // constructor. Two keys get UserRole + 1 and + 2, and rowIndex gets + 3.
    if (m_roles.isEmpty()) {
        int role = Qt::UserRole + 1;
        for (const QString &key : roleKeys())
            m_roles.insert(role++, key.toUtf8());
        m_roles.insert(role, "rowIndex");
    }
    return m_roles;
}

QVariantMap PagedListModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap();
}

QJsonObject PagedListModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : QJsonObject();
}

int PagedListModel::placeholderCount() const
{
    if (!m_loading) return 0;
    return m_rows.isEmpty() ? m_options.pageSize : int(m_rows.size());
}

void PagedListModel::setSearchDelayMs(int ms)
{
    ms = std::max(0, ms);
    if (ms == m_options.searchDelayMs) return;
    m_options.searchDelayMs = ms;
    Q_EMIT searchDelayMsChanged();
}

void PagedListModel::setQuery(const QString &query)
{
    if (query == m_query) return;
    const bool changed = query.trimmed() != m_query.trimmed();
    m_query = query;
    Q_EMIT queryChanged();
    if (changed) scheduleSearch();
}

void PagedListModel::scheduleSearch()
{
    // Dropping the pending timer is what restarts the delay at each change.
    cancelSearch();
    m_searchTimer = m_options.scheduler->schedule(m_options.searchDelayMs, [this] {
        // The timer has fired, so its id is forgotten before run() calls cancelSearch().
        m_searchTimer = 0;
        run(1, Address::Replace, Mode::Plain);
    });
}

void PagedListModel::cancelSearch()
{
    if (m_searchTimer) m_options.scheduler->cancel(m_searchTimer);
    m_searchTimer = 0;
}

void PagedListModel::reload()
{
    run(m_page, Address::Keep, Mode::Plain);
}

void PagedListModel::searchNow()
{
    run(1, Address::Replace, Mode::Plain);
}

void PagedListModel::prevPage()
{
    if (hasPrev()) goToPage(m_page - 1);
}

void PagedListModel::nextPage()
{
    // Until an answer arrives totalPages is 1, so this does nothing.
    if (hasNext()) goToPage(m_page + 1);
}

void PagedListModel::goToPage(int page)
{
    load(page);
}

QCoro::Task<> PagedListModel::load(int page)
{
    page = std::max(1, page);
    // Loading the page already shown leaves the address alone and adds no history entry.
    return run(page, page == m_page ? Address::Keep : Address::Navigate, Mode::Plain);
}

void PagedListModel::setLoading(bool loading)
{
    if (loading == m_loading) return;
    m_loading = loading;
    Q_EMIT stateChanged();
}

void PagedListModel::writeAddress(Address address)
{
    if (address == Address::Keep || !m_options.syncAddress) return;
    Router &router = *m_options.router;
    if (router.path() != m_path) return; // the user has left this list
    // Starts from the current query so that parameters other than page and search survive.
    QUrlQuery query = router.query();
    query.removeAllQueryItems(PageKey);
    query.removeAllQueryItems(QueryKey);
    const QString text = m_query.trimmed();
    // Encoded before it is added, because a raw "&" would split the query: "a&b" becomes "a%26b".
    if (!text.isEmpty()) query.addQueryItem(QueryKey, QString::fromLatin1(QUrl::toPercentEncoding(text)));
    if (m_page > 1) query.addQueryItem(PageKey, QString::number(m_page));
    const QString encoded = query.toString(QUrl::FullyEncoded);
    const QString location = encoded.isEmpty() ? m_path : m_path + u'?' + encoded;
    if (location == router.location()) return;
    m_writingAddress = true;
    if (address == Address::Navigate)
        router.navigate(location);
    else
        router.replace(location);
    m_writingAddress = false;
}

void PagedListModel::followAddress()
{
    Router &router = *m_options.router;
    if (m_writingAddress || router.path() != m_path) return;
    const int page = pageOf(router.query());
    const QString query = router.query().queryItemValue(QueryKey, QUrl::FullyDecoded);
    // The address holds the trimmed text, so trimmed forms are compared; otherwise a trailing
    // space in the field would count as a change.
    if (page == m_page && query == m_query.trimmed()) return;
    if (query != m_query.trimmed()) {
        m_query = query;
        Q_EMIT queryChanged();
    }
    run(page, Address::Keep, Mode::Plain);
}

QCoro::Task<> PagedListModel::run(int page, Address address, Mode mode)
{
    QPointer<PagedListModel> self(this);
    // This load already uses the current text, so a pending search would only repeat it.
    cancelSearch();
    // Numbered before m_abort.renew(), so that an older run() resumed by the abort already finds
    // itself out of date.
    const quint64 seq = ++m_seq;
    if (page != m_page) {
        // Set before writeAddress(), which reads it. The new number shows while the old rows
        // remain, and it stays if the load fails.
        m_page = page;
        Q_EMIT pagingChanged();
    }
    writeAddress(address);

    PageRequest request;
    request.page = page;
    request.limit = m_options.pageSize;
    request.query = m_query.trimmed();
    request.abort = m_abort.renew();
    m_error.clear();
    m_loading = true;
    Q_EMIT stateChanged();

    const ApiResponse res = co_await fetch(request);
    if (!self || seq != m_seq) co_return; // gone, or a newer load owns the list
    // An aborted load is not a failure: it leaves no error text and does not emit settled().
    if (res.isAborted()) {
        setLoading(false);
        co_return;
    }
    if (!res.isSuccess()) {
        m_error = res.message(m_options.failureText);
        m_loading = false;
        Q_EMIT stateChanged();
        Q_EMIT settled();
        co_return;
    }

    const QJsonArray items = res.items();
    const Pagination paging = res.pagination();
    if (mode == Mode::StepBackWhenEmpty && items.isEmpty() && page > 1) {
        // The delete emptied this page: go to the last page that still has rows.
        const int last = std::max(1, paging.totalPages);
        // If page 3 is emptied and the answer reports 20 rows on 2 pages, the target is 2. Without
        // a usable total it is the page before. The target is always lower than the current page,
        // so the recursion ends at page 1 at the latest.
        const int target = paging.total > 0 && last < page ? last : page - 1;
        // The inner run() takes a newer number and finishes the state, so this one returns without
        // touching it. Replacing keeps the emptied page out of the history.
        co_await run(target, Address::Replace, mode);
        co_return;
    }

    beginResetModel();
    m_rows.clear();
    m_items.clear();
    for (const QJsonValue &value : items) {
        // Skipped before either list grows, so m_rows and m_items keep matching indexes.
        if (!value.isObject()) continue;
        m_items.append(value.toObject());
        m_rows.append(readRow(m_items.last()));
    }
    endResetModel();
    m_totalPages = std::max(1, paging.totalPages);
    m_total = paging.total;
    m_loaded = true;
    m_loading = false;
    Q_EMIT pagingChanged();
    Q_EMIT stateChanged();
    Q_EMIT settled();
}

QCoro::Task<bool> PagedListModel::remove(Removal removal)
{
    QPointer<PagedListModel> self(this);
    if (m_options.confirm && !removal.confirm.message.isEmpty()) {
        const bool yes = co_await m_options.confirm->confirm(removal.confirm);
        // The model may be destroyed while the question is open, so self is tested before the
        // members are used again.
        if (!self || !yes) co_return false;
    }
    if (!removal.send) co_return false;
    const auto send = removal.send;
    const ApiResponse res = co_await send();
    if (!self) co_return false;
    if (!res.isSuccess()) {
        if (m_options.toasts) m_options.toasts->show(res.message(removal.failureText), u"error"_s);
        co_return false;
    }
    if (m_options.toasts && !removal.successText.isEmpty())
        m_options.toasts->show(removal.successText, u"success"_s);
    // Reads the page as it is now, since the user may have moved on while the delete was under
    // way.
    co_await run(m_page, Address::Keep, Mode::StepBackWhenEmpty);
    // Reports the delete alone: a failed reload still returns true. No member is used after the
    // wait, so self needs no further check.
    co_return true;
}
