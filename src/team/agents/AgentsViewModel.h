// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/list/PagedListModel.h"

#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class AgentsApi;
class ApiClient;
class ConfirmDialogService;
class Router;
class ToastService;

/// One page of the organisation's agents; rows carry `agentId`, `email`,
/// `initial` ("?" for no e-mail), `tint` (0..5, from the e-mail), `roleId`,
/// `roleText` (the role's name or "No role"), `participantType` and
/// `typeText` ("Agent" or "Watcher").
class AgentListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the agents screen")
public:
    AgentListModel(ApiClient &api, Options options, QObject *parent = nullptr);
    ~AgentListModel() override;

    /// The remove request of the row's agent.
    QCoro::Task<ApiResponse> removeAgent(QString agentId);

protected:
    QCoro::Task<ApiResponse> fetch(PageRequest request) override;
    QStringList roleKeys() const override;
    QVariantMap readRow(const QJsonObject &item) const override;

private:
    std::unique_ptr<AgentsApi> m_agents;
};

/// The agents screen at `/<nick>/agents`: the list (search after 400 ms or
/// at Enter, page and search in the address), the invite and edit dialog,
/// and removal. Failures are error toasts; the dialog stays open on one.
class AgentsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TeamServices")
    Q_PROPERTY(AgentListModel *agents READ agents CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
    /// The role picker's choices: `{ id, name }`.
    Q_PROPERTY(QVariantList roles READ roles NOTIFY rolesChanged)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogDescription READ dialogDescription NOTIFY dialogChanged)
    Q_PROPERTY(QString saveText READ saveText NOTIFY dialogChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY dialogChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY dialogChanged)
    Q_PROPERTY(QString roleId READ roleId WRITE setRoleId NOTIFY dialogChanged)
    /// "2" (agent) or "1" (watcher).
    Q_PROPERTY(QString participantType READ participantType WRITE setParticipantType NOTIFY
            dialogChanged)
public:
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        Router *router = nullptr;
        ConfirmDialogService *confirm = nullptr;
        ToastService *toasts = nullptr;
        Scheduler *scheduler = nullptr; // the search delay's timers; the event loop's when null
        /// Whether the session still holds both tokens.
        std::function<bool()> hasSession;
    };
    static constexpr int SearchDelayMs = 400;

    explicit AgentsViewModel(Deps deps, QObject *parent = nullptr);
    ~AgentsViewModel() override;

    AgentListModel *agents() { return &m_list; }
    QString totalText() const;
    QVariantList roles() const { return m_roles; }
    bool dialogOpen() const { return m_dialogOpen; }
    bool editing() const { return !m_editId.isEmpty(); }
    QString dialogTitle() const;
    QString dialogDescription() const;
    QString saveText() const;
    bool saving() const { return m_saving; }
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString roleId() const { return m_roleId; }
    void setRoleId(const QString &roleId);
    QString participantType() const { return m_participantType; }
    void setParticipantType(const QString &type);

    /// Loads the list, then the roles of the picker.
    QCoro::Task<> start();

    Q_INVOKABLE void openInvite();
    Q_INVOKABLE void openEdit(int row);
    Q_INVOKABLE void closeDialog();
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void remove(int row) { removeTask(row); }
    Q_INVOKABLE void learnMore();

    /// Sends the dialog; closes it and reloads on a 2xx answer.
    QCoro::Task<bool> saveTask();
    QCoro::Task<bool> removeTask(int row);

Q_SIGNALS:
    void totalChanged();
    void rolesChanged();
    void dialogChanged();

private:
    QCoro::Task<> loadRoles();

    Deps m_deps;
    AgentListModel m_list;
    QVariantList m_roles;
    bool m_dialogOpen = false;
    QString m_editId;
    QString m_email;
    QString m_roleId;
    QString m_participantType = QStringLiteral("2");
    bool m_saving = false;
};
