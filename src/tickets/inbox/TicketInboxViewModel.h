// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "tickets/inbox/InboxFilterDialogModel.h"
#include "tickets/inbox/InboxPollScheduler.h"
#include "tickets/inbox/InboxRowModel.h"
#include "tickets/inbox/InboxRules.h"

#include <QHash>
#include <QPointer>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class Clock;
class Router;
class Scheduler;

/// The ticket inbox: one page of tickets for a filter, narrowed by a search
/// text and the advanced filter, counters per filter, live events and a poll,
/// and the tickets opened beside the list. Four abort channels (page, silent
/// refresh, poll, search) cancel their previous request; sequence numbers
/// drop stale answers; `busy` keeps polls and silent refreshes from
/// overlapping a page load.
class TicketInboxViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the ticket services")
    Q_PROPERTY(InboxRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString filter READ filterKey NOTIFY filterChanged)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY filterChanged)
    /// The offered filters: { key, label, count }.
    Q_PROPERTY(QVariantList filters READ filterList NOTIFY filtersChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pageChanged)
    Q_PROPERTY(int total READ total NOTIFY pageChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY pageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY stateChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool orgWideAllowed READ orgWideAllowed NOTIFY filtersChanged)
    Q_PROPERTY(bool advancedActive READ advancedActive NOTIFY pageChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY filterChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY filterChanged)
    Q_PROPERTY(bool offersCreate READ offersCreate NOTIFY filterChanged)
    /// The tickets opened beside the list: { id, number, title }.
    Q_PROPERTY(QVariantList tabs READ tabList NOTIFY tabsChanged)
    Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY tabsChanged)
    /// "desktop", "tablet" or "phone"; the page sets it from its width.
    Q_PROPERTY(QString layout READ layoutName WRITE setLayoutName NOTIFY layoutChanged)
    /// Tablet: the opened ticket takes the whole width.
    Q_PROPERTY(bool maximized READ maximized NOTIFY tabsChanged)
    Q_PROPERTY(InboxFilterDialogModel *dialog READ dialog CONSTANT)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogOpenChanged)
public:
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        Router *router = nullptr;
        Clock *clock = nullptr;
        Scheduler *scheduler = nullptr;
        /// Whether the organisation-wide filters may be offered (the user owns
        /// the organisation or may read insights); a failure counts as no.
        std::function<QCoro::Task<bool>(QString nickname)> organisationWideAllowed;
        /// The active ticket custom fields, for the advanced filter.
        std::function<QCoro::Task<QList<InboxChoice>>(QString nickname)> ticketFields;
    };

    static constexpr int FilterChangeDelayMs = 80;
    static constexpr int SearchDelayMs = 350;
    static constexpr int CountsDelayMs = 800;
    static constexpr int SilentRefreshDelayMs = 300;

    explicit TicketInboxViewModel(Deps deps, QObject *parent = nullptr);
    ~TicketInboxViewModel() override;

    InboxRowModel *rows() { return &m_rows; }
    QString filterKey() const { return Inbox::info(m_filter).key.toString(); }
    QString filterLabel() const { return Inbox::info(m_filter).label.toString(); }
    InboxFilter filter() const { return m_filter; }
    QVariantList filterList() const;
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    int total() const { return m_total; }
    QString totalText() const;
    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    bool busy() const { return m_busy; }
    QString searchText() const { return m_searchText; }
    bool orgWideAllowed() const { return m_orgWideAllowed; }
    bool advancedActive() const { return !m_advancedQuery.isEmpty(); }
    QString emptyTitle() const;
    QString emptyText() const { return Inbox::info(m_filter).emptyText.toString(); }
    bool offersCreate() const { return m_filter == InboxFilter::Recently; }
    QVariantList tabList() const;
    QString selectedTab() const { return m_selectedTab; }
    QString layoutName() const { return Inbox::layoutName(m_layout); }
    void setLayoutName(const QString &name);
    Inbox::Layout layout() const { return m_layout; }
    bool maximized() const { return m_maximized; }
    const TicketCounts &counts() const { return m_counts; }
    const Inbox::AdvancedFilter &advanced() const { return m_advanced; }
    InboxPollScheduler &poller() { return m_poll; }
    InboxFilterDialogModel *dialog() { return &m_dialog; }
    bool dialogOpen() const { return m_dialogOpen; }
    /// Opens the "Filters" dialog on the advanced filter in force.
    Q_INVOKABLE void openDialog();
    Q_INVOKABLE void closeDialog();
    /// "Apply": the dialog's draft becomes the advanced filter.
    Q_INVOKABLE void applyDialog() { applyAdvanced(m_dialog.draft()); }

    /// Enters the inbox of \a nickname: reads the address, loads the page,
    /// then the counters and permissions, and starts polling.
    QCoro::Task<> enter(QString nickname);
    Q_INVOKABLE void start(const QString &nickname) { enter(nickname); }
    /// Stops polling and aborts everything in flight (also done on destruction).
    Q_INVOKABLE void leave();

    Q_INVOKABLE void setFilter(const QString &key);
    void setSearchText(const QString &text);
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    /// Applies the advanced filter the dialog edited.
    void applyAdvanced(const Inbox::AdvancedFilter &filter);
    Q_INVOKABLE void clearAdvanced();
    Q_INVOKABLE void newTicket();

    /// Opens the row's ticket in a tab beside the list (and marks it read).
    /// Desktop: a tab beside the list, read marked. Tablet: a tab, unmarked.
    /// Phone: the ticket's own page, which comes back here.
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void toggleMaximized();
    Q_INVOKABLE void selectTab(const QString &id);
    Q_INVOKABLE void closeTab(const QString &id);

    /// A ticket open beside the list was changed here (status, assignee,
    /// fields): the page shown is read again without the skeletons, so its
    /// card follows even when the live channel says nothing.
    Q_INVOKABLE void ticketChanged(const QString &ticketId);
    /// A frame of the organisation's live channel.
    void handleHubMessage(const QJsonObject &message);
    void setWindowVisible(bool visible) { m_poll.setVisible(visible); }
    void setHubConnected(bool connected);

