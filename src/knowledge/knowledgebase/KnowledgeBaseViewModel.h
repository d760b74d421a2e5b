// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "knowledge/api/KnowledgeBaseApi.h"
#include "knowledge/knowledgebase/KbRules.h"
#include "knowledge/records/KnowledgeRecords.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <qcorotask.h>
#include <qqmlintegration.h>

// Presents one organisation's knowledge base to QML as properties, change signals and invokable
// actions. The properties that can change are grouped under four signals, for the list, the
// filters, the products and the dialog, so one emission makes QML read a whole group again.
// Getters return members or compute their value from them on each read, and the dialog fields all
// come from a single draft. The invokables start coroutines that update the members and then emit
// the signal of the group.
class ApiClient;
class ConfirmDialogService;
class Router;
class ToastService;

/// The knowledge base of one organisation: a page of entries with the search, visibility and
/// product filters, and the create/edit dialog. Every list fetch takes the next sequence number
/// and aborts the one before; an answer to an older fetch is dropped without touching the list.
class KnowledgeBaseViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by KnowledgeServices")
    Q_PROPERTY(QString nickname READ nickname CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(QString error READ error NOTIFY listChanged)
    /// The entries of the page, each {id, question, answer, tags, visibility, visibilityLabel,
    /// link, linkOpenable, product, productLabel, needsProduct}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY listChanged)
    Q_PROPERTY(int page READ page NOTIFY listChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY listChanged)
    Q_PROPERTY(int total READ total NOTIFY listChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY listChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY listChanged)
    Q_PROPERTY(QString emptyHeading READ emptyHeading NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(QString visibilityFilter READ visibilityFilter WRITE setVisibilityFilter NOTIFY
            filtersChanged)
    Q_PROPERTY(QString productFilter READ productFilter WRITE setProductFilter NOTIFY filtersChanged)
    /// Each {value, label}.
    Q_PROPERTY(QVariantList visibilityChoices READ visibilityChoices CONSTANT)
    Q_PROPERTY(QVariantList productFilterChoices READ productFilterChoices NOTIFY productsChanged)
    /// The dialog's products, each {value, label} ("(all products)" for a general one).
    Q_PROPERTY(QVariantList productChoices READ productChoices NOTIFY productsChanged)
    Q_PROPERTY(bool hasProducts READ hasProducts NOTIFY productsChanged)

    // The dialog.
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogDescription READ dialogDescription NOTIFY dialogChanged)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY dialogChanged)
    Q_PROPERTY(QString answer READ answer WRITE setAnswer NOTIFY dialogChanged)
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY dialogChanged)
    Q_PROPERTY(QString tagsText READ tagsText WRITE setTagsText NOTIFY dialogChanged)
    Q_PROPERTY(QString visibility READ visibility WRITE setVisibility NOTIFY dialogChanged)
    Q_PROPERTY(QString product READ product WRITE setProduct NOTIFY dialogChanged)
    Q_PROPERTY(QString productNote READ productNote NOTIFY dialogChanged)
    Q_PROPERTY(QString visibilityHint READ visibilityHint NOTIFY dialogChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY dialogChanged)

