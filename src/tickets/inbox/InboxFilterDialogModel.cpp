// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/inbox/InboxFilterDialogModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Builds the lists and labels a filter dialog shows from choice lists plus a draft filter, and
// writes the user's edits back into that draft. The choice setters replace whole lists, reset
// copies a filter in, and the getters compute their result afresh on each read from lists, draft
// and search texts. One changed signal serves all properties, so any edit makes the bound ones
// read again. Searches narrow what is listed and leave the draft as it is.
bool matches(const QString &name, const QString &search)
{
    return search.trimmed().isEmpty() || name.contains(search.trimmed(), Qt::CaseInsensitive);
}

QVariantMap entry(const InboxChoice &c)
{
    return { { u"id"_s, c.id }, { u"name"_s, c.name }, { u"type"_s, c.type } };
}

// An empty id gives the caller's text for "no choice". An id the list doesn't hold gives
// "Selected", so the label still shows that something is chosen, for instance before the list is
// filled.
QString nameOf(const QList<InboxChoice> &list, const QString &id, const QString &none)
{
    if (id.isEmpty()) return none;
    for (const InboxChoice &c : list) {
        if (c.id == id) return c.name;
    }
    return u"Selected"_s;
}

QVariantList withNone(const QList<InboxChoice> &list, const QString &search, const QString &none)
{
    // The "none" row goes in before the search is applied, so it stays reachable whatever is
    // typed. Its empty id is what clears the choice when passed to setPolicyId or setAgentId.
    QVariantList out { QVariantMap { { u"id"_s, QString() }, { u"name"_s, none } } };
    for (const InboxChoice &c : list) {
        if (matches(c.name, search)) out.append(entry(c));
    }
    return out;
}
} // namespace

void InboxFilterDialogModel::setChoices(QList<InboxChoice> statuses, QList<InboxChoice> policies,
    QList<InboxChoice> agents, QList<InboxChoice> fields)
{
    m_statuses = std::move(statuses);
    m_policies = std::move(policies);
    m_agents = std::move(agents);
    m_fields = std::move(fields);
    Q_EMIT changed();
}

void InboxFilterDialogModel::setStatuses(QList<InboxChoice> statuses)
{
    m_statuses = std::move(statuses);
    Q_EMIT changed();
}

void InboxFilterDialogModel::setPolicies(QList<InboxChoice> policies)
{
    m_policies = std::move(policies);
    Q_EMIT changed();
}

void InboxFilterDialogModel::setAgents(QList<InboxChoice> agents)
{
    m_agents = std::move(agents);
    Q_EMIT changed();
}

void InboxFilterDialogModel::setFields(QList<InboxChoice> fields)
{
    m_fields = std::move(fields);
    Q_EMIT changed();
}

QHash<QString, QString> InboxFilterDialogModel::fieldTypes() const
{
    QHash<QString, QString> types;
    for (const InboxChoice &f : m_fields) types.insert(f.id, f.type);
    return types;
}

void InboxFilterDialogModel::reset(const Inbox::AdvancedFilter &filter)
{
    m_draft = filter;
    // The draft has at least one row after a reset, so there is a row to fill in; removeRow keeps
    // it that way.
    if (m_draft.fieldRows.isEmpty()) m_draft.fieldRows.append(Inbox::FieldRow());
    m_statusSearch.clear();
    m_policySearch.clear();
    m_agentSearch.clear();
    m_fieldSearch.clear();
    Q_EMIT changed();
}

QVariantList InboxFilterDialogModel::statuses() const
{
    QVariantList out;
    for (const InboxChoice &s : m_statuses) {
        if (!matches(s.name, m_statusSearch)) continue;
        QVariantMap e = entry(s);
        // The check mark comes from the draft, not the choice list, so it survives setStatuses
        // replacing the list.
        e.insert(u"checked"_s, m_draft.statusIds.contains(s.id));
        out.append(e);
    }
    return out;
}

QVariantList InboxFilterDialogModel::chosenStatuses() const
{
    QVariantList out;
    // Walks the draft instead of m_statuses: chips appear in the order they were chosen, and a
    // status hidden by the search still has its chip.
    for (const QString &id : m_draft.statusIds)
        out.append(QVariantMap { { u"id"_s, id }, { u"name"_s, nameOf(m_statuses, id, QString()) } });
    return out;
}

void InboxFilterDialogModel::setStatusSearch(const QString &text)
{
    if (text == m_statusSearch) return;
    m_statusSearch = text;
    Q_EMIT changed();
}

void InboxFilterDialogModel::toggleStatus(const QString &id)
{
    if (id.isEmpty()) return;
    // removeOne returns false when the id was absent, so one call both tests and removes; only
    // then is the id appended.
    if (!m_draft.statusIds.removeOne(id)) m_draft.statusIds.append(id);
    Q_EMIT changed();
}

