// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/// How the SLA policy screen shows and reads times. The service stores
/// minutes; the dialog offers minutes or hours.
namespace SlaRules {

/// The list's time text: "-" for none or 0; "2 hours", "1 hour", "1.5 hours"
/// for whole and half hours from 60 minutes on; "1 hour 40 minutes" for the
/// rest; "45 minutes", "1 minute" below an hour.
QString timeText(std::optional<int> minutes);

/// A stored time as the dialog shows it: in hours when it is at least 60
/// and a multiple of 60, else in minutes.
struct DialogTime {
    DialogTime() = default;
    QString value;
    QString unit; // "minutes" or "hours"
};
DialogTime dialogTime(int minutes);

/// A time as typed, in whole minutes (fractions rounded, at least 1); none
/// when it is empty, not a number, or not above 0.
std::optional<int> toMinutes(const QString &value, const QString &unit);

/// The warning lead time: 60 when it is not a number or 0, else the whole
/// number of minutes, at least 1.
int warnMinutes(const QString &value);

/// "Low", "Medium", "High", "Urgent", "Unknown" for other values; "-" for none.
QString priorityText(std::optional<int> priority);
/// Green, yellow, orange, red; neutral for the rest.
QString priorityColor(std::optional<int> priority);

} // namespace SlaRules
