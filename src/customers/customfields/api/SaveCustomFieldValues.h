// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"
#include "service/CustomFieldValue.h"

#include <QList>
#include <QString>
#include <qcorotask.h>

#include <functional>

/// The outcome of storing a new record's custom field values.
class CustomFieldSaveResult {
public:
    CustomFieldSaveResult() = default;
    CustomFieldSaveResult(bool saved, QString error)
        : saved(saved)
        , error(std::move(error))
    { }
    bool saved = true;
    /// "<record label> created, but the custom fields were not saved: <why>".
    QString error;
};

/// Sends the entries of a record just created (usually a bound
/// CustomFieldValueApi::update for that record).
using CustomFieldSaveFunction
    = std::function<QCoro::Task<ApiResponse>(QList<CustomFieldValueEntry> entries)>;

/// Stores the values a create form collected, right after the record was
/// created. Values blank after trimming are left out; with none left nothing
/// is sent. A 2xx answer counts as saved only when its `success` is not false.
QCoro::Task<CustomFieldSaveResult> saveCustomFieldValues(
    CustomFieldSaveFunction save, QList<CustomFieldValueEntry> values, QString recordLabel);

/// The entries worth sending: trimmed-blank values dropped, the rest as they are.
QList<CustomFieldValueEntry> nonBlankEntries(const QList<CustomFieldValueEntry> &values);