Q_SIGNALS:
    void filterChanged();
    void filtersChanged();
    void pageChanged();
    void stateChanged();
    void searchTextChanged();
    void tabsChanged();
    void dialogOpenChanged();
    /// The inbox raises this after marking a ticket read, so that other views
    /// showing the ticket clear its count.
    void markedAsRead(const QString &ticketId);
    void layoutChanged();

private:
    enum class Channel { Page, Silent, Poll, Search };
    struct CachedPage {
        QList<TicketRowView> rows;
        int total = 0;
        int totalPages = 1;
    };
    struct Tab {
        QString id;
        QString number;
        QString title;
    };

    QCoro::Task<> loadPage(int page);
    QCoro::Task<> silentRefresh();
    QCoro::Task<> runPoll();
    QCoro::Task<> runSearch();
    QCoro::Task<> loadCounts();
    QCoro::Task<> loadPermissions();
    QCoro::Task<> loadFields();
    QCoro::Task<> loadStatuses();
    QCoro::Task<> loadPolicies();
    QCoro::Task<> loadAgents();
    QCoro::Task<ApiResponse> fetch(int page, AbortToken abort);
    /// Rows of a page answer, with closed tickets dropped under Unread.
    QList<TicketRowView> readRows(const ApiResponse &response) const;
    bool usesUnreadEndpoint() const;

    /// Loads the current page, or searches while a search text is present.
    void reload();
    void reloadLater(int delayMs);
    void scheduleCounts();
    void scheduleSilentRefresh();
    void abortAll();
    void setRows(QList<TicketRowView> rows, int total, int totalPages);
    void setState(bool loading, bool refreshing, bool busy);
    void setPage(int page);
    void rebuildQuery();
    void applyFilter(InboxFilter filter, bool writeAddress);
    void writeAddress(bool replace);
    void onRouteChanged();
    void cancel(Scheduler::Id &id);
    bool showingOpen() const;

    Deps m_deps;
    QPointer<TicketInboxViewModel> m_self { this };
    InboxRowModel m_rows;
    InboxPollScheduler m_poll;
    QString m_nickname;
    QString m_path; // the inbox's own path, "/<nick>/tickets"
    QString m_lastWritten; // the address the view wrote last
    InboxFilter m_filter = InboxFilter::MyTickets;
    int m_page = 1;
    int m_totalPages = 1;
    int m_total = 0;
    bool m_loading = false;
    bool m_refreshing = false;
    bool m_busy = false;
    bool m_entered = false;
    bool m_orgWideAllowed = false;
    QString m_searchText;
    Inbox::AdvancedFilter m_advanced;
    QueryItems m_advancedQuery;
    InboxFilterDialogModel m_dialog;
    bool m_dialogOpen = false;
    TicketCounts m_counts;
    QHash<QString, CachedPage> m_cache;
    int m_knownTotal = -1;
    QString m_knownFirstTime;
    quint64 m_pageSeq = 0;
    quint64 m_silentSeq = 0;
    quint64 m_searchSeq = 0;
    AbortController m_pageAbort;
    AbortController m_silentAbort;
    AbortController m_pollAbort;
    AbortController m_searchAbort;
    Scheduler::Id m_reloadTimer = 0;
    Scheduler::Id m_searchTimer = 0;
    Scheduler::Id m_countsTimer = 0;
    Scheduler::Id m_silentTimer = 0;
    QList<Tab> m_tabs;
    QString m_selectedTab;
    Inbox::Layout m_layout = Inbox::Layout::Desktop;
    bool m_maximized = false;
};
