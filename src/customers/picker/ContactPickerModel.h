// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/records/ContactRecords.h"
#include "service/AbortToken.h"

#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ContactApi;

/// The choices of a contact search picker: records of one type, the first
/// ten that match the search text (a blank text lists through `filter`,
/// anything else goes through `search`), minus one record (the one whose
/// page is open). Each choice reads "code - name". Every change of the text
/// reloads at once; an answer to an older text is dropped. Ticket creation,
/// the detail panel, and the contact and customer organisation pages use it.
class ContactPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// Each {id, label, code, name, type, email}.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY choicesChanged)
    /// The chosen record; empty when none.
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString excludeId READ excludeId WRITE setExcludeId NOTIFY choicesChanged)
public:
    ContactPickerModel(ContactApi &api, QString nickname, int type, QObject *parent = nullptr);
    ~ContactPickerModel() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList choices() const { return m_choices; }
    bool loading() const { return m_loading; }
    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString &id);
    QString selectedLabel() const { return m_selectedLabel; }
    QString excludeId() const { return m_excludeId; }
    void setExcludeId(const QString &id);
    int type() const { return m_type; }

    /// Loads the choices for the current text.
    Q_INVOKABLE void reload();
    /// Empties the text and loads (what opening the picker does).
    Q_INVOKABLE void reset();
    /// Chooses a row of choices.
    Q_INVOKABLE void choose(int index);
    /// Chooses a record that need not be among the choices (a prefilled form).
    Q_INVOKABLE void select(const QString &id, const QString &label);
    Q_INVOKABLE void clearSelection() { select({}, {}); }

    /// The label of a choice: `code`, " - ", then `display_name` (else `name`).
    static QString labelOf(const QString &code, const QString &name);

    QCoro::Task<> load();

    /// The first ten records of \a type for \a text: the unfiltered list
    /// (`filter`) when it is blank, else `search`. A failure is logged and
    /// finds none. Every contact choice of the program comes from here.
    static QCoro::Task<QList<Contact>> find(
        ContactApi &api, QString nickname, int type, QString text, AbortToken abort = {});

Q_SIGNALS:
    void queryChanged();
    void choicesChanged();
    void selectionChanged();

private:
    ContactApi &m_api;
    QString m_nickname;
    int m_type;
    QString m_query;
    QVariantList m_choices;
    bool m_loading = false;
    QString m_selectedId;
    QString m_selectedLabel;
    QString m_excludeId;
    AbortController m_abort;
    quint64 m_seq = 0;
};
