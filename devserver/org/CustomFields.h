// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

namespace ombrel::devserver {

/// A column expression for the ticket SELECT: the ticket's values of active fields as JSON
/// text (one entry per value with its definition's label, type and options).
QString ticketFieldValuesColumn();
/// `custom_field_values` of a ticket from that column: `field_definition_id`, `field_label`,
/// `value`, `display_value` (option labels for option types) and `display_color`.
QJsonArray ticketFieldValuesJson(const QVariant &column);

/// The conditions of a ticket list's `cf_filters` (a JSON array of {field_definition_id,
/// value, op "eq"|"ilike"}) as SQL with bound values, on `t.id`. Throws a 400 ApiError for
/// anything malformed.
QList<std::pair<QString, QVariantList>> customFieldFilterClauses(const QString &cfFilters);

} // namespace ombrel::devserver
