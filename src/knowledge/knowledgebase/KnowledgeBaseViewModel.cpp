// SPDX-License-Identifier: GPL-3.0-or-later
#include "knowledge/knowledgebase/KnowledgeBaseViewModel.h"

#include "core/Router.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Keeps the view's copy of one organisation's knowledge base in step with the service, and runs
// the create, edit and delete flows as coroutines. Page and filters live in members that fetch()
// reads into a query; the answer replaces the entries and totals, and listChanged makes the view
// read them again. The dialog edits a single draft, whose id decides between creating and
// updating. A successful save or delete fetches the list again instead of patching it. The object
// can be destroyed while a request waits, so each coroutine holds a QPointer to it and tests that
// on resuming.
QVariantMap choice(const QString &value, const QString &label)
{
    return { { u"value"_s, value }, { u"label"_s, label } };
}
} // namespace

KnowledgeBaseViewModel::KnowledgeBaseViewModel(ApiClient &api, Router &router,
    ToastService &toasts, ConfirmDialogService &confirm,
    std::function<void(const QString &)> openUrl, QString nickname, QObject *parent)
    : QObject(parent)
    , m_kb(api)
    , m_router(router)
    , m_toasts(toasts)
    , m_confirm(confirm)
    , m_openUrl(std::move(openUrl))
    , m_nickname(std::move(nickname))
{ }

KnowledgeBaseViewModel::~KnowledgeBaseViewModel()
{
    m_listAbort.abort();
}

void KnowledgeBaseViewModel::start()
{
    // Neither task is awaited, so both requests run side by side and may finish in either order.
    fetch();
    fetchProducts();
}

// --- the list ---------------------------------------------------------------

QCoro::Task<> KnowledgeBaseViewModel::fetch()
{
    QPointer<KnowledgeBaseViewModel> self(this);
    // Compared again after the wait. If this fetch takes 5 and a filter change then starts number
    // 6, the answer to 5 finds m_seq at 6 and returns, leaving the loading flag for 6 to clear.
    const quint64 seq = ++m_seq;
    m_loading = true;
    m_error.clear();
    // Announces the loading state before the wait. m_entries is not cleared yet, so the former
    // rows stay readable until the answer comes.
    Q_EMIT listChanged();

    KbListQuery query;
    query.page = m_page;
    query.limit = KbRules::PageSize;
    query.q = m_search;
    query.visibility = m_visibility;
    query.product = m_product;
    // The test after the wait looks at self first, because m_seq is a member and cannot be read
    // once the object is gone.
    const ApiResponse res = co_await m_kb.list(m_nickname, query, m_listAbort.renew());
    // Left, or a newer fetch started: that one owns the list, the error and the flag.
    if (!self || seq != m_seq || res.isAborted()) co_return;

    m_loading = false;
    // A 404 counts as an empty knowledge base, not as a failure: m_error stays empty and the view
    // can show its empty panel.
    if (res.status() == 404) {
        m_entries.clear();
        m_total = 0;
        m_totalPages = 1;
    } else if (!res.isOk()) {
        m_entries.clear();
        // With a status, the text comes from message(); with status 0 it is the error text of the
        // response, or "Network error" when that is empty. The totals keep their former values
        // here.
        m_error = res.status() != 0 ? res.message(u"Failed to fetch knowledge base"_s)
            : res.errorText().isEmpty()  ? u"Network error"_s
                                         : res.errorText();
    } else {
        const KbListPage page = KbListPage::fromBody(res.json(), KbRules::PageSize);
        m_entries = page.entries;
        m_total = page.total;
        m_totalPages = page.totalPages;
        // The page ran empty (its last entry was deleted): step back to the last one with rows.
        if (m_entries.isEmpty() && m_page > 1 && m_page > m_totalPages) {
            // On page 3, an empty answer with 2 total pages leads to a fetch of page 2. That fetch
            // emits listChanged itself, hence the early return. The page number drops on each such
            // retry and cannot go below 1, so the retries end.
            m_page = m_totalPages;
            fetch();
            co_return;
        }
    }
    Q_EMIT listChanged();
}

QCoro::Task<> KnowledgeBaseViewModel::fetchProducts()
{
    QPointer<KnowledgeBaseViewModel> self(this);
    const ApiResponse res = co_await m_kb.products(m_nickname);
    if (!self || !res.isOk()) co_return; // silent: the product filter and column stay hidden
    m_products = KbProduct::listFromJson(res.data());
    Q_EMIT productsChanged();
    // entries() looks up product labels in m_products, so rows that arrived before the products
    // must be read again.
    Q_EMIT listChanged();
}

