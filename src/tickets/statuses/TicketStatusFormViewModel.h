// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class Router;
class ToastService;

/// The plain pages of one ticket status: `/<nick>/ticket-status/new`
/// creates, `/<nick>/ticket-status/<id>` edits. Both go back to the list on
/// success; a failure is an error toast with the service's message, else
/// "Failed to save".
class TicketStatusFormViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TicketServices")
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    /// "0".."4", empty when no category is chosen.
    Q_PROPERTY(QString systemStatus READ systemStatus WRITE setSystemStatus NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString saveText READ saveText NOTIFY changed)
public:
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        Router *router = nullptr;
        ToastService *toasts = nullptr;
        /// Whether the session holds an access token.
        std::function<bool()> hasAccessToken;
    };

    /// \a statusId empty: the create page.
    TicketStatusFormViewModel(Deps deps, QString nickname, QString statusId, QObject *parent = nullptr);
    ~TicketStatusFormViewModel() override;

    bool editing() const { return !m_statusId.isEmpty(); }
    QVariantList categories() const;
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString systemStatus() const { return m_systemStatus; }
    void setSystemStatus(const QString &v);
    bool saving() const { return m_saving; }
    QString saveText() const;

    /// The edit page loads its status.
    QCoro::Task<> start();
    Q_INVOKABLE void save() { saveTask(); }
    /// Create page: to the list; edit page: back in history.
    Q_INVOKABLE void cancel();
    /// The edit page's "✕": to the list.
    Q_INVOKABLE void close();

    QCoro::Task<bool> saveTask();

Q_SIGNALS:
    void changed();

private:
    QString listPath() const;
    void fail(const QString &text);

    Deps m_deps;
    QString m_nickname;
    QString m_statusId;
    QString m_name;
    QString m_systemStatus;
    int m_orderNumber = 1;
    int m_entryStatus = 0;
    bool m_saving = false;
};
