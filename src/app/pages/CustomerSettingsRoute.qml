// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Customers
import Ombrel.Team

// "/<nick>/settings/…" for attributes and custom fields, behind the settings guard.
SettingsGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    CustomerSettingsPage { customers: guard.app.customers; router: guard.app.router }
}