public:
    /// \a openUrl receives only links that passed KbRules::isOpenableLink.
    KnowledgeBaseViewModel(ApiClient &api, Router &router, ToastService &toasts,
        ConfirmDialogService &confirm, std::function<void(const QString &)> openUrl, QString nickname,
        QObject *parent = nullptr);
    ~KnowledgeBaseViewModel() override;

    QString nickname() const { return m_nickname; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QVariantList entries() const;
    // Refers to the member itself, whose contents the next accepted answer replaces; copy it to
    // keep it across a fetch.
    const QList<KbEntry> &entryList() const { return m_entries; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    int total() const { return m_total; }
    // Counts the matches over all pages, not the rows of this one: 41 matches read "41 total" on
    // every page.
    QString totalText() const { return QString::number(m_total) + QStringLiteral(" total"); }
    QString pageText() const;
    QString emptyHeading() const;
    QString emptyText() const;

    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QString visibilityFilter() const { return m_visibility; }
    void setVisibilityFilter(const QString &value);
    QString productFilter() const { return m_product; }
    void setProductFilter(const QString &value);
    QVariantList visibilityChoices() const;
    QVariantList productFilterChoices() const;
    QVariantList productChoices() const;
    // False until the products arrive, and still false if that request fails. saveDraft() also
    // passes it to the validation, so it affects more than what is shown.
    bool hasProducts() const { return !m_products.isEmpty(); }
    const QList<KbProduct> &products() const { return m_products; }

    bool dialogOpen() const { return m_dialogOpen; }
    // The draft's id is the only mark of an edit; there is no separate flag to keep in step. It
    // keeps its value after the dialog closes, until the next draft replaces it.
    bool editing() const { return !m_draft.id.isEmpty(); }
    QString dialogTitle() const;
    QString dialogDescription() const;
    QString question() const { return m_draft.question; }
    void setQuestion(const QString &v);
    QString answer() const { return m_draft.answer; }
    void setAnswer(const QString &v);
    QString link() const { return m_draft.link; }
    void setLink(const QString &v);
    QString tagsText() const { return m_draft.tagsText; }
    void setTagsText(const QString &v);
    QString visibility() const { return m_draft.visibility; }
    void setVisibility(const QString &v);
    QString product() const { return m_draft.product; }
    void setProduct(const QString &v);
    QString productNote() const { return KbRules::productNote(m_draft, m_products); }
    QString visibilityHint() const { return KbRules::visibilityHint(m_draft.visibility); }
    bool saving() const { return m_saving; }
    const KbDraft &draft() const { return m_draft; }

    /// The list and the products, as on entry.
    Q_INVOKABLE void start();
    /// Enter in the search box: page 1 and fetch.
    Q_INVOKABLE void submitSearch();
    // At either end of the list this and nextPage() do nothing, because the page is held between 1
    // and totalPages.
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    // Keeps the current page and filters, unlike submitSearch(), which returns to page 1.
    Q_INVOKABLE void reload() { fetch(); }

    Q_INVOKABLE void openCreate();
    Q_INVOKABLE void openEdit(const QString &id);
    Q_INVOKABLE void closeDialog();
    Q_INVOKABLE void save();
    // Asks for confirmation first; nothing is sent when the user declines.
    Q_INVOKABLE void remove(const QString &id);
    /// Opens an entry's link when it is an http or https address; anything else is ignored.
    Q_INVOKABLE bool openLink(const QString &link);
    /// The empty panel's "Learn More": the in-app help path.
    Q_INVOKABLE void learnMore();

    // The invokables drop the tasks they start, while C++ code can co_await one to learn when it
    // has ended. A fetch() that finds its page gone ends while the follow-up fetch it started may
    // still be running.
    QCoro::Task<> fetch();
    QCoro::Task<> fetchProducts();
    QCoro::Task<> edit(QString id);
    // True only when the service accepted the write. False covers a save already running, a draft
    // that fails validation, a failed request and an object destroyed during the wait.
    QCoro::Task<bool> saveDraft();
    QCoro::Task<> deleteEntry(QString id);

Q_SIGNALS:
    // Emitted when a fetch starts and when its answer is taken over, since loading changes both
    // times, and also when the products arrive.
    void listChanged();
    void filtersChanged();
    void productsChanged();
    void dialogChanged();

private:
    void setPage(int page);

    KnowledgeBaseApi m_kb;
    // These three are held by reference and not owned, so they must outlive this object.
    Router &m_router;
    ToastService &m_toasts;
    ConfirmDialogService &m_confirm;
    // May be empty; openLink() tests it before the call.
    std::function<void(const QString &)> m_openUrl;
    QString m_nickname;
    // Covers the list request only; the product, edit, save and delete requests are not tied to
    // it.
    AbortController m_listAbort;
    // Works beside the abort: it also catches an older answer that had already finished when the
    // abort came.
    quint64 m_seq = 0;

    // True from construction, so before start() the list reads as loading and not as loaded and
    // empty.
    bool m_loading = true;
    QString m_error;
    QList<KbEntry> m_entries;
    int m_page = 1;
    // At least 1 even for an empty list. setPage() uses it as the upper bound of a clamp that
    // starts at 1, and std::clamp requires the bounds in order.
    int m_totalPages = 1;
    int m_total = 0;
    QString m_search;
    // Empty means no filter, matching the empty value of the first choice offered; m_product works
    // the same way.
    QString m_visibility;
    QString m_product;
    QList<KbProduct> m_products;

    bool m_dialogOpen = false;
    // Blocks a second save while a write is in flight. Closing the dialog does not reset it; only
    // the answer does.
    bool m_saving = false;
    KbDraft m_draft;
};
