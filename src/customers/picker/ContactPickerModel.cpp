// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/picker/ContactPickerModel.h"

#include "customers/CustomersLogging.h"
#include "customers/api/ContactApis.h"
#include "customers/records/ContactRecords.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Keeps the text, choices and selection of a search picker in step. A new text, reset() and
// reload() all end in load(), which renews the abort token, awaits find() and replaces the choices
// only if no later load has begun. The selection is stored apart from the choices, so it survives
// a reload that no longer contains the chosen record.
ContactPickerModel::ContactPickerModel(ContactApi &api, QString nickname, int type, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_nickname(std::move(nickname))
    , m_type(type)
{
}

ContactPickerModel::~ContactPickerModel()
{
    m_abort.abort();
}

void ContactPickerModel::setQuery(const QString &query)
{
    if (query == m_query) return;
    m_query = query;
    Q_EMIT queryChanged();
    reload();
}

void ContactPickerModel::setSelectedId(const QString &id)
{
    if (id == m_selectedId) return;
    QString label;
    // An id that is not among the loaded choices is still selected, but with an empty label;
    // select() is the way to supply one.
    for (const QVariant &v : std::as_const(m_choices))
        if (v.toMap().value(u"id"_s).toString() == id) label = v.toMap().value(u"label"_s).toString();
    select(id, label);
}

void ContactPickerModel::setExcludeId(const QString &id)
{
    if (id == m_excludeId) return;
    m_excludeId = id;
    // The loaded rows are filtered without a new request, so a record excluded earlier comes back
    // only with the next load.
    QVariantList kept;
    for (const QVariant &v : std::as_const(m_choices))
        if (v.toMap().value(u"id"_s).toString() != id) kept.append(v);
    m_choices = kept;
    Q_EMIT choicesChanged();
}

void ContactPickerModel::reload()
{
    load();
}

void ContactPickerModel::reset()
{
    // The text is cleared directly because setQuery() would return early on an empty text; this
    // way exactly one load always follows.
    if (!m_query.isEmpty()) {
        m_query.clear();
        Q_EMIT queryChanged();
    }
    reload();
}

void ContactPickerModel::choose(int index)
{
    if (index < 0 || index >= m_choices.size()) return;
    const QVariantMap c = m_choices.at(index).toMap();
    select(c.value(u"id"_s).toString(), c.value(u"label"_s).toString());
}

void ContactPickerModel::select(const QString &id, const QString &label)
{
    // Both parts are compared, so a label that arrives later for the same id still signals a
    // change.
    if (id == m_selectedId && label == m_selectedLabel) return;
    m_selectedId = id;
    m_selectedLabel = label;
    Q_EMIT selectionChanged();
}

QString ContactPickerModel::labelOf(const QString &code, const QString &name)
{
    // Code "C1" and name "Acme" give "C1 - Acme"; without a code the name stands alone.
    if (code.isEmpty()) return name;
    return code + u" - "_s + name;
}

QCoro::Task<QList<Contact>> ContactPickerModel::find(
    ContactApi &api, QString nickname, int type, QString text, AbortToken abort)
{
    ApiResponse answer;
    if (text.trimmed().isEmpty()) {
        answer = co_await api.filter(nickname, text, 1, 10, type, abort);
    } else {
        answer = co_await api.search(nickname, text, 1, 10, type, abort);
    }
    // An abort is the normal result of a newer load, so it is not logged as a failure.
    if (answer.isAborted()) co_return {};
    if (!answer.isSuccess()) {
        qCWarning(lcCustomers) << "[contacts] Fetch error: choices of type" << type << "failed:"
                               << answer.message(u"no answer"_s);
        co_return {};
    }
    co_return ContactListPage::fromBody(answer.json(), 10).contacts();
}

QCoro::Task<> ContactPickerModel::load()
{
    QPointer<ContactPickerModel> self(this);
    // Each load takes the next number. If load 2 starts while load 1 waits, load 1 finds m_seq at
    // 2 and leaves the choices and the loading flag to load 2.
    const quint64 seq = ++m_seq;
    const AbortToken abort = m_abort.renew();
    m_loading = true;
    Q_EMIT choicesChanged();
    const QList<Contact> found = co_await find(m_api, m_nickname, m_type, m_query, abort);
    if (!self || seq != m_seq) co_return;
    m_loading = false;
    QVariantList out;
    for (const Contact &c : found) {
        // Exclusion happens after the ten records are fetched, so nine may be left.
        if (c.id.isEmpty() || c.id == m_excludeId) continue;
        const QString name = c.displayName.isEmpty() ? c.name : c.displayName;
        QVariantMap row = c.toVariantMap();
        row.insert(u"label"_s, labelOf(c.code, name));
        out.append(row);
    }
    m_choices = out;
    Q_EMIT choicesChanged();
}
