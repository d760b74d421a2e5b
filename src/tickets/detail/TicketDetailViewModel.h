// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"
#include "service/ApiResponse.h"
#include "service/CustomFieldValue.h"
#include "tickets/detail/DetailRules.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class ConfirmDialogService;
class KeyValueStore;
class LinkedWorkViewModel;
class ProjectHandoffViewModel;
class TicketParticipantsViewModel;
class Router;
class Scheduler;
class ToastService;

/// One ticket as the detail panel works it: header, status control with its
/// locks, SLA, progress timeline, self-assign prompt, forward, edit, copy and
/// details; the conversation beside it is its own view model, refreshed
/// through `chatRefresh`. Every answer is applied only while the ticket it was
/// asked for is still the one shown.
class TicketDetailViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tickets' wiring")
    Q_MOC_INCLUDE("tickets/detail/LinkedWorkViewModel.h")
    Q_MOC_INCLUDE("tickets/detail/ProjectHandoffViewModel.h")
    Q_MOC_INCLUDE("tickets/detail/TicketParticipantsViewModel.h")
    Q_PROPERTY(TicketParticipantsViewModel *people READ people CONSTANT)
    Q_PROPERTY(LinkedWorkViewModel *linkedWork READ linkedWork CONSTANT)
    Q_PROPERTY(ProjectHandoffViewModel *handoff READ handoff CONSTANT)
    Q_PROPERTY(QString ticketId READ ticketId NOTIFY ticketChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY ticketChanged)
    Q_PROPERTY(QVariantMap ticket READ ticketMap NOTIFY ticketChanged)
    Q_PROPERTY(QVariantList statuses READ statusList NOTIFY statusChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusChanged)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY statusChanged)
    Q_PROPERTY(bool openLocked READ openLocked NOTIFY statusChanged)
    Q_PROPERTY(bool bugLocked READ bugLocked NOTIFY statusChanged)
    Q_PROPERTY(QString bugRef READ bugRef NOTIFY statusChanged)
    Q_PROPERTY(QString bugTitle READ bugTitle NOTIFY statusChanged)
    Q_PROPERTY(bool inProject READ inProject NOTIFY statusChanged)
    Q_PROPERTY(QVariantList slaLines READ slaLines NOTIFY ticketChanged)
    Q_PROPERTY(QVariantList timeline READ timelineList NOTIFY historyChanged)
    Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY historyChanged)
    Q_PROPERTY(QVariantList participants READ participantList NOTIFY participantsChanged)
    Q_PROPERTY(bool progressOpen READ progressOpen WRITE setProgressOpen NOTIFY progressOpenChanged)
    Q_PROPERTY(bool descriptionExpanded READ descriptionExpanded WRITE setDescriptionExpanded NOTIFY ticketChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY ticketChanged)
    Q_PROPERTY(bool descriptionCut READ descriptionCut NOTIFY ticketChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(int chatRefresh READ chatRefresh NOTIFY chatRefreshChanged)
    Q_PROPERTY(bool selfAssignPrompt READ selfAssignPrompt NOTIFY selfAssignChanged)
    Q_PROPERTY(QString selfAssignText READ selfAssignText NOTIFY selfAssignChanged)
    Q_PROPERTY(QString selfAssignStatus READ selfAssignStatus NOTIFY selfAssignChanged)
    Q_PROPERTY(bool assigning READ assigning NOTIFY selfAssignChanged)
    Q_PROPERTY(QVariantList agents READ agentList NOTIFY agentsChanged)
    Q_PROPERTY(bool agentsLoading READ agentsLoading NOTIFY agentsChanged)
    Q_PROPERTY(bool editOpen READ editOpen NOTIFY editChanged)
    Q_PROPERTY(bool editSaving READ editSaving NOTIFY editChanged)
    Q_PROPERTY(QString editError READ editError NOTIFY editChanged)
    Q_PROPERTY(QVariantMap editInitial READ editInitial NOTIFY editChanged)
    Q_PROPERTY(QVariantList editFields READ editFields NOTIFY editFieldsChanged)
    Q_PROPERTY(bool editFieldsLoading READ editFieldsLoading NOTIFY editFieldsChanged)
    Q_PROPERTY(QUrl fieldInput READ fieldInput CONSTANT)
    Q_PROPERTY(QUrl contactPickerInput READ contactPickerInput CONSTANT)
public:
    /// The custom fields of tickets, handed in by the application (the
    /// custom-field feature sits above the tickets).
    struct Fields {
        Fields() = default;
        /// The active definitions as the custom-field input reads them
        /// (`id`, `label`, `fieldType`, `isRequired`, `placeholder`, `options`).
        std::function<QCoro::Task<QVariantList>(QString nickname)> activeDefinitions;
        std::function<QCoro::Task<QList<CustomFieldValueEntry>>(QString nickname, QString ticketId)> values;
        std::function<QCoro::Task<ApiResponse>(
            QString nickname, QString ticketId, QList<CustomFieldValueEntry> entries)>
            saveValues;
        /// The shared input control of one field (label, fieldType, required,
        /// placeholder, tooltip, options, value; `edited(value)`).
        QUrl input;
    };
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        KeyValueStore *persisted = nullptr;
        ToastService *toasts = nullptr;
        Scheduler *scheduler = nullptr;
        Router *router = nullptr;
        /// Asks before a participant is removed; removal goes ahead unasked when unset.
        ConfirmDialogService *confirm = nullptr;
        Fields fields;
        /// The edit form's customer and contact search (see TicketServices::Outside).
        std::function<QObject *(QObject *owner, int type)> contactPicker;
        QUrl contactPickerInput;
        /// Puts text on the clipboard; the system clipboard when unset.
        std::function<void(const QString &)> copy;
    };

    static constexpr auto ProgressKey = "desk:ticket-progress-open";
    static constexpr int CopiedMs = 2000;

    explicit TicketDetailViewModel(Deps deps, QObject *parent = nullptr);
    ~TicketDetailViewModel() override;

    /// Loads the statuses and settings once and the ticket; a new \a ticketId
    /// reloads the ticket. \a embedded picks the timeline's first state.
    Q_INVOKABLE void start(const QString &nickname, const QString &ticketId, bool embedded);
    Q_INVOKABLE void chooseStatus(const QString &statusId);
    /// A press on the locked status control: only the warning.
    Q_INVOKABLE void statusLockedPressed();
    Q_INVOKABLE void acceptSelfAssign();
    Q_INVOKABLE void dismissSelfAssign();
    Q_INVOKABLE void loadAgents(const QString &search);
    Q_INVOKABLE void forward(const QString &agentId);
    Q_INVOKABLE void openEdit();
    Q_INVOKABLE void closeEdit();
    Q_INVOKABLE void setEditFieldValue(const QString &definitionId, const QString &value);
    /// \a form: title, description, priority, statusId, assigneeId, customerId, contactId.
    Q_INVOKABLE void saveEdit(const QVariantMap &form);
    Q_INVOKABLE void copyDetails();
    /// The route page's back control: \a from when it is a path of this organisation.
    Q_INVOKABLE void goBack(const QString &from);
    Q_INVOKABLE void refresh() { refreshTask(); }
    /// "Pass to project": prefilled from the ticket; nothing when it is in a project already.
    Q_INVOKABLE void openHandoff();

    TicketParticipantsViewModel *people() const { return m_people; }
    LinkedWorkViewModel *linkedWork() const { return m_work; }
    ProjectHandoffViewModel *handoff() const { return m_handoff; }

    /// A live event of the ticket channel.
    void handleHubMessage(const QJsonObject &message);

    QString ticketId() const { return m_ticketId; }
    bool loaded() const { return m_loaded; }
    const Ticket &ticket() const { return m_ticket; }
    QString statusId() const { return m_statusId; }
    QVariantMap ticketMap() const;
    QVariantList statusList() const;
    QString statusLabel() const;
    QString statusTone() const { return Detail::statusTone(statusLabel()); }
    QString openStatusId() const { return Detail::openStatusId(m_statuses); }
    bool openLocked() const { return Detail::openLocked(openStatusId(), m_history); }
    bool bugLocked() const { return Detail::bugLock(links()).locked; }
    QString bugRef() const { return Detail::bugLock(links()).ref; }
    QString bugTitle() const { return Detail::bugLockedTitle(bugRef()); }
    bool inProject() const { return Detail::bugLock(links()).inProject; }
    QVariantList slaLines() const;
    QVariantList timelineList() const;
    bool historyLoading() const { return m_historyLoading; }
    QVariantList participantList() const;
    QList<TicketLink> links() const;
    bool progressOpen() const { return m_progressOpen; }
    void setProgressOpen(bool open);
    bool descriptionExpanded() const { return m_descriptionExpanded; }
    void setDescriptionExpanded(bool expanded);
    QString descriptionText() const { return Detail::descriptionPreview(m_ticket.description, m_descriptionExpanded); }
    bool descriptionCut() const { return Detail::descriptionCut(m_ticket.description); }
    bool copied() const { return m_copied; }
    int chatRefresh() const { return m_chatRefresh; }
    bool selfAssignPrompt() const { return m_selfAssignPrompt; }
    QString selfAssignStatus() const { return Detail::selfAssignStatusName(m_settings, m_statuses); }
    QString selfAssignText() const;
    bool assigning() const { return m_assigning; }
    QVariantList agentList() const;
    bool agentsLoading() const { return m_agentsLoading; }
    bool editOpen() const { return m_editOpen; }
    bool editSaving() const { return m_editSaving; }
    QString editError() const { return m_editError; }
    QVariantMap editInitial() const;
    QVariantList editFields() const;
    bool editFieldsLoading() const { return m_editFieldsLoading; }
    QUrl fieldInput() const { return m_deps.fields.input; }
    QUrl contactPickerInput() const { return m_deps.contactPicker ? m_deps.contactPickerInput : QUrl(); }
    /// A search picker of records of \a type (0 people, 1 customer
    /// organisations) owned by \a owner; null when the application offers none.
    Q_INVOKABLE QObject *contactPicker(QObject *owner, int type) const
    {
        return m_deps.contactPicker ? m_deps.contactPicker(owner, type) : nullptr;
    }

