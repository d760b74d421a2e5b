// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

/// How global search turns the six answers into one grouped list.
namespace SearchRules {

enum class Kind { Ticket, Contact, Customer, Supplier, Agent, TicketStatus };

struct Result {
    Result() = default;
    QString id;
    Kind kind = Kind::Ticket;
    QString title;
    QString subtitle;
    QString status; // tickets only
    QString number; // tickets only
    QString href;
};

/// The wire name of \a kind ("ticket", "ticket_status", ...).
QString typeName(Kind kind);
/// The group heading ("Tickets", "Ticket Statuses", ...).
QString heading(Kind kind);
/// The groups in display order, which is also the order of the requests.
QList<Kind> order();

/// The items of a search answer, read leniently: data.items, else data as a
/// list, else items, else the body as a list, else none.
QJsonArray itemsOf(const QJsonValue &body);

/// One item as a result; none when it has no id or (statuses) its name does
/// not contain \a query.
std::optional<Result> fromItem(
    Kind kind, const QJsonObject &item, const QString &nickname, const QString &query);

/// Results in request order, each id listed once: an id already added by an
/// earlier group is dropped.
class Accumulator {
public:
    void add(Kind kind, const QJsonArray &items, const QString &nickname, const QString &query);
    QList<Result> results() const { return m_results; }

private:
    QList<Result> m_results;
    QSet<QString> m_ids;
};

/// "No results for "<query>"" and the other texts of the dialog.
QString noResultsText(const QString &query);

} // namespace SearchRules
