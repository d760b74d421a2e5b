// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/records/ContactRecords.h"
#include "service/ApiResponse.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class AssociatedContactApi;
class ConfirmDialogService;
class ContactApi;
class ContactPickerModel;
class Router;

/// One person's page (`/<nick>/contacts/view?id=…&from=…&tab=…`): the header,
/// the overview's four cards and recent tickets, the person's tickets with a
/// local filter, the associations with customer organisations, and the two
/// dialogs (association, new ticket). It follows the address: another `id`
/// clears everything, goes back to "Overview" and loads again, and answers
/// that arrive for the id before are dropped.
///
/// The same page shows a customer organisation (Kind::Organization,
/// `/<nick>/organizations/view?id=…&from=…`): its header shows the logo and
/// the company name, its tickets are the organisation's, the dialogs choose
/// people, a new ticket carries a ticket number and an optional contact, and
/// the tab is not kept in the address.
class ContactPageViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_MOC_INCLUDE("customers/picker/ContactPickerModel.h")
    Q_PROPERTY(QString contactId READ contactId NOTIFY recordChanged)
    /// A customer organisation's page rather than a person's.
    Q_PROPERTY(bool organization READ organization CONSTANT)
    /// The logo of a customer organisation; empty when it has none.
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY headerChanged)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString backHref READ backHref NOTIFY recordChanged)
    Q_PROPERTY(QString editHref READ editHref NOTIFY recordChanged)
    // Header.
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    Q_PROPERTY(QString status READ status NOTIFY headerChanged)
    Q_PROPERTY(QString email READ email NOTIFY headerChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY headerChanged)
    Q_PROPERTY(QString company READ company NOTIFY headerChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY headerChanged)
    // Overview.
    /// Four {title, value}: "Total Tickets", "Open Tickets", "Bugs Raised", "Last Activity".
    Q_PROPERTY(QVariantList cards READ cards NOTIFY headerChanged)
    /// Each {id, ticketNumber, title, description, status, priority, created}.
    Q_PROPERTY(QVariantList recentTickets READ recentTickets NOTIFY headerChanged)
    // Tickets tab.
    Q_PROPERTY(QVariantList tickets READ tickets NOTIFY ticketsChanged)
    Q_PROPERTY(int loadedTicketCount READ loadedTicketCount NOTIFY ticketsChanged)
    Q_PROPERTY(QString ticketSearch READ ticketSearch WRITE setTicketSearch NOTIFY filterChanged)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY filterChanged)
    Q_PROPERTY(QString priorityFilter READ priorityFilter WRITE setPriorityFilter NOTIFY filterChanged)
    Q_PROPERTY(bool filtering READ filtering NOTIFY filterChanged)
    /// "All Statuses", then the loaded status names.
    Q_PROPERTY(QStringList statusChoices READ statusChoices NOTIFY statusesChanged)
    Q_PROPERTY(QStringList priorityChoices READ priorityChoices CONSTANT)
    Q_PROPERTY(QString ticketsEmptyText READ ticketsEmptyText NOTIFY filterChanged)
    // Associations tab.
    /// Each {id, otherId, name, initials, company, email, phone, relation}.
    Q_PROPERTY(QVariantList associations READ associations NOTIFY associationsChanged)
    // Association dialog.
    Q_PROPERTY(bool associationDialogOpen READ associationDialogOpen NOTIFY associationDialogChanged)
    Q_PROPERTY(bool associationEditing READ associationEditing NOTIFY associationDialogChanged)
    Q_PROPERTY(QString associationTitle READ associationTitle NOTIFY associationDialogChanged)
    Q_PROPERTY(QString relationship READ relationship WRITE setRelationship NOTIFY associationDialogChanged)
    Q_PROPERTY(QString associationError READ associationError NOTIFY associationDialogChanged)
    Q_PROPERTY(bool associationSaving READ associationSaving NOTIFY associationDialogChanged)
    Q_PROPERTY(ContactPickerModel *associationPicker READ associationPicker CONSTANT)
    // New ticket dialog.
    Q_PROPERTY(bool ticketDialogOpen READ ticketDialogOpen NOTIFY ticketDialogChanged)
    Q_PROPERTY(QString ticketTitle READ ticketTitle WRITE setTicketTitle NOTIFY ticketDialogChanged)
    /// As typed (a customer organisation's dialog only).
    Q_PROPERTY(QString ticketNumber READ ticketNumber WRITE setTicketNumber NOTIFY ticketDialogChanged)
    Q_PROPERTY(QString ticketDescription READ ticketDescription WRITE setTicketDescription NOTIFY ticketDialogChanged)
    /// -1 none chosen, else 0 to 3.
    Q_PROPERTY(int ticketPriority READ ticketPriority WRITE setTicketPriority NOTIFY ticketDialogChanged)
    Q_PROPERTY(QString defaultStatusName READ defaultStatusName NOTIFY statusesChanged)
    Q_PROPERTY(QString ticketError READ ticketError NOTIFY ticketDialogChanged)
    Q_PROPERTY(bool ticketSaving READ ticketSaving NOTIFY ticketDialogChanged)
    Q_PROPERTY(ContactPickerModel *organizationPicker READ organizationPicker CONSTANT)
    /// The new ticket dialog's picker: customer organisations on a person's
    /// page, people on a customer organisation's.
    Q_PROPERTY(ContactPickerModel *ticketPicker READ organizationPicker CONSTANT)