QVariantList KnowledgeBaseViewModel::entries() const
{
    QVariantList out;
    for (const KbEntry &e : m_entries) {
        // Trimmed once, so the link given to the view is the same text that isOpenableLink()
        // judged.
        const QString link = e.link.trimmed();
        out.append(QVariantMap { { u"id"_s, e.id }, { u"question"_s, e.question },
            { u"answer"_s, e.answer }, { u"tags"_s, e.tags },
            { u"visibility"_s, e.displayVisibility() },
            { u"visibilityLabel"_s, KbVisibility::badgeLabel(e.visibility) },
            { u"link"_s, link }, { u"linkOpenable"_s, KbRules::isOpenableLink(link) },
            { u"product"_s, e.product },
            { u"productLabel"_s,
                e.product.isEmpty() ? QString() : KbRules::productLabel(m_products, e.product) },
            { u"needsProduct"_s, e.needsProduct } });
    }
    return out;
}

QString KnowledgeBaseViewModel::pageText() const
{
    return u"Page "_s + QString::number(m_page) + u" of "_s + QString::number(m_totalPages);
}

QString KnowledgeBaseViewModel::emptyHeading() const
{
    return KbRules::emptyHeading(m_visibility, m_product);
}

QString KnowledgeBaseViewModel::emptyText() const
{
    return KbRules::emptyText(m_visibility, m_product, m_products);
}

void KnowledgeBaseViewModel::setSearchText(const QString &text)
{
    // Typing alone does not fetch: Enter does (submitSearch).
    if (text == m_search) return;
    m_search = text;
    Q_EMIT filtersChanged();
}

void KnowledgeBaseViewModel::submitSearch()
{
    // The old page number belongs to the old results. There is no equality test here, so pressing
    // Enter on unchanged text fetches again.
    m_page = 1;
    fetch();
}

void KnowledgeBaseViewModel::setVisibilityFilter(const QString &value)
{
    if (value == m_visibility) return;
    m_visibility = value;
    // Assigned directly: setPage() would start a fetch of its own, in addition to the one below.
    m_page = 1;
    Q_EMIT filtersChanged();
    fetch();
}

void KnowledgeBaseViewModel::setProductFilter(const QString &value)
{
    if (value == m_product) return;
    m_product = value;
    m_page = 1;
    Q_EMIT filtersChanged();
    fetch();
}

QVariantList KnowledgeBaseViewModel::visibilityChoices() const
{
    return { choice({}, u"All articles"_s), choice(u"internal"_s, u"Internal only"_s),
        choice(u"public"_s, u"Public"_s) };
}

QVariantList KnowledgeBaseViewModel::productFilterChoices() const
{
    QVariantList out { choice({}, u"All products"_s),
        choice(QString::fromLatin1(KbListQuery::NeedsProduct), u"Needs product"_s) };
    for (const KbProduct &p : m_products)
        out.append(choice(p.value, p.label));
    return out;
}

QVariantList KnowledgeBaseViewModel::productChoices() const
{
    QVariantList out;
    for (const KbProduct &p : m_products)
        out.append(choice(p.value, KbRules::pickerLabel(p)));
    return out;
}

void KnowledgeBaseViewModel::setPage(int page)
{
    // On page 5 of 5, nextPage() asks for 6, the clamp gives 5 back, and the next line returns
    // without a fetch.
    page = std::clamp(page, 1, m_totalPages);
    if (page == m_page) return;
    m_page = page;
    fetch();
}

void KnowledgeBaseViewModel::previousPage()
{
    setPage(m_page - 1);
}

void KnowledgeBaseViewModel::nextPage()
{
    setPage(m_page + 1);
}

bool KnowledgeBaseViewModel::openLink(const QString &link)
{
    // The caller passes the text itself, so it is tested here too, whatever linkOpenable said. The
    // result is true for an accepted link even when no m_openUrl was supplied.
    if (!KbRules::isOpenableLink(link)) return false;
    if (m_openUrl) m_openUrl(link.trimmed());
    return true;
}

void KnowledgeBaseViewModel::learnMore()
{
    m_router.navigate(u"/docs"_s);
}

// --- the dialog -------------------------------------------------------------

QString KnowledgeBaseViewModel::dialogTitle() const
{
    return (editing() ? u"Edit"_s : u"Create"_s) + u" Knowledge Base Entry"_s;
}

QString KnowledgeBaseViewModel::dialogDescription() const
{
    return (editing() ? u"Update"_s : u"Add"_s)
        + u" the product, question, answer, link, tags and visibility. Click save when done."_s;
}

// Each use defines a setter for one draft field. The equality test keeps a two-way bound input
// from setting off another dialogChanged when it writes back the value it has just read.
#define OMBREL_DRAFT_SETTER(Setter, field)                                                     \
    void KnowledgeBaseViewModel::Setter(const QString &v)                                      \
    {                                                                                          \
        if (m_draft.field == v) return;                                                        \
        m_draft.field = v;                                                                     \
        Q_EMIT dialogChanged();                                                                \
    }
