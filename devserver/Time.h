// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace ombrel::devserver {

/// Times are stored and sent as UTC ISO-8601 with milliseconds, which sort as text.
inline QString isoTime(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}
inline QString isoNow()
{
    return isoTime(QDateTime::currentDateTimeUtc());
}
inline QDateTime parseIso(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text, Qt::ISODate);
    return t.toUTC();
}

} // namespace ombrel::devserver
