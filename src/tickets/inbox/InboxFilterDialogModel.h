// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/inbox/InboxRules.h"

#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

/// A choice of the "Filters" dialog: a status, policy, agent or custom field.
struct InboxChoice {
    QString id;
    QString name;
    QString type; // custom fields: the field type
    QString systemStatus; // statuses: the system category, as sent
    QVariantList options; // custom fields: { value, label, color }
};

/// The "Filters" dialog's draft of the advanced filter and its choice lists.
/// Edits stay in the draft until the inbox applies it.
class InboxFilterDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the inbox")
    /// Statuses matching the search: { id, name, checked }.
    Q_PROPERTY(QVariantList statuses READ statuses NOTIFY changed)
    /// The chosen statuses as chips: { id, name }.
    Q_PROPERTY(QVariantList chosenStatuses READ chosenStatuses NOTIFY changed)
    Q_PROPERTY(QString statusSearch READ statusSearch WRITE setStatusSearch NOTIFY changed)
    /// "All policies" first (id ""), then the policies matching the search.
    Q_PROPERTY(QVariantList policies READ policies NOTIFY changed)
    Q_PROPERTY(QString policySearch READ policySearch WRITE setPolicySearch NOTIFY changed)
    Q_PROPERTY(QString policyId READ policyId WRITE setPolicyId NOTIFY changed)
    Q_PROPERTY(QString policyLabel READ policyLabel NOTIFY changed)
    /// "All assignees" first (id ""), then the agents matching the search.
    Q_PROPERTY(QVariantList agents READ agents NOTIFY changed)
    Q_PROPERTY(QString agentSearch READ agentSearch WRITE setAgentSearch NOTIFY changed)
    Q_PROPERTY(QString agentId READ agentId WRITE setAgentId NOTIFY changed)
    Q_PROPERTY(QString agentLabel READ agentLabel NOTIFY changed)
    /// Custom fields matching the search: { id, name, type }.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    Q_PROPERTY(QString fieldSearch READ fieldSearch WRITE setFieldSearch NOTIFY changed)
    /// One entry per custom-field row: { fieldId, fieldLabel, kind, value, options }, where
    /// kind is "choice" (options with "Any"), "checkbox", "date", "datetime" or "text".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool mySlaBreaches READ mySlaBreaches WRITE setMySlaBreaches NOTIFY changed)
public:
    using QObject::QObject;

    void setChoices(QList<InboxChoice> statuses, QList<InboxChoice> policies, QList<InboxChoice> agents,
        QList<InboxChoice> fields);
    void setStatuses(QList<InboxChoice> statuses);
    void setPolicies(QList<InboxChoice> policies);
    void setAgents(QList<InboxChoice> agents);
    void setFields(QList<InboxChoice> fields);
    const QList<InboxChoice> &allStatuses() const { return m_statuses; }
    /// Field id to type, for the filter's operators.
    QHash<QString, QString> fieldTypes() const;

    /// Starts editing from \a filter.
    void reset(const Inbox::AdvancedFilter &filter);
    const Inbox::AdvancedFilter &draft() const { return m_draft; }

    QVariantList statuses() const;
    QVariantList chosenStatuses() const;
    QString statusSearch() const { return m_statusSearch; }
    void setStatusSearch(const QString &text);
    Q_INVOKABLE void toggleStatus(const QString &id);

    QVariantList policies() const;
    QString policySearch() const { return m_policySearch; }
    void setPolicySearch(const QString &text);
    QString policyId() const { return m_draft.slaPolicyId; }
    void setPolicyId(const QString &id);
    QString policyLabel() const;

    QVariantList agents() const;
    QString agentSearch() const { return m_agentSearch; }
    void setAgentSearch(const QString &text);
    QString agentId() const { return m_draft.assigneeId; }
    void setAgentId(const QString &id);
    QString agentLabel() const;

    QVariantList fields() const;
    QString fieldSearch() const { return m_fieldSearch; }
    void setFieldSearch(const QString &text);
    QVariantList rows() const;
    Q_INVOKABLE void addRow();
    /// Nothing while only one row is left.
    Q_INVOKABLE void removeRow(int row);
    /// Choosing another field (or none, "") clears the row's value.
    Q_INVOKABLE void setRowField(int row, const QString &fieldId);
    Q_INVOKABLE void setRowValue(int row, const QString &value);

    bool mySlaBreaches() const { return m_draft.mySlaBreaches; }
    void setMySlaBreaches(bool on);

Q_SIGNALS:
    void changed();

private:
    const InboxChoice *field(const QString &id) const;

    QList<InboxChoice> m_statuses;
    QList<InboxChoice> m_policies;
    QList<InboxChoice> m_agents;
    QList<InboxChoice> m_fields;
    Inbox::AdvancedFilter m_draft;
    QString m_statusSearch;
    QString m_policySearch;
    QString m_agentSearch;
    QString m_fieldSearch;
};