Q_SIGNALS:
    void ticketChanged();
    void statusChanged();
    void historyChanged();
    void participantsChanged();
    void progressOpenChanged();
    void copiedChanged();
    void chatRefreshChanged();
    void selfAssignChanged();
    void agentsChanged();
    void editChanged();
    void editFieldsChanged();
    /// The ticket's status or assignee changed here (the list beside may show it).
    void ticketUpdated(const QString &ticketId);

private:
    QCoro::Task<> loadStatusesAndSettings();
    QCoro::Task<> loadTicket();
    QCoro::Task<> loadHistory(quint64 seq);
    QCoro::Task<> refreshTask();
    QCoro::Task<> changeStatus(QString statusId);
    QCoro::Task<> selfAssign();
    QCoro::Task<> takeAssignment(quint64 seq);
    QCoro::Task<> loadAgentsTask(QString search);
    QCoro::Task<> forwardTask(QString agentId);
    QCoro::Task<> loadEditFields(quint64 seq);
    QCoro::Task<> saveEditTask(Detail::EditForm form);
    void raiseChatRefresh();
    void toast(const QString &title, const QString &kind);
    Detail::EditForm currentForm() const;

    Deps m_deps;
    QString m_nickname;
    QString m_ticketId;
    quint64 m_seq = 0;
    quint64 m_agentSeq = 0;
    bool m_started = false;
    bool m_loaded = false;
    Ticket m_ticket;
    QString m_statusId;
    QList<TicketStatus> m_statuses;
    TicketSettings m_settings;
    QList<StatusHistoryEntry> m_history;
    TicketParticipantsViewModel *m_people = nullptr;
    LinkedWorkViewModel *m_work = nullptr;
    ProjectHandoffViewModel *m_handoff = nullptr;
    bool m_historyLoading = false;
    bool m_progressOpen = false;
    bool m_descriptionExpanded = false;
    bool m_copied = false;
    quint64 m_copiedTimer = 0;
    int m_chatRefresh = 0;
    bool m_selfAssignPrompt = false;
    bool m_assigning = false;
    QList<AssignableAgent> m_agents;
    bool m_agentsLoading = false;
    bool m_editOpen = false;
    bool m_editSaving = false;
    QString m_editError;
    QVariantList m_fieldDefinitions;
    QHash<QString, QString> m_fieldValues;
    bool m_editFieldsLoading = false;
};