OMBREL_DRAFT_SETTER(setQuestion, question)
OMBREL_DRAFT_SETTER(setAnswer, answer)
OMBREL_DRAFT_SETTER(setLink, link)
OMBREL_DRAFT_SETTER(setTagsText, tagsText)
OMBREL_DRAFT_SETTER(setProduct, product)
#undef OMBREL_DRAFT_SETTER

void KnowledgeBaseViewModel::setVisibility(const QString &v)
{
    // " Public " is stored as "public", and an unknown value leaves the draft alone. There is no
    // equality test as in the other setters: picking the value already shown must still set
    // includeVisibility.
    const QString value = KbVisibility::normalise(v);
    if (!KbVisibility::isValid(value)) return;
    m_draft.visibility = value;
    m_draft.includeVisibility = true; // a chosen value is always sent
    Q_EMIT dialogChanged();
}

void KnowledgeBaseViewModel::openCreate()
{
    // Replaces the whole draft, so neither the text nor the id of an earlier edit carries over.
    m_draft = KbDraft();
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void KnowledgeBaseViewModel::openEdit(const QString &id)
{
    edit(id);
}

// Takes the id by value: the coroutine keeps its own copy, while a reference could dangle after
// the wait. The dialog opens only when the record has loaded; on failure the draft and the dialog
// stay as they were.
QCoro::Task<> KnowledgeBaseViewModel::edit(QString id)
{
    QPointer<KnowledgeBaseViewModel> self(this);
    const ApiResponse res = co_await m_kb.get(m_nickname, id);
    if (!self) co_return;
    if (!res.isOk()) {
        m_toasts.show(res.message(u"Failed to load"_s), u"error"_s);
        co_return;
    }
    const QJsonValue data = res.data();
    // Takes data() when it is an object and otherwise the answer's own object, so a wrapped and a
    // bare record both load.
    const QJsonObject record = data.isObject() ? data.toObject() : res.object();
    m_draft = KbDraft::fromEntry(KbEntry::fromJson(record));
    // Without an id editing() would be false, and saving would create a second entry instead of
    // updating this one.
    if (m_draft.id.isEmpty()) m_draft.id = id;
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void KnowledgeBaseViewModel::closeDialog()
{
    if (!m_dialogOpen) return;
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
}

void KnowledgeBaseViewModel::save()
{
    saveDraft();
}

QCoro::Task<bool> KnowledgeBaseViewModel::saveDraft()
{
    if (m_saving) co_return false;
    const QString problem = KbRules::validate(m_draft, hasProducts());
    if (!problem.isEmpty()) {
        m_toasts.show(problem, u"warning"_s);
        co_return false;
    }
    QPointer<KnowledgeBaseViewModel> self(this);
    // Mode and body are fixed before the wait, because the draft can still change while the
    // request runs and the success message must describe what was sent.
    const bool wasEditing = editing();
    const QJsonObject body = KbRules::writeBody(m_draft);
    m_saving = true;
    Q_EMIT dialogChanged();
    // One co_await per statement: gcc 12 miscompiles co_await inside a conditional expression.
    ApiResponse res;
    if (wasEditing)
        res = co_await m_kb.update(m_nickname, m_draft.id, body);
    else
        res = co_await m_kb.create(m_nickname, body);
    if (!self) co_return false;
    m_saving = false;
    if (!res.isSuccess()) {
        // The dialog stays open with what was typed.
        m_toasts.show(res.message(u"Failed to save"_s), u"error"_s);
        Q_EMIT dialogChanged();
        co_return false;
    }
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
    m_toasts.show(KbRules::savedMessage(wasEditing, body), u"success"_s);
    fetch();
    co_return true;
}

void KnowledgeBaseViewModel::remove(const QString &id)
{
    deleteEntry(id);
}

QCoro::Task<> KnowledgeBaseViewModel::deleteEntry(QString id)
{
    QPointer<KnowledgeBaseViewModel> self(this);
    ConfirmDialogService::Options o;
    o.message = u"Are you sure you want to delete this entry?"_s;
    o.confirmText = u"Delete"_s;
    o.destructive = true;
    // The object can go away while the question is open as well as during the request, so self is
    // tested after both waits.
    const bool yes = co_await m_confirm.confirm(o);
    if (!self || !yes) co_return;
    const ApiResponse res = co_await m_kb.remove(m_nickname, id);
    if (!self) co_return;
    if (!res.isOk()) {
        m_toasts.show(res.message(u"Delete failed"_s), u"error"_s);
        co_return;
    }
    // The last entry of the last page: the page is gone, show the one before.
    if (m_entries.size() == 1 && m_page > 1 && m_page == m_totalPages) --m_page;
    // After the only entry on page 3 of 3 is deleted, this asks for page 2. If the list shrank in
    // some other way, the step back inside fetch() covers it.
    fetch();
}