public:
    enum class Kind { Person, Organization };

    /// What the page needs from the tickets feature.
    struct Tickets {
        Tickets() = default;
        std::function<QCoro::Task<ApiResponse>(QString nickname, QString contactId, int page, int limit)> ofContact;
        std::function<QCoro::Task<ApiResponse>(QString nickname, int page, int limit)> statuses;
        std::function<QCoro::Task<ApiResponse>(QString nickname, QString contactId, QJsonObject body)> create;
        std::function<QCoro::Task<ApiResponse>(QString nickname, QString customerId, int page, int limit)> ofOrganization;
        /// A ticket of the whole organisation (POST /api/tickets).
        std::function<QCoro::Task<ApiResponse>(QString nickname, QJsonObject body)> createTicket;
    };

    /// The ticket filter waits this long after the last keystroke.
    static constexpr int TicketSearchDelayMs = 300;

    /// \a tenantId is the current organisation's id (a customer organisation's
    /// associations carry it).
    ContactPageViewModel(ContactApi &contacts, AssociatedContactApi &associations, Tickets tickets,
        Router &router, ConfirmDialogService &confirm, QObject *parent = nullptr,
        Kind kind = Kind::Person, QString tenantId = {});
    ~ContactPageViewModel() override;

    QString contactId() const { return m_id; }
    bool organization() const { return m_kind == Kind::Organization; }
    QString logoUrl() const { return m_logoUrl; }
    QString tab() const { return m_tab; }
    void setTab(const QString &tab);
    QString backHref() const;
    QString editHref() const;
    QString name() const { return m_name; }
    QString status() const { return m_status; }
    QString email() const { return m_email; }
    QString phone() const { return m_phone; }
    QString company() const { return m_company; }
    QString initials() const;
    QVariantList cards() const;
    QVariantList recentTickets() const { return m_recent; }
    QVariantList tickets() const { return m_filtered; }
    int loadedTicketCount() const { return int(m_tickets.size()); }
    QString ticketSearch() const { return m_ticketSearch; }
    void setTicketSearch(const QString &text);
    QString statusFilter() const { return m_statusFilter; }
    void setStatusFilter(const QString &name);
    QString priorityFilter() const { return m_priorityFilter; }
    void setPriorityFilter(const QString &name);
    bool filtering() const;
    QStringList statusChoices() const;
    QStringList priorityChoices() const;
    QString ticketsEmptyText() const;
    QVariantList associations() const { return m_associations; }

    bool associationDialogOpen() const { return m_associationOpen; }
    bool associationEditing() const { return !m_editingAssociation.isEmpty(); }
    QString associationTitle() const;
    QString relationship() const { return m_relationship; }
    void setRelationship(const QString &text);
    QString associationError() const { return m_associationError; }
    bool associationSaving() const { return m_associationSaving; }
    ContactPickerModel *associationPicker() const { return m_associationPicker; }

    bool ticketDialogOpen() const { return m_ticketOpen; }
    QString ticketTitle() const { return m_ticketTitle; }
    void setTicketTitle(const QString &text);
    QString ticketNumber() const { return m_ticketNumber; }
    void setTicketNumber(const QString &text);
    QString ticketDescription() const { return m_ticketDescription; }
    void setTicketDescription(const QString &text);
    int ticketPriority() const { return m_ticketPriority; }
    void setTicketPriority(int priority);
    QString defaultStatusName() const { return m_defaultStatusName; }
    QString ticketError() const { return m_ticketError; }
    bool ticketSaving() const { return m_ticketSaving; }
    ContactPickerModel *organizationPicker() const { return m_organizationPicker; }

    /// Loads for the address's `id` (the page calls it once when built).
    Q_INVOKABLE void start();
    Q_INVOKABLE void clearFilters();
    /// The ticket's conversation, coming back to this page.
    Q_INVOKABLE QString ticketHref(const QString &ticketId, const QString &title,
        const QString &number, const QString &status) const;

    Q_INVOKABLE void openAddAssociation();
    Q_INVOKABLE void openEditAssociation(const QString &associationId);
    Q_INVOKABLE void closeAssociationDialog();
    Q_INVOKABLE void saveAssociation();
    Q_INVOKABLE void deleteAssociation(const QString &associationId);

    Q_INVOKABLE void openNewTicket();
    Q_INVOKABLE void closeTicketDialog();
    Q_INVOKABLE void saveTicket();

    // Awaitable forms of the actions above, for tests.
    QCoro::Task<> loadRecord();
    QCoro::Task<> loadOnce();
    QCoro::Task<bool> saveAssociationAsync();
    QCoro::Task<bool> deleteAssociationAsync(QString associationId);
    QCoro::Task<bool> saveTicketAsync();

    /// The row of one ticket of the person's list (ticket fields).
    static QVariantMap ticketRow(const QJsonObject &ticket);
    /// Whether \a row passes the search text and the two filters.
    static bool passes(const QVariantMap &row, const QString &search, const QString &status,
        const QString &priority);

