// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/api/SaveCustomFieldValues.h"

using namespace Qt::Literals::StringLiterals;

// Filters the collected custom field values and sends the remainder through a function the caller
// supplies, turning the answer into a saved flag and a message. That function decides which record
// receives them.
QList<CustomFieldValueEntry> nonBlankEntries(const QList<CustomFieldValueEntry> &values)
{
    QList<CustomFieldValueEntry> out;
    for (const CustomFieldValueEntry &v : values) {
        // Entries without a definition id are dropped too; trimming is only for the test, so kept
        // values retain their spaces.
        if (!v.fieldDefinitionId.isEmpty() && !v.value.trimmed().isEmpty()) out.append(v);
    }
    return out;
}

QCoro::Task<CustomFieldSaveResult> saveCustomFieldValues(
    CustomFieldSaveFunction save, QList<CustomFieldValueEntry> values, QString recordLabel)
{
    const QList<CustomFieldValueEntry> entries = nonBlankEntries(values);
    if (entries.isEmpty()) co_return CustomFieldSaveResult(true, {});
    const QString prefix = recordLabel + u" created, but the custom fields were not saved: "_s;
    const ApiResponse res = co_await save(entries);
    // No answer at all: the request itself failed.
    if (res.status() == 0) co_return CustomFieldSaveResult(false, prefix + res.errorText());
    // A 2xx whose envelope says `success: false` was refused all the same.
    if (res.isOk() && Envelope::successFlag(res.json())) co_return CustomFieldSaveResult(true, {});
    // Without a text message the status stands in: label "Contact" and status 500 end in "were not
    // saved: 500".
    const QJsonValue message = res.object().value(u"message");
    co_return CustomFieldSaveResult(
        false, prefix + (message.isString() ? message.toString() : QString::number(res.status())));
}
