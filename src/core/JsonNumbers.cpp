// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JsonNumbers.h"

#include <QJsonValue>
#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>

namespace JsonNumbers {

// Converts doubles and JSON values to integers or text, checking the range before each cast
// because casting a double that does not fit is undefined. The JSON readers try an exact integer
// first and fall back to the double, whose fraction is dropped towards zero.
std::optional<qint64> wholeOf(double d)
{
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    // 2^63 is exactly representable; every double below it fits qint64.
    constexpr double limit = 9223372036854775808.0;
    if (t < -limit || t >= limit) return std::nullopt;
    return qint64(t);
}

std::optional<int> intOf(double d)
{
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    // Both int limits are exact as doubles, so the upper one may be included, unlike in wholeOf:
    // 2147483647.9 truncates to 2147483647 and is accepted.
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(t);
}

std::optional<double> number(const QJsonValue &v)
{
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> whole(const QJsonValue &v)
{
    if (v.isDouble()) {
        // Qt answers the exact value of an integer it parsed, and the
        // default for anything it cannot convert without loss.
        const qint64 exact = v.toInteger(0);
        // Zero is ambiguous, either a real 0 or a failed conversion, so the double decides: 12.5
        // answers 0 above and becomes 12 here.
        if (exact != 0) return exact;
        return wholeOf(v.toDouble());
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 exact = v.toString().trimmed().toLongLong(&ok);
        // Text that is not a plain integer goes on through the double: "12.5" gives 12 and "1e3"
        // gives 1000.
        if (ok) return exact;
    }
    const auto d = number(v);
    return d ? wholeOf(*d) : std::nullopt;
}

std::optional<int> integer(const QJsonValue &v)
{
    const auto w = whole(v);
    if (!w || *w < std::numeric_limits<int>::min() || *w > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*w);
}

QString text(double d)
{
    if (!std::isfinite(d)) return {};
    if (std::trunc(d) == d) {
        const auto w = wholeOf(d);
        return w ? QString::number(*w) : QString();
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString text(const QJsonValue &v)
{
    if (!v.isDouble()) return {};
    const qint64 exact = v.toInteger(0);
    if (exact != 0) return QString::number(exact);
    return text(v.toDouble());
}

} // namespace JsonNumbers
