// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class ConfirmDialogService;
class Scheduler;
class ToastService;

/// The people following a ticket (first page of 10, assignee first) and the
/// "Add Participant" dialog with its two tabs, search, keyboard highlight and
/// per-tab selections. Answers for another ticket, or an older search, are
/// dropped.
class TicketParticipantsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the ticket detail panel")
    Q_PROPERTY(QVariantList participants READ participantList NOTIFY participantsChanged)
    Q_PROPERTY(int count READ count NOTIFY participantsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY participantsChanged)
    Q_PROPERTY(bool addOpen READ addOpen NOTIFY addChanged)
    Q_PROPERTY(QString addTab READ addTab NOTIFY addChanged)
    Q_PROPERTY(QString addSearch READ addSearch NOTIFY addChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addChanged)
    Q_PROPERTY(QVariantList choices READ choiceList NOTIFY choicesChanged)
    Q_PROPERTY(bool choicesLoading READ choicesLoading NOTIFY choicesChanged)
    Q_PROPERTY(int highlight READ highlight NOTIFY choicesChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY choicesChanged)
public:
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        ToastService *toasts = nullptr;
        Scheduler *scheduler = nullptr;
        ConfirmDialogService *confirm = nullptr;
    };
    static constexpr int PageSize = 10;
    static constexpr int SearchDebounceMs = 350;

    explicit TicketParticipantsViewModel(Deps deps, QObject *parent = nullptr);
    ~TicketParticipantsViewModel() override;

    /// A new ticket empties the list and closes the dialog.
    void setTicket(const QString &nickname, const QString &ticketId);
    /// Who is assigned, to put them first: the agent's user id when the
    /// service sends it, and the agent id.
    void setAssignee(const QString &userId, const QString &agentId);

    Q_INVOKABLE void reload() { load(); }
    QCoro::Task<> load();
    /// Asks first; a failure keeps the row and says so.
    Q_INVOKABLE void remove(const QString &participantId) { removeTask(participantId); }

    Q_INVOKABLE void openAdd();
    Q_INVOKABLE void closeAdd();
    /// "agent" or "request".
    Q_INVOKABLE void setAddTab(const QString &tab);
    Q_INVOKABLE void setAddSearch(const QString &text);
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE void setHighlight(int index);
    Q_INVOKABLE void moveHighlight(int delta);
    /// Enter in the search box: the highlighted row when nothing is selected, then add.
    Q_INVOKABLE void pressEnter();
    Q_INVOKABLE void add() { addTask(); }

    QList<TicketParticipant> participants() const { return m_participants; }
    QVariantList participantList() const;
    int count() const { return int(m_participants.size()); }
    bool loading() const { return m_loading; }
    bool addOpen() const { return m_addOpen; }
    QString addTab() const { return m_agentTab ? QStringLiteral("agent") : QStringLiteral("request"); }
    QString addSearch() const { return m_search; }
    bool adding() const { return m_adding; }
    QVariantList choiceList() const;
    bool choicesLoading() const { return m_choicesLoading; }
    int highlight() const { return m_highlight; }
    int selectedCount() const { return int(currentSelection().size()); }
    QStringList selectedAgents() const { return m_selectedAgents; }
    QStringList selectedRequesters() const { return m_selectedRequesters; }

Q_SIGNALS:
    void participantsChanged();
    void addChanged();
    void choicesChanged();

private:
    QCoro::Task<> removeTask(QString participantId);
    QCoro::Task<> loadChoices();
    QCoro::Task<> addTask();
    void scheduleSearch();
    const QStringList &currentSelection() const { return m_agentTab ? m_selectedAgents : m_selectedRequesters; }
    QStringList &currentSelection() { return m_agentTab ? m_selectedAgents : m_selectedRequesters; }
    void toast(const QString &title, const QString &kind);

    Deps m_deps;
    QString m_nickname;
    QString m_ticketId;
    quint64 m_seq = 0; // the ticket shown
    quint64 m_choiceSeq = 0; // the list asked for last
    quint64 m_searchTimer = 0;
    QString m_assigneeUserId;
    QString m_assigneeAgentId;
    QList<TicketParticipant> m_participants;
    bool m_loading = false;
    bool m_addOpen = false;
    bool m_agentTab = true;
    QString m_search;
    bool m_adding = false;
    QList<ParticipantChoice> m_choices;
    bool m_choicesLoading = false;
    int m_highlight = 0;
    QStringList m_selectedAgents;
    QStringList m_selectedRequesters;
};