Q_SIGNALS:
    void recordChanged();
    void tabChanged();
    void headerChanged();
    void ticketsChanged();
    void filterChanged();
    void statusesChanged();
    void associationsChanged();
    void associationDialogChanged();
    void ticketDialogChanged();

private:
    void followAddress();
    void resetRecord();
    void applyFilter();
    QCoro::Task<> loadOverview(QString id, quint64 generation);
    QCoro::Task<> loadTickets(QString id, quint64 generation);
    QCoro::Task<> loadAssociations(QString id, quint64 generation);
    /// Static: a coroutine asks it after the page may have gone, when no member
    /// function may be called on the object any more.
    static bool current(const QPointer<ContactPageViewModel> &self, quint64 generation);
    QString listPath() const;
    void clearTicketFields();

    ContactApi &m_contacts;
    AssociatedContactApi &m_associationsApi;
    Tickets m_ticketsApi;
    Router &m_router;
    ConfirmDialogService &m_confirm;
    Kind m_kind;
    QString m_tenantId;
    QString m_nickname;
    QString m_path;
    QString m_id;
    QString m_from;
    QString m_tab = QStringLiteral("overview");
    quint64 m_generation = 0;
    bool m_started = false;

    QString m_name;
    QString m_status = QStringLiteral("Active");
    QString m_email;
    QString m_phone;
    QString m_company;
    QString m_logoUrl;
    ContactOverview m_overview;
    QVariantList m_recent;

    QList<QVariantMap> m_tickets;
    QVariantList m_filtered;
    QString m_ticketSearch;
    QString m_appliedSearch;
    QString m_statusFilter;
    QString m_priorityFilter;
    QTimer m_filterTimer;
    QStringList m_statusNames;
    QString m_defaultStatusId;
    QString m_defaultStatusName;

    QList<ContactAssociation> m_associationRecords;
    QVariantList m_associations;

    bool m_associationOpen = false;
    QString m_editingAssociation;
    QString m_relationship;
    QString m_associationError;
    bool m_associationSaving = false;
    ContactPickerModel *m_associationPicker = nullptr;

    bool m_ticketOpen = false;
    QString m_ticketTitle;
    QString m_ticketNumber;
    QString m_ticketDescription;
    int m_ticketPriority = -1;
    QString m_ticketError;
    bool m_ticketSaving = false;
    ContactPickerModel *m_organizationPicker = nullptr;
};
