// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Who the program is to Qt: organisation and application names decide the
/// QStandardPaths folders every file of the program lives in.
namespace HostIdentity {
/// Sets the organisation, application and display names. Call before any
/// QStandardPaths look-up, in the program and in tests that share its folders.
void apply();

/// The single-instance server name: private to the user and to the
/// application-data folder, so a run with its own HOME/XDG_* folders never
/// meets an instance of another.
QString singleInstanceName();
} // namespace HostIdentity
