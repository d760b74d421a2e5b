// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/roles/RolesListViewModel.h"

#include "core/Router.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "team/api/RolesApi.h"
#include "team/api/TeamEndpoint.h"

#include <QPointer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows one page of roles and keeps its page number and search text in step with the route.
// setPage() and setSearch() change the members first and then the address; routeChanged() goes the
// other way and loads only when the route differs from the members, so an address written here
// causes no second load. start() must run first, since it sets the nickname that list paths and
// requests are built from. Overlapping loads are told apart by a sequence number, and only the
// newest may change the rows.
int pageFrom(const QUrlQuery &query)
{
    bool ok = false;
    const int page = query.queryItemValue(u"page"_s).toInt(&ok);
    // A missing page, "abc", "0" and "-2" all become page 1.
    return ok && page > 0 ? page : 1;
}

QString searchFrom(const QUrlQuery &query)
{
    // Full decoding undoes the percent encoding of keepInAddress(): "50%" is written as "50%25"
    // and read back as "50%". A text that did not survive the round trip would look like a new
    // search to routeChanged().
    return query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
}

} // namespace

int RoleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_roles.size());
}

QVariant RoleListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list as well as invalid indexes, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const Role &r = m_roles.at(index.row());
    switch (role) {
    case IdRole:
        return r.id;
    case NameRole:
        return r.name;
    case DescriptionRole:
        return r.description;
    case InitialRole:
        return initialOf(r.name);
    case TintRole:
        return tintFor(r.name);
    }
    return {};
}

QHash<int, QByteArray> RoleListModel::roleNames() const
{
    return { { IdRole, "roleId" }, { NameRole, "name" }, { DescriptionRole, "description" },
        { InitialRole, "initial" }, { TintRole, "tint" } };
}

void RoleListModel::setRoles(QList<Role> roles)
{
    beginResetModel();
    m_roles = std::move(roles);
    endResetModel();
}

// The 32-bit multiplication wraps on overflow, which is well defined for an unsigned type. The
// remainder is also taken unsigned and cannot be negative; an empty name leaves the start value,
// which gives tint 1.
int RoleListModel::tintFor(const QString &name)
{
    // A fixed hash (not qHash, whose seed may change between runs).
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return int(h % TintCount);
}

QString RoleListModel::initialOf(const QString &name)
{
    if (name.isEmpty()) return u"?"_s;
    // The first character as the user sees it (a surrogate pair stays whole).
    const qsizetype n = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // Uppercasing can lengthen the text: "ß" becomes "SS".
    return name.left(n).toUpper();
}

RolesListViewModel::RolesListViewModel(ApiClient &api, Router &router,
    ConfirmDialogService &confirm, ToastService &toasts, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
    , m_confirm(confirm)
    , m_toasts(toasts)
{
    connect(&m_router, &Router::changed, this, &RolesListViewModel::routeChanged);
}

RolesListViewModel::~RolesListViewModel()
{
    m_abort.abort();
}

QString RolesListViewModel::totalText() const
{
    return QString::number(m_total) + u" total"_s;
}

bool RolesListViewModel::isEmpty() const
{
    // m_loaded stays true after the first answer, so m_loading is needed to hide the empty state
    // during a reload. A failed load clears the rows too, hence the error check.
    return m_loaded && !m_loading && m_error.isEmpty() && m_rows.rowCount() == 0;
}

QString RolesListViewModel::listPath() const
{
    return u'/' + m_nickname + u"/roles"_s;
}

// Loads without comparing, unlike routeChanged(): a plain list address equals the initial page 1
// and empty search, and a comparison would skip the first load.
void RolesListViewModel::start()
{
    m_nickname = m_router.currentNickname();
    m_page = pageFrom(m_router.query());
    m_search = searchFrom(m_router.query());
    Q_EMIT searchChanged();
    load();
}

void RolesListViewModel::routeChanged()
{
    // Back and forward within the list (or a link to another of its pages).
    if (m_nickname.isEmpty() || m_router.path() != listPath()) return;
    const int page = pageFrom(m_router.query());
    const QString search = searchFrom(m_router.query());
    if (page == m_page && search == m_search) return;
    m_page = page;
    if (search != m_search) {
        m_search = search;
        Q_EMIT searchChanged();
    }
    load();
}

// Leaves out default values: page 3 with "a b" gives "?page=3&q=a%20b", page 1 without a search
// gives no query. The path check keeps a late call from replacing the address of another screen.
void RolesListViewModel::keepInAddress()
{
    if (m_router.path() != listPath()) return;
    QStringList query;
    if (m_page > 1) query.append(u"page="_s + QString::number(m_page));
    if (!m_search.isEmpty())
        query.append(u"q="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_search)));
    m_router.replace(listPath() + (query.isEmpty() ? QString() : u'?' + query.join(u'&')));
}

