// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/list/PagedListModel.h"

#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <memory>

class ApiClient;
class ConfirmDialogService;
class Router;
class TicketStatus;
class TicketStatusApi;
class ToastService;

/// One page of the organisation's ticket statuses; rows carry `statusId`,
/// `name`, `orderNumber`, `statusName` (the category's label), `chipColor`,
/// `initial`. A service that answers 404 has no statuses: the empty state.
class TicketStatusListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the ticket status screen")
public:
    TicketStatusListModel(ApiClient &api, Options options, QObject *parent = nullptr);
    ~TicketStatusListModel() override;

    TicketStatusApi &api() { return *m_statuses; }

protected:
    QCoro::Task<ApiResponse> fetch(PageRequest request) override;
    QStringList roleKeys() const override;
    QVariantMap readRow(const QJsonObject &item) const override;

private:
    std::unique_ptr<TicketStatusApi> m_statuses;
};

/// The "Ticket Status" screen at `/<nick>/ticket-status`: the list, the
/// create and edit dialog with its checks, the reorder question and delete.
class TicketStatusViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TicketServices")
    Q_PROPERTY(TicketStatusListModel *statuses READ statuses CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogDescription READ dialogDescription NOTIFY dialogChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY dialogChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dialogChanged)
    Q_PROPERTY(QString orderNumber READ orderNumber WRITE setOrderNumber NOTIFY dialogChanged)
    /// "0".."4", empty when no category is chosen.
    Q_PROPERTY(QString systemStatus READ systemStatus WRITE setSystemStatus NOTIFY dialogChanged)
public:
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        Router *router = nullptr;
        ConfirmDialogService *confirm = nullptr;
        ToastService *toasts = nullptr;
        Scheduler *scheduler = nullptr;
    };

    explicit TicketStatusViewModel(Deps deps, QObject *parent = nullptr);
    ~TicketStatusViewModel() override;

    TicketStatusListModel *statuses() { return &m_list; }
    QString totalText() const;
    QVariantList categories() const;
    bool dialogOpen() const { return m_dialogOpen; }
    bool editing() const { return !m_editId.isEmpty(); }
    QString dialogTitle() const;
    QString dialogDescription() const;
    bool saving() const { return m_saving; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString orderNumber() const { return m_orderNumber; }
    void setOrderNumber(const QString &v);
    QString systemStatus() const { return m_systemStatus; }
    void setSystemStatus(const QString &v);

    Q_INVOKABLE void openCreate();
    Q_INVOKABLE void openEdit(int row) { openEditTask(row); }
    Q_INVOKABLE void closeDialog();
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void remove(int row) { removeTask(row); }
    Q_INVOKABLE void learnMore();

    QCoro::Task<bool> openEditTask(int row);
    /// The checks in order, the reorder question, then create or update.
    QCoro::Task<bool> saveTask();
    QCoro::Task<bool> removeTask(int row);

Q_SIGNALS:
    void totalChanged();
    void dialogChanged();

private:
    /// Every status of the organisation (all pages); the current page when
    /// they cannot be read.
    QCoro::Task<QList<TicketStatus>> allStatuses();
    void warn(const QString &text);

    Deps m_deps;
    TicketStatusListModel m_list;
    bool m_dialogOpen = false;
    QString m_editId;
    QString m_name;
    QString m_orderNumber = QStringLiteral("1");
    QString m_systemStatus;
    bool m_saving = false;
};
