// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/statuses/TicketStatusRules.h"

#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace TicketStatusRules {

// Holds the stateless checks and lookups behind the ticket status screens. formProblem relies on
// parseOrder, so when it returns none the same order text is certain to parse, and a caller may
// then dereference parseOrder's result directly. orderTaken detects clashes in a list the caller
// supplies.
std::optional<int> parseOrder(const QString &text)
{
    bool ok = false;
    const int order = text.trimmed().toInt(&ok);
    if (!ok || order < 1) return std::nullopt;
    return order;
}

std::optional<QString> formProblem(
    const QString &name, const QString &orderText, const QString &category)
{
    // The checks run in this order and stop at the first failure, so one warning is shown at a
    // time.
    if (name.trimmed().isEmpty()) return u"Name is required"_s;
    if (!parseOrder(orderText)) return u"Order number must be 1 or higher"_s;
    bool ok = false;
    const int c = category.toInt(&ok);
    if (!ok || c < 0 || c > 4) return u"Status is required"_s;
    return std::nullopt;
}

bool orderTaken(const QList<TicketStatus> &statuses, int order, const QString &editId)
{
    for (const TicketStatus &s : statuses) {
        // With an edit id, the status being edited does not clash with itself: saving it under its
        // unchanged order 3 is fine unless another status also has 3. Without one, each match
        // counts.
        if (s.orderNumber == order && (editId.isEmpty() || s.id != editId)) return true;
    }
    return false;
}

QVariantList categoryChoices()
{
    QVariantList out;
    for (int i = 0; i <= 4; ++i)
        out.append(QVariantMap { { u"value"_s, QString::number(i) },
            { u"text"_s, SystemStatusText::label(SystemStatus(i)) } });
    return out;
}

QString chipColor(const QString &statusName)
{
    const QString n = statusName.trimmed();
    // Comparisons are exact and case-sensitive once trimmed: "open" gets the neutral colour.
    if (n == "Open"_L1) return u"#2f6fed"_s;
    if (n == "In Progress"_L1) return u"#b7791f"_s;
    if (n == "Waiting Customer"_L1 || n == "Waiting for Customer"_L1) return u"#7c4dcc"_s;
    if (n == "Resolved"_L1) return u"#0f8b8d"_s;
    if (n == "Closed"_L1) return u"#1f9d62"_s;
    return u"#6b7280"_s;
}

} // namespace TicketStatusRules
