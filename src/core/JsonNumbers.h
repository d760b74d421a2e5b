// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

class QJsonValue;
class QString;

/// Numbers from the services, read without undefined conversions: a value
/// that is not finite, or whose whole part does not fit the type asked for,
/// reads as absent. Every tolerant reader goes through these; none casts a
/// double to an integer type itself.
namespace JsonNumbers {

/// The whole part of \a d (the fraction dropped, as a cast would), or
/// nothing when \a d is not finite or the result does not fit.
std::optional<qint64> wholeOf(double d);
std::optional<int> intOf(double d);

/// A JSON number or a numeric string ("12", " 12 ", "12.5"), finite.
std::optional<double> number(const QJsonValue &v);
/// The same as a whole number (fraction dropped); whole numbers above 2^53
/// that arrived exactly stay exact.
std::optional<qint64> whole(const QJsonValue &v);
std::optional<int> integer(const QJsonValue &v);

/// \a d as a script would print it: digits only for whole values, else the
/// shortest form; empty when it is not finite or a whole value beyond qint64.
QString text(double d);
/// A JSON number as text, exact for whole numbers that arrived exactly;
/// empty for anything else.
QString text(const QJsonValue &v);

} // namespace JsonNumbers
