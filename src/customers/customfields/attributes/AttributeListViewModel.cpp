// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/attributes/AttributeListViewModel.h"

#include "customers/CustomersLogging.h"
#include "service/Envelope.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the state behind a paged attribute table and its create/edit dialog, and runs the list,
// save and delete requests as coroutines. load() asks the API for one page of the requested types,
// and rows() then narrows that page by the search text without another request. Row numbers from
// the view are resolved against filtered(), the same sequence rows() is built from. Saves and
// deletes that go through end in load(), so the table is refilled from the service, not patched
// locally. The changed() signal covers the list and dialogChanged() the dialog.
QString localDateTime(const QString &iso)
{
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Text that doesn't parse as a date is shown as it came; only an empty string becomes "-".
    if (!t.isValid()) return iso.isEmpty() ? u"-"_s : iso;
    return QLocale().toString(t.toLocalTime(), QLocale::ShortFormat);
}

// Refused: a non-2xx status, or a 2xx whose `success` is false.
bool refused(const ApiResponse &res)
{
    return !res.isOk() || !Envelope::successFlag(res.json());
}

} // namespace

AttributeListViewModel::AttributeListViewModel(AttributeApi &api, ToastService &toasts,
    ConfirmDialogService &confirm, QString nickname, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_toasts(toasts)
    , m_confirm(confirm)
    , m_nickname(std::move(nickname))
{ }

AttributeListViewModel::~AttributeListViewModel()
{
    // The list request takes its token from m_abort, so a load still running is cancelled here.
    // The coroutines also check their QPointer after a wait, because they can resume once this
    // object is gone.
    m_abort.abort();
}

// Starts no load: changed() makes the view read rows() again, and filtering happens there on the
// page already held.
void AttributeListViewModel::setSearch(const QString &v)
{
    if (m_search == v) return;
    m_search = v;
    Q_EMIT changed();
}

void AttributeListViewModel::setTypeFilter(int v)
{
    // -1 means all types, so the accepted range is -1 to Count - 1. An unchanged value stops here
    // too and costs no request.
    if (v < -1 || v >= AttributeType::Count || v == m_typeFilter) return;
    m_typeFilter = v;
    // Set directly, not through setPage(), so that a filter change causes one load and not two.
    // The old page number may not exist under the new filter.
    m_page = 1;
    Q_EMIT changed();
    load();
}

// The extra first entry puts each type name one position later than in typeNames().
QStringList AttributeListViewModel::filterNames() const
{
    return QStringList { u"All"_s } + AttributeType::names();
}

QStringList AttributeListViewModel::typeNames() const
{
    return AttributeType::names();
}

QStringList AttributeListViewModel::entryTypeNames() const
{
    return AttributeEntryType::names();
}

QStringList AttributeListViewModel::statusNames() const
{
    return AttributeEntryStatus::names();
}

QString AttributeListViewModel::totalText() const
{
    return u"Total: "_s + QString::number(m_total);
}

QString AttributeListViewModel::pageText() const
{
    return u"Page "_s + QString::number(m_page) + u" / "_s + QString::number(m_pages);
}

QList<Attribute> AttributeListViewModel::filtered() const
{
    // Only the needle is trimmed and lowercased here; it is compared with searchText() as that
    // returns it. A search of spaces alone counts as no search.
    const QString needle = m_search.trimmed().toLower();
    if (needle.isEmpty()) return m_items;
    QList<Attribute> out;
    for (const Attribute &a : m_items) {
        if (a.searchText().contains(needle)) out.append(a);
    }
    return out;
}

// Keeps the order of filtered(), which is what makes a row index valid for openEdit() and
// removeFlow().
QVariantList AttributeListViewModel::rows() const
{
    QVariantList out;
    for (const Attribute &a : filtered())
        out.append(QVariantMap { { u"id"_s, a.id }, { u"name"_s, a.name },
            { u"type"_s, a.attributeType }, { u"entryType"_s, a.entryType },
            { u"status"_s, a.entryStatus },
            { u"createdBy"_s, a.createdBy.isEmpty() ? u"-"_s : a.createdBy },
            { u"created"_s, localDateTime(a.createdAt) } });
    return out;
}

// A filter of 2 gives { 2 }; a filter of -1 gives every number from 0 to Count - 1.
QList<int> AttributeListViewModel::requestedTypes() const
{
    if (m_typeFilter >= 0) return { m_typeFilter };
    QList<int> all;
    for (int t = 0; t < AttributeType::Count; ++t) all.append(t);
    return all;
}

// --- loading ----------------------------------------------------------------

void AttributeListViewModel::reload()
{
    load();
}

void AttributeListViewModel::setPage(int page)
{
    // Only the lower bound is enforced: setPage(0) on page 1 becomes 1 and does nothing. A page
    // beyond the end is requested as it is, and load() steps back if it comes back empty while
    // rows exist.
    page = qMax(1, page);
    if (page == m_page) return;
    m_page = page;
    Q_EMIT changed();
    load();
}

void AttributeListViewModel::submitSearch()
{
    // On page 1 the search already applies to the loaded rows, so there is nothing to fetch.
    if (m_page == 1) return;
    setPage(1);
}

void AttributeListViewModel::previous()
{
    if (canPrevious()) setPage(m_page - 1);
}

void AttributeListViewModel::next()
{
    if (canNext()) setPage(m_page + 1);
}

QCoro::Task<> AttributeListViewModel::load()
{
    QPointer<AttributeListViewModel> self(this);
    // Numbers this load so that a later one outdates it. If loads 4 and 5 overlap, the answer to 4
    // finds m_loadSeq at 5 and is dropped.
    const int seq = ++m_loadSeq;
    m_loading = true;
    Q_EMIT changed();
    const ApiResponse res
        = co_await m_api.list(m_nickname, requestedTypes(), m_page, PageSize, m_abort.renew());
    // self must be tested first, since m_loadSeq is a member and can't be read after destruction.
    // An outdated load leaves m_loading set, because the newer one still runs and will clear it.
    if (!self || seq != m_loadSeq || res.isAborted()) co_return;
    m_loading = false;
    // A 404 is treated as an empty list, not as an error. Other failures keep the rows and totals
    // from the previous load and only set m_error.
    if (res.status() == 404) {
        m_items.clear();
        m_total = 0;
        m_pages = 1;
        m_error.clear();
    } else if (!res.isSuccess()) {
        m_error = res.message(u"Failed to fetch attributes"_s);
        qCWarning(lcCustomers) << "[customers] attributes did not load:" << m_error;
    } else {
        const AttributePage page = AttributePage::fromBody(res.json());
        m_error.clear();
        m_total = page.total;
        m_pages = page.totalPages;
        m_items = page.items;
        // Past the last page (its last row was deleted): step back to the last page with rows.
        if (m_items.isEmpty() && m_page > 1 && m_total > 0) {
            // With 21 rows, deleting the only one on page 3 leaves 2 pages, and qMin(2, 2) loads
            // page 2. From page 5 of 2, qMin(4, 2) goes straight to 2. The page gets smaller with
            // each retry, so the recursion ends.
            m_page = qMin(m_page - 1, m_pages);
            Q_EMIT changed();
            co_await load();
            co_return;
        }
    }
    Q_EMIT changed();
}

// --- the dialog ---------------------------------------------------------------

QString AttributeListViewModel::dialogTitle() const
{
    return (m_editId.isEmpty() ? u"Create"_s : u"Edit"_s) + u" Attribute"_s;
}

// The equality test keeps a two-way binding from signalling again when the view writes back the
// value it has just read.
#define OMBREL_DIALOG_SETTER(Setter, Type, member)                                                 \
    void AttributeListViewModel::Setter(Type v)                                                    \
    {                                                                                              \
        if (member == v) return;                                                                   \
        member = v;                                                                                \
        Q_EMIT dialogChanged();                                                                    \
    }
OMBREL_DIALOG_SETTER(setName, const QString &, m_name)
OMBREL_DIALOG_SETTER(setDescription, const QString &, m_description)
OMBREL_DIALOG_SETTER(setAttributeType, int, m_type)
OMBREL_DIALOG_SETTER(setEntryType, int, m_entryType)
OMBREL_DIALOG_SETTER(setEntryStatus, int, m_entryStatus)
#undef OMBREL_DIALOG_SETTER

void AttributeListViewModel::openCreate()
{
    m_editId.clear();
    m_name.clear();
    m_description.clear();
    // A new attribute starts with the type being filtered on, or Tag when all types are listed.
    m_type = m_typeFilter >= 0 ? m_typeFilter : int(AttributeType::Tag);
    m_entryType = 1;
    m_entryStatus = 0;
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void AttributeListViewModel::openEdit(int row)
{
    // A local copy of the visible rows; the reference taken from it below stays valid until the
    // function returns.
    const QList<Attribute> shown = filtered();
    if (row < 0 || row >= shown.size()) return;
    const Attribute &a = shown.at(row);
    m_editId = a.id;
    m_name = a.name;
    m_description = a.description;
    const int fallback = m_typeFilter >= 0 ? m_typeFilter : int(AttributeType::Tag);
    // The record holds its type, entry type and status in a form that number() must translate. One
    // it can't translate falls back to the same defaults openCreate() uses.
    m_type = AttributeType::number(a.attributeType).value_or(fallback);
    m_entryType = AttributeEntryType::number(a.entryType).value_or(1);
    m_entryStatus = AttributeEntryStatus::number(a.entryStatus).value_or(0);
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void AttributeListViewModel::closeDialog()
{
    if (!m_dialogOpen) return;
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
}

void AttributeListViewModel::save()
{
    saveFlow();
}

QCoro::Task<bool> AttributeListViewModel::saveFlow()
{
    QPointer<AttributeListViewModel> self(this);
    // Nothing suspends between this test and setting m_saving, so a second click during a save
    // returns false and sends nothing.
    if (m_saving) co_return false;
    if (m_name.trimmed().isEmpty()) {
        m_toasts.show(u"Name is required"_s, u"warning"_s);
        co_return false;
    }
    // Built before the request, so edits made in the dialog while it runs don't alter what is
    // sent.
    const QJsonObject body { { u"name"_s, m_name.trimmed() },
        { u"description"_s, m_description.trimmed() }, { u"attribute_type"_s, m_type },
        { u"entry_type"_s, m_entryType }, { u"entry_status"_s, m_entryStatus } };
    m_saving = true;
    Q_EMIT dialogChanged();
    // Not one conditional expression: GCC 12 mis-builds co_await inside ?:.
    ApiResponse res;
    if (m_editId.isEmpty())
        res = co_await m_api.create(m_nickname, body);
    else
        res = co_await m_api.update(m_nickname, m_editId, m_type, body);
    if (!self) co_return false;
    m_saving = false;
    if (refused(res)) {
        m_toasts.show(res.message(u"Failed to save"_s), u"error"_s);
        Q_EMIT dialogChanged();
        co_return false;
    }
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
    // Returns to the first page whichever page was showing, for edits as well as new attributes.
    m_page = 1;
    co_await load();
    co_return true;
}

void AttributeListViewModel::remove(int row)
{
    removeFlow(row);
}

QCoro::Task<bool> AttributeListViewModel::removeFlow(int row)
{
    QPointer<AttributeListViewModel> self(this);
    const QList<Attribute> shown = filtered();
    if (row < 0 || row >= shown.size()) co_return false;
    // Copied because the list may be reloaded while the question is open; the row number could
    // then point to another attribute.
    const Attribute a = shown.at(row);
    ConfirmDialogService::Options ask;
    ask.message = u"Are you sure you want to delete this attribute?"_s;
    ask.confirmText = u"Delete"_s;
    ask.destructive = true;
    const bool yes = co_await m_confirm.confirm(ask);
    if (!self || !yes) co_return false;
    // The API needs the type number next to the id. It comes from the record, and from the filter
    // or Tag only if the record's type isn't recognised.
    const int type = AttributeType::number(a.attributeType)
                         .value_or(m_typeFilter >= 0 ? m_typeFilter : int(AttributeType::Tag));
    const ApiResponse res = co_await m_api.remove(m_nickname, a.id, type);
    if (!self) co_return false;
    if (refused(res)) {
        m_toasts.show(res.message(u"Delete failed"_s), u"error"_s);
        co_return false;
    }
    // Reloads the current page; if the delete emptied it, load() moves back.
    co_await load();
    co_return true;
}