void RolesListViewModel::setSearch(const QString &search)
{
    if (m_search == search) return;
    m_search = search;
    Q_EMIT searchChanged();
    keepInAddress();
}

void RolesListViewModel::setPage(int page)
{
    // Only the lower bound is enforced here; load() deals with a page past the end.
    m_page = qMax(1, page);
    keepInAddress();
    load();
}

void RolesListViewModel::submitSearch()
{
    setPage(1);
}

void RolesListViewModel::previousPage()
{
    if (canGoPrevious()) setPage(m_page - 1);
}

void RolesListViewModel::nextPage()
{
    if (canGoNext()) setPage(m_page + 1);
}

QCoro::Task<> RolesListViewModel::load()
{
    QPointer<RolesListViewModel> self(this);
    const quint64 seq = ++m_seq;
    const AbortToken abort = m_abort.renew();
    m_loading = true;
    m_error.clear();
    Q_EMIT stateChanged();
    RolesApi roles(m_api);
    const ApiResponse answer = co_await roles.list(m_nickname, m_page, PageSize, m_search, abort);
    // A superseded load leaves m_loading alone, because the newer load owns it by now.
    if (!self || seq != m_seq || answer.isAborted()) co_return;
    if (!answer.isOk()) {
        m_error = TeamEndpoint::failureText(answer, u"Failed"_s);
        m_rows.setRoles({});
        m_loading = false;
        m_loaded = true;
        Q_EMIT stateChanged();
        co_return;
    }
    QList<Role> rows;
    for (const QJsonValue &v : answer.items())
        if (v.isObject()) rows.append(Role::fromJson(v.toObject()));
    const Pagination paging = answer.pagination();
    // With page 3 empty and two pages reported, this goes to page 2; if the service still reports
    // three, it steps back by one. The page number falls each time and setPage() stops at 1, so
    // the retries end. The new load publishes the state, so this one returns.
    if (rows.isEmpty() && m_page > 1) {
        // Past the end (the last row of the last page was deleted, or an old
        // link): the last page that has rows.
        setPage(paging.totalPages < m_page ? paging.totalPages : m_page - 1);
        co_return;
    }
    m_rows.setRoles(std::move(rows));
    m_totalPages = paging.totalPages;
    m_total = paging.total;
    m_loading = false;
    m_loaded = true;
    Q_EMIT stateChanged();
}

void RolesListViewModel::createRole()
{
    m_router.navigate(listPath() + u"/new"_s);
}

void RolesListViewModel::editRole(const QString &id)
{
    if (!TeamEndpoint::isPathId(id)) return;
    // Encoding keeps an id containing a slash within one path segment.
    m_router.navigate(listPath() + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

void RolesListViewModel::learnMore()
{
    m_router.navigate(u"/docs"_s);
}

// The id is held by value because it is needed after the dialog, when the caller's string may be
// gone. Deleting the only role on page 2 reloads page 2, finds no rows and moves to page 1.
QCoro::Task<> RolesListViewModel::removeTask(QString id)
{
    QPointer<RolesListViewModel> self(this);
    ConfirmDialogService::Options ask;
    ask.message = u"Are you sure you want to delete this role?"_s;
    ask.confirmText = u"Delete"_s;
    ask.destructive = true;
    const bool yes = co_await m_confirm.confirm(ask);
    if (!self || !yes) co_return;
    RolesApi roles(m_api);
    const ApiResponse answer = co_await roles.remove(m_nickname, id);
    if (!self) co_return;
    if (!answer.isOk()) {
        m_toasts.show(TeamEndpoint::failureText(answer, u"Delete failed"_s), u"error"_s);
        co_return;
    }
    co_await load();
}
