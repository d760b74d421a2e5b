// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analytics/api/DashboardApi.h"
#include "analytics/records/DashboardSummary.h"

#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <optional>

class ApiClient;
class Clock;
class ClientState;
class OrganisationService;
class Router;

/// The dashboard: one summary request on entry, on "Refresh" and on "Retry"; everything the
/// two layouts show is derived here from the summary, the clock and the stored token. Lists
/// reach QML as plain maps (label, value, link, colour, ...), so the page holds no rules.
class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AnalyticsServices")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY stateChanged)
    Q_PROPERTY(QString nickname READ nickname CONSTANT)

    Q_PROPERTY(QString greeting READ greeting NOTIFY stateChanged)
    Q_PROPERTY(QString compactGreeting READ compactGreeting NOTIFY stateChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY stateChanged)
    Q_PROPERTY(QString organisationName READ organisationName CONSTANT)
    /// Each {label, value}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
    /// Tiles, each {label, value, link}.
    Q_PROPERTY(QVariantList overviewTiles READ overviewTiles NOTIFY stateChanged)
    Q_PROPERTY(QVariantList myWorkTiles READ myWorkTiles NOTIFY stateChanged)
    Q_PROPERTY(QVariantList attentionTiles READ attentionTiles NOTIFY stateChanged)
    Q_PROPERTY(QVariantList compactAttentionTiles READ compactAttentionTiles NOTIFY stateChanged)
    /// {resolved, avgResponse, rate, progress (0 to 100)}.
    Q_PROPERTY(QVariantMap performance READ performance NOTIFY stateChanged)
    /// Empty without a decision report; else {orgScope, badge, compactHeading, tiles,
    /// compactTiles, breachedLine, nearingText, nearingLink, oldestText, oldestLink, reasons
    /// [{count, label, hint, chip, link}], agents [text], highlights [text], worst [{number,
    /// title, agent, overrun, link}]}.
    Q_PROPERTY(QVariantMap decision READ decision NOTIFY stateChanged)
    /// Each {month, count, height (px), percent (compact)}.
    Q_PROPERTY(QVariantList monthly READ monthly NOTIFY stateChanged)
    Q_PROPERTY(QString compactMonthsText READ compactMonthsText NOTIFY stateChanged)
    /// Each {name, count, percent, color}.
    Q_PROPERTY(QVariantList statusGroups READ statusGroups NOTIFY stateChanged)
    /// Each {startAngle, sweep, largeArc, fullCircle, color, tooltip}.
    Q_PROPERTY(QVariantList ringSlices READ ringSlices NOTIFY stateChanged)
    Q_PROPERTY(int recentCount READ recentCount NOTIFY stateChanged)
    /// Each {label, value, percent}.
    Q_PROPERTY(QVariantList compactStatusRows READ compactStatusRows NOTIFY stateChanged)

    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY listChanged)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY listChanged)
    Q_PROPERTY(
        QString priorityFilter READ priorityFilter WRITE setPriorityFilter NOTIFY listChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY listChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY listChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY listChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY listChanged)
    /// The tickets of the current page, each {id, number, date, title, agent, status,
    /// statusColor, priority, priorityColor}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listChanged)
    /// Each {page (0 for "…"), label, current}.
    Q_PROPERTY(QVariantList pageButtons READ pageButtons NOTIFY listChanged)
    /// The pickers' choices, each {value, label}.
    Q_PROPERTY(QVariantList statusChoices READ statusChoices CONSTANT)
    Q_PROPERTY(QVariantList priorityChoices READ priorityChoices CONSTANT)

    /// The compact header's switcher: each {name, nickName, current}.
    Q_PROPERTY(QVariantList organisations READ organisations NOTIFY organisationsChanged)

public:
    DashboardViewModel(ApiClient &api, ClientState &state, OrganisationService &organisations,
        Clock &clock, QString nickname, QObject *parent = nullptr);
    ~DashboardViewModel() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool hasSummary() const { return m_summary.has_value(); }
    QString nickname() const { return m_nickname; }
    const std::optional<DashboardSummary> &summary() const { return m_summary; }

    QString greeting() const;
    QString compactGreeting() const;
    QString dateText() const;
    QString organisationName() const;
    QVariantList chips() const;
    QVariantList overviewTiles() const;
    QVariantList myWorkTiles() const;
    QVariantList attentionTiles() const;
    QVariantList compactAttentionTiles() const;
    QVariantMap performance() const;
    QVariantMap decision() const;
    QVariantList monthly() const;
    QString compactMonthsText() const;
    QVariantList statusGroups() const;
    QVariantList ringSlices() const;
    int recentCount() const { return m_summary ? int(m_summary->recent.size()) : 0; }
    QVariantList compactStatusRows() const;

    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString statusFilter() const { return m_status; }
    void setStatusFilter(const QString &value);
    QString priorityFilter() const { return m_priority; }
    void setPriorityFilter(const QString &value);
    int page() const { return m_page; }
    void setPage(int page);
    int pageCount() const;
    int matchCount() const { return int(m_matches.size()); }
    QString countText() const;
    QString rangeText() const;
    QVariantList rows() const;
    QVariantList pageButtons() const;
    QVariantList statusChoices() const;
    QVariantList priorityChoices() const;
    QVariantList organisations() const { return m_organisations; }

    /// Loads the summary (entry, "Refresh", "Retry"). An answer to an older load is dropped.
    Q_INVOKABLE void refresh();
    QCoro::Task<> load();
    Q_INVOKABLE void previousPage() { setPage(m_page - 1); }
    Q_INVOKABLE void nextPage() { setPage(m_page + 1); }
    /// Goes to an in-app \a link built here (tiles, reasons, tickets).
    Q_INVOKABLE void open(const QString &link);
    Q_INVOKABLE void openTicket(const QString &ticketId);
    Q_INVOKABLE void viewAll();
    Q_INVOKABLE void loadOrganisations();
    Q_INVOKABLE void switchOrganisation(int index);
    Q_INVOKABLE void addOrganisation();

Q_SIGNALS:
    void stateChanged();
    void listChanged();
    void organisationsChanged();

private:
    void refilter();
    QCoro::Task<> fetchOrganisations();
    QString name() const;
    int hour() const;

    ApiClient &m_api;
    ClientState &m_state;
    OrganisationService &m_organisationService;
    Clock &m_clock;
    DashboardApi m_dashboard;
    QString m_nickname;
    bool m_loading = true;
    QString m_error;
    std::optional<DashboardSummary> m_summary;
    quint64 m_loadSeq = 0;
    QString m_search;
    QString m_status = QStringLiteral("all");
    QString m_priority = QStringLiteral("all");
    int m_page = 1;
    QList<RecentTicket> m_matches;
    QVariantList m_organisations;
    QList<QJsonObject> m_organisationRecords;
};
