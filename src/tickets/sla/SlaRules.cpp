// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/sla/SlaRules.h"

#include "tickets/records/TicketRecords.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace SlaRules {

namespace {

// Turns SLA times and priorities into display text and colours, and typed times back into whole
// minutes. Minutes are the common unit: timeText and dialogTime format them, while toMinutes and
// warnMinutes parse text through number, which gives none for empty, unparsable or non-finite
// input. Each of those two then applies its own limits and fallback. No state is kept, so the
// functions can be called in any order.
QString counted(qint64 n, const QString &unit)
{
    return QString::number(n) + u' ' + unit + (n > 1 ? u"s"_s : QString());
}

/// A number as typed: the C locale's form, or a decimal comma.
std::optional<double> number(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

QString timeText(std::optional<int> minutes)
{
    if (!minutes || *minutes == 0) return u"-"_s;
    const int m = *minutes;
    if (m < 60) return counted(m, u"minute"_s);
    const int hours = m / 60;
    const int rest = m % 60;
    if (rest == 0) return counted(hours, u"hour"_s);
    if (rest == 30) return QString::number(hours) + u".5 hours"_s;
    return counted(hours, u"hour"_s) + u' ' + counted(rest, u"minute"_s);
}

DialogTime dialogTime(int minutes)
{
    DialogTime t;
    if (minutes >= 60 && minutes % 60 == 0) {
        t.value = QString::number(minutes / 60);
        t.unit = u"hours"_s;
    } else {
        t.value = QString::number(minutes);
        t.unit = u"minutes"_s;
    }
    return t;
}

std::optional<int> toMinutes(const QString &value, const QString &unit)
{
    const std::optional<double> v = number(value);
    if (!v || *v <= 0) return std::nullopt;
    const double minutes = unit == "hours"_L1 ? *v * 60 : *v;
    // Tested before the rounding below, so that the result fits an int.
    if (minutes > 1e9) return std::nullopt;
    // "0.2" minutes rounds to 0 and is raised to 1; a positive entry thus stays distinct from 0,
    // which timeText shows as "-".
    return std::max(1, int(std::lround(minutes)));
}

int warnMinutes(const QString &value)
{
    const std::optional<double> v = number(value);
    // Values beyond 1e9 either way would not convert to int reliably, so they take the default of
    // 60 as well.
    if (!v || *v == 0 || std::abs(*v) > 1e9) return 60;
    // Negative numbers are not refused here as they are in toMinutes: "-5" gives 1.
    return std::max(1, int(std::lround(*v)));
}

QString priorityText(std::optional<int> priority)
{
    return priority ? TicketPriority::label(*priority) : u"-"_s;
}

QString priorityColor(std::optional<int> priority)
{
    if (!priority) return u"#6b7280"_s;
    switch (*priority) {
    case 0:
        return u"#1f9d62"_s;
    case 1:
        return u"#c59a00"_s;
    case 2:
        return u"#dd6b20"_s;
    case 3:
        return u"#d23c3c"_s;
    }
    return u"#6b7280"_s;
}

} // namespace SlaRules
