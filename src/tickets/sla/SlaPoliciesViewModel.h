// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include "service/AbortToken.h"

// Holds the SLA policies of one organisation, shows a searchable list of them, and creates, edits
// and deletes them through the service. The view model keeps the full list and hands it with the
// search text to the list model, which stores just the matching rows. Edit and delete start from a
// row of that filtered model and turn it into a policy id before any waiting. Create and edit
// share one form, and whether an id is held decides which of the two a save performs. A successful
// save or delete loads the list again.
class ApiClient;
class ConfirmDialogService;
class ToastService;

/// The policies shown: every policy whose name contains the search text
/// (ignoring case). Rows carry `policyId`, `name`, `priorityText`,
/// `priorityColor`, `responseText`, `resolutionText`.
class SlaPolicyListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the SLA policies screen")
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPolicies(QList<QJsonObject> policies, const QString &filter);
    // The id of a filtered row, or empty when the row is out of range or its policy has none.
    QString idAt(int row) const;

private:
    // Matching policies as raw JSON; data() converts fields when a view asks for them.
    QList<QJsonObject> m_rows;
};

/// The SLA policies screen at `/<nick>/sla-policies`: every policy, the
/// create and edit dialog (times in minutes or hours, the warning lead
/// time, business hours) and delete. Save and delete failures are error
/// toasts; the dialog stays open on one.
class SlaPoliciesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TicketServices")
    Q_PROPERTY(SlaPolicyListModel *policies READ policies CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY listChanged)
    /// Loaded, nothing loading, no policies: "No SLA policies found.".
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY listChanged)

    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString saveText READ saveText NOTIFY dialogChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY dialogChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY dialogChanged)
    /// "0".."3", empty when none is chosen.
    Q_PROPERTY(QString priority MEMBER m_priority NOTIFY dialogChanged)
    Q_PROPERTY(QString responseValue MEMBER m_responseValue NOTIFY dialogChanged)
    Q_PROPERTY(QString resolutionValue MEMBER m_resolutionValue NOTIFY dialogChanged)
    /// "minutes" or "hours".
    Q_PROPERTY(QString responseUnit MEMBER m_responseUnit NOTIFY dialogChanged)
    Q_PROPERTY(QString resolutionUnit MEMBER m_resolutionUnit NOTIFY dialogChanged)
    Q_PROPERTY(QString warnBefore MEMBER m_warnBefore NOTIFY dialogChanged)
    Q_PROPERTY(bool businessHoursOnly MEMBER m_businessHoursOnly NOTIFY dialogChanged)
public:
    SlaPoliciesViewModel(ApiClient &api, ConfirmDialogService &confirm, ToastService &toasts,
        QString nickname, QObject *parent = nullptr);
    ~SlaPoliciesViewModel() override;

    SlaPolicyListModel *policies() { return &m_rows; }
    QString totalText() const;
    bool loading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    // Stays false until a load has succeeded, so a failed first load shows its error and not the
    // empty text.
    bool empty() const { return m_loaded && !m_loading && m_all.isEmpty(); }
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    bool dialogOpen() const { return m_dialogOpen; }
    // Derived from m_editId, so every change of that id must be followed by dialogChanged().
    bool editing() const { return !m_editId.isEmpty(); }
    QString dialogTitle() const;
    QString saveText() const;
    bool saving() const { return m_saving; }

    // QML entry points such as this one drop the returned task; a QCoro task starts at once and
    // runs on without its handle.
    Q_INVOKABLE void reload() { load(); }
    QCoro::Task<> load();
    Q_INVOKABLE void openCreate();
    Q_INVOKABLE void openEdit(int row) { openEditTask(row); }
    Q_INVOKABLE void closeDialog();
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void remove(int row) { removeTask(row); }

    // True once the dialog is open with the fetched values.
    QCoro::Task<bool> openEditTask(int row);
    // True once the service has accepted the policy; false for a refused form, a save already
    // running or a failed request.
    QCoro::Task<bool> saveTask();
    // False also when the user declines the question.
    QCoro::Task<bool> removeTask(int row);

Q_SIGNALS:
    void listChanged();
    void dialogChanged();

private:
    void toast(const QString &text, const QString &kind);

    // The three services are held by reference and must outlive this object.
    ApiClient &m_api;
    ConfirmDialogService &m_confirm;
    ToastService &m_toasts;
    QString m_nickname;
    SlaPolicyListModel m_rows;
    // The last successful answer, unfiltered. After changing it or m_search, call
    // m_rows.setPolicies() before emitting listChanged(), or the rows and the total disagree.
    QList<QJsonObject> m_all;
    bool m_loading = false;
    // Set by the first successful load and not reset by later failures.
    bool m_loaded = false;
    QString m_loadError;
    QString m_search;
    // Number of the newest load; an answer carrying an older number is dropped.
    quint64 m_seq = 0;
    AbortController m_abort;

    bool m_dialogOpen = false;
    // Empty means that a save creates a policy; otherwise it is the id to update.
    QString m_editId;
    // QML writes the form fields directly through MEMBER properties, with no setter to check them,
    // so the checks on priority and times sit in saveTask().
    QString m_name;
    QString m_priority;
    QString m_responseValue;
    QString m_resolutionValue;
    // The units keep their last value when a new policy is started; these defaults hold until a
    // form changes them.
    QString m_responseUnit = QStringLiteral("minutes");
    QString m_resolutionUnit = QStringLiteral("minutes");
    QString m_warnBefore = QStringLiteral("60");
    bool m_businessHoursOnly = false;
    bool m_saving = false;
};
