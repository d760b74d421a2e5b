// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QString>
#include <QVariantList>

#include <optional>

/// The rules of the ticket status screens: the form's checks, the
/// categories to choose from and the colour of a category chip.
namespace TicketStatusRules {

/// The order as typed: a whole number of at least 1, else none.
std::optional<int> parseOrder(const QString &text);

/// The first thing that keeps the dialog's form from being sent, as its
/// warning text: "Name is required", "Order number must be 1 or higher",
/// "Status is required"; none when it can be sent. \a category is "0".."4".
std::optional<QString> formProblem(
    const QString &name, const QString &orderText, const QString &category);

/// Whether a status other than \a editId already has \a order.
bool orderTaken(const QList<TicketStatus> &statuses, int order, const QString &editId);

/// The categories in the pickers' order: `{ value: "0".."4", text }`.
QVariantList categoryChoices();

/// The chip colour of a category, by the label the service gives it
/// ("Open" blue, "In Progress" amber, "Waiting Customer"/"Waiting for
/// Customer" purple, "Resolved" teal, "Closed" green, else neutral).
QString chipColor(const QString &statusName);

} // namespace TicketStatusRules
