// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "shell/layout/ConfirmDialogService.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QVariantMap>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class Router;
class Scheduler;
class ToastService;

/// "A page of rows from the service": the one model behind every list screen
/// (contacts, roles, attributes, agents, statuses, SLA policies, articles...).
/// It owns paging, search, loading and failure state, keeps page and search
/// text in the address, and deletes rows; a screen gives only its request,
/// its row reader and its role names, and lays itself out with OListPage.
///
/// Writing a screen's model:
///
///     class RoleListModel : public PagedListModel {
///         Q_OBJECT
///         QML_ELEMENT
///         QML_UNCREATABLE("Made by TeamServices")
///     public:
///         RoleListModel(RoleApi &api, Router &router, QObject *parent = nullptr)
///             : PagedListModel(Options(router), parent), m_api(api) { }
///     protected:
///         QCoro::Task<ApiResponse> fetch(PageRequest r) override
///         {   // the abort token cancels a superseded request
///             return m_api.list(nickname(), r.page, r.limit, r.query, r.abort);
///         }
///         QStringList roleKeys() const override { return { u"id"_s, u"name"_s }; }
///         QVariantMap readRow(const QJsonObject &item) const override
///         {
///             const Role role = Role::fromJson(item); // the tolerant reader
///             return { { u"id"_s, role.id }, { u"name"_s, role.name } };
///         }
///     };
///
/// and its page (the frame draws search, placeholders, error, empty state and pager):
///
///     OListPage {
///         model: roles                    // the view model above
///         title: "Roles"
///         searchPlaceholder: "Search roles..."
///         emptyTitle: "No roles found"
///         newText: "Create Role"; onNewClicked: ...
///         delegate: OListRow { required property string name; text: name }
///     }
///
/// Behaviour, all in this class:
/// - **Start.** Nothing loads until reload() (OListPage calls it when it is
///   built); page and search text are read from the router's query (`page`,
///   `q`) when the model is made, so a deep link or Back lands on the same page.
/// - **Address.** Going to a page navigates (a history entry: Back returns to
///   the page before); typing replaces the current entry. Page 1 and an empty
///   search are left out of the address. When the address changes under the
///   model (Back, a deep link) on the same path, it follows and reloads.
/// - **Search.** setQuery() goes back to page 1 and loads after the
///   search delay (searchDelayMs, 300 ms unless set) since the last keystroke;
///   text that only differs in outer spaces does not reload. The text sent is trimmed.
/// - **Requests.** Each load aborts the one before (its PageRequest::abort)
///   and numbers itself: an answer that is not the newest is dropped even when
///   the request could not be aborted.
/// - **State.** `loading` while a load runs; `placeholderCount` is the number
///   of skeleton rows to show meanwhile (the page size until rows came once,
///   then the rows shown); `error` is the failure text (the answer's message,
///   else failureText) and keeps the last rows; `empty` is a successful
///   load without rows. `page`, `totalPages`, `total`, `hasPrev`, `hasNext`
///   come from the answer's pagination (Envelope::pagination).
/// - **Delete.** remove() asks through the confirmation dialog (when one is
///   given), sends the screen's request, shows a toast, and reloads; when the
///   page it was on is then empty, it steps back to the last page with rows.
class PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base class: screens make their own list models")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int page READ page NOTIFY pagingChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pagingChanged)
    Q_PROPERTY(int total READ total NOTIFY pagingChanged)
    Q_PROPERTY(bool hasPrev READ hasPrev NOTIFY pagingChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY pagingChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(int placeholderCount READ placeholderCount NOTIFY stateChanged)
    Q_PROPERTY(int pageSize READ pageSize CONSTANT)
    Q_PROPERTY(int searchDelayMs READ searchDelayMs WRITE setSearchDelayMs NOTIFY searchDelayMsChanged)
public:
    /// What the model works with; only the router is required.
    struct Options {
        explicit Options(Router &r)
            : router(&r)
        { }
        Router *router;
        /// Timers of the search delay; the event loop's when null.
        Scheduler *scheduler = nullptr;
        /// Asked before remove() sends; no question when null.
        ConfirmDialogService *confirm = nullptr;
        /// Outcome of remove(); none when null.
        ToastService *toasts = nullptr;
        int pageSize = 10;
        int searchDelayMs = 300;
        /// Shown when a load fails without a message of its own.
        QString failureText = QStringLiteral("Failed to load data");
        /// False leaves page and search out of the address (lists inside dialogs).
        bool syncAddress = true;
    };

    /// One load's parameters, handed to fetch().
    struct PageRequest {
        PageRequest() = default; // not an aggregate: it is passed into a coroutine
        int page = 1;
        int limit = 10;
        QString query; // trimmed
        AbortToken abort;
    };

    /// One delete, handed to remove().
    struct Removal {
        Removal() = default; // not an aggregate: it is passed into a coroutine
        /// Sends the delete (it is called once, after the confirmation).
        std::function<QCoro::Task<ApiResponse>()> send;
        /// The question; no confirmation when `confirm.message` is empty.
        ConfirmDialogService::Options confirm;
        QString successText; // toast on success; none when empty
        QString failureText = QStringLiteral("Failed to delete"); // toast fallback
    };

    PagedListModel(Options options, QObject *parent = nullptr);
    ~PagedListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    int total() const { return m_total; }
    bool hasPrev() const { return m_page > 1; }
    bool hasNext() const { return m_page < m_totalPages; }
    int count() const { return int(m_rows.size()); }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool empty() const { return m_loaded && !m_loading && m_error.isEmpty() && m_rows.isEmpty(); }
    int placeholderCount() const;
    int pageSize() const { return m_options.pageSize; }
    int searchDelayMs() const { return m_options.searchDelayMs; }
    void setSearchDelayMs(int ms);

    /// The row as readRow() made it; empty out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    /// The raw item the row was read from.
    QJsonObject item(int row) const;
    /// The nickname of the organisation in the address when the model was made.
    QString nickname() const { return m_nickname; }

    Q_INVOKABLE void reload();
    /// Enter in the search field: searches at once (page 1, the address
    /// entry replaced) instead of waiting for the delay.
    Q_INVOKABLE void searchNow();
    Q_INVOKABLE void prevPage();
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void goToPage(int page);

    /// Loads \a page (at least 1) with the current search and puts it in the address.
    QCoro::Task<> load(int page);
    /// See the class comment; true when the row was deleted.
    QCoro::Task<bool> remove(Removal removal);

Q_SIGNALS:
    void queryChanged();
    void pagingChanged();
    void stateChanged();
    void searchDelayMsChanged();
    /// A load ended and its answer was taken (success or failure); not for
    /// superseded loads.
    void settled();

protected:
    /// The request of one page; pass `request.abort` on to the service object.
    virtual QCoro::Task<ApiResponse> fetch(PageRequest request) = 0;
    /// The keys of readRow()'s maps, which are also the QML role names.
    virtual QStringList roleKeys() const = 0;
    /// One row from one item of the answer's list (Envelope::items).
    virtual QVariantMap readRow(const QJsonObject &item) const = 0;

private:
    enum class Address { Keep, Navigate, Replace };
    enum class Mode { Plain, StepBackWhenEmpty };
    QCoro::Task<> run(int page, Address address, Mode mode);
    void followAddress();
    void writeAddress(Address address);
    void scheduleSearch();
    void cancelSearch();
    void setLoading(bool loading);

    Options m_options;
    QString m_path; // the route this list belongs to
    QString m_nickname;
    QString m_query;
    int m_page = 1;
    int m_totalPages = 1;
    int m_total = 0;
    bool m_loading = false;
    bool m_loaded = false;
    QString m_error;
    QList<QVariantMap> m_rows;
    QList<QJsonObject> m_items;
    mutable QHash<int, QByteArray> m_roles;
    AbortController m_abort;
    quint64 m_seq = 0;
    quint64 m_searchTimer = 0;
    bool m_writingAddress = false;
};
