// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "team/records/TeamRecords.h"

#include <QAbstractListModel>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class ConfirmDialogService;
class Router;
class ToastService;

/// The rows of one page of roles.
class RoleListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the roles list")
public:
    enum RoleName {
        IdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole, // empty when absent
        InitialRole, // "S"; "?" for an empty name
        TintRole, // 0..5, the same for the same name
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<Role> roles() const { return m_roles; }
    void setRoles(QList<Role> roles);

    static constexpr int TintCount = 6;
    /// One of TintCount tints, chosen from the name alone.
    static int tintFor(const QString &name);
    static QString initialOf(const QString &name);

private:
    QList<Role> m_roles;
};

/// The roles list at `/<nick>/roles`: a page of ten from the service, the
/// page and the search text kept in the address (`page`, `q`), delete
/// through the shared confirmation. A delete that empties the last page
/// steps back to the last page that has rows.
class RolesListViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TeamServices")
    Q_PROPERTY(RoleListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY stateChanged)
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    /// Loaded, no error, no rows: the empty state (and no pager).
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY stateChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY stateChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
public:
    static constexpr int PageSize = 10;

    RolesListViewModel(ApiClient &api, Router &router, ConfirmDialogService &confirm,
        ToastService &toasts, QObject *parent = nullptr);
    ~RolesListViewModel() override;

    RoleListModel *rows() { return &m_rows; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    int total() const { return m_total; }
    QString totalText() const;
    bool isLoading() const { return m_loading; }
    QString error() const { return m_error; }
    bool isEmpty() const;
    bool canGoPrevious() const { return m_page > 1; }
    bool canGoNext() const { return m_page < m_totalPages; }
    QString search() const { return m_search; }
    /// Typing: kept in the address (replacing the entry); Enter searches.
    void setSearch(const QString &search);

    /// Reads `page` and `q` from the route and loads.
    Q_INVOKABLE void start();
    /// Loads the current page; a superseded load is aborted.
    QCoro::Task<> load();
    Q_INVOKABLE void reload() { load(); }
    /// Enter in the search field: page 1, reload.
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void createRole();
    Q_INVOKABLE void editRole(const QString &id);
    Q_INVOKABLE void learnMore();
    /// Asks, deletes, reloads; a failure is a toast.
    QCoro::Task<> removeTask(QString id);
    Q_INVOKABLE void remove(const QString &id) { removeTask(id); }

Q_SIGNALS:
    void stateChanged();
    void searchChanged();

private:
    void routeChanged();
    void setPage(int page);
    void keepInAddress();
    QString listPath() const;

    ApiClient &m_api;
    Router &m_router;
    ConfirmDialogService &m_confirm;
    ToastService &m_toasts;
    QString m_nickname;
    RoleListModel m_rows;
    int m_page = 1;
    int m_totalPages = 1;
    int m_total = 0;
    bool m_loading = false;
    bool m_loaded = false;
    QString m_error;
    QString m_search;
    quint64 m_seq = 0;
    AbortController m_abort;
};