QVariantList InboxFilterDialogModel::policies() const
{
    return withNone(m_policies, m_policySearch, u"All policies"_s);
}

void InboxFilterDialogModel::setPolicySearch(const QString &text)
{
    if (text == m_policySearch) return;
    m_policySearch = text;
    Q_EMIT changed();
}

void InboxFilterDialogModel::setPolicyId(const QString &id)
{
    if (id == m_draft.slaPolicyId) return;
    m_draft.slaPolicyId = id;
    Q_EMIT changed();
}

QString InboxFilterDialogModel::policyLabel() const
{
    return nameOf(m_policies, m_draft.slaPolicyId, u"All policies"_s);
}

QVariantList InboxFilterDialogModel::agents() const
{
    return withNone(m_agents, m_agentSearch, u"All assignees"_s);
}

void InboxFilterDialogModel::setAgentSearch(const QString &text)
{
    if (text == m_agentSearch) return;
    m_agentSearch = text;
    Q_EMIT changed();
}

void InboxFilterDialogModel::setAgentId(const QString &id)
{
    if (id == m_draft.assigneeId) return;
    m_draft.assigneeId = id;
    Q_EMIT changed();
}

QString InboxFilterDialogModel::agentLabel() const
{
    return nameOf(m_agents, m_draft.assigneeId, u"All assignees"_s);
}

QVariantList InboxFilterDialogModel::fields() const
{
    QVariantList out;
    for (const InboxChoice &f : m_fields) {
        if (matches(f.name, m_fieldSearch)) out.append(entry(f));
    }
    return out;
}

void InboxFilterDialogModel::setFieldSearch(const QString &text)
{
    if (text == m_fieldSearch) return;
    m_fieldSearch = text;
    Q_EMIT changed();
}

// The pointer leads into m_fields and is valid only until setFields or setChoices replaces that
// list, so use it at once and don't store it.
const InboxChoice *InboxFilterDialogModel::field(const QString &id) const
{
    for (const InboxChoice &f : m_fields) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

QVariantList InboxFilterDialogModel::rows() const
{
    QVariantList out;
    for (const Inbox::FieldRow &row : m_draft.fieldRows) {
        const InboxChoice *f = field(row.fieldId);
        // An unknown field has an empty type and falls through to the "text" kind below. Case and
        // outer spaces don't matter: " Radio " becomes "radio" and then "choice".
        const QString type = f ? f->type.trimmed().toLower() : QString();
        QString kind = u"text"_s;
        if (type == u"select" || type == u"radio") kind = u"choice"_s;
        else if (type == u"checkbox" || type == u"date" || type == u"datetime") kind = type;
        out.append(QVariantMap { { u"fieldId"_s, row.fieldId },
            { u"fieldLabel"_s, f ? f->name : (row.fieldId.isEmpty() ? u"Select a field"_s : u"Selected"_s) },
            { u"kind"_s, kind }, { u"value"_s, row.value },
            { u"options"_s, f ? f->options : QVariantList() } });
    }
    return out;
}

void InboxFilterDialogModel::addRow()
{
    m_draft.fieldRows.append(Inbox::FieldRow());
    Q_EMIT changed();
}

void InboxFilterDialogModel::removeRow(int row)
{
    // Besides the range check, this keeps the last row from being removed.
    if (m_draft.fieldRows.size() <= 1 || row < 0 || row >= m_draft.fieldRows.size()) return;
    m_draft.fieldRows.removeAt(row);
    Q_EMIT changed();
}

void InboxFilterDialogModel::setRowField(int row, const QString &fieldId)
{
    if (row < 0 || row >= m_draft.fieldRows.size()) return;
    Inbox::FieldRow &r = m_draft.fieldRows[row];
    // Picking the same field again must not reach the clear below, or the value already entered
    // would be lost.
    if (r.fieldId == fieldId) return;
    r.fieldId = fieldId;
    // The old value was meant for the old field: a date, say, means nothing to a checkbox.
    r.value.clear();
    Q_EMIT changed();
}

void InboxFilterDialogModel::setRowValue(int row, const QString &value)
{
    // A row without a field takes no value; the field has to be chosen first.
    if (row < 0 || row >= m_draft.fieldRows.size() || m_draft.fieldRows[row].fieldId.isEmpty()) return;
    if (m_draft.fieldRows[row].value == value) return;
    m_draft.fieldRows[row].value = value;
    Q_EMIT changed();
}

void InboxFilterDialogModel::setMySlaBreaches(bool on)
{
    if (on == m_draft.mySlaBreaches) return;
    m_draft.mySlaBreaches = on;
    Q_EMIT changed();
}
