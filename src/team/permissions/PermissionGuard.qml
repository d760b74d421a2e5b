// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.Team
import Ombrel.Ui

// Wraps a screen that needs a permission.
//
//     import Ombrel.Team
//     PermissionGuard {
//         checker: team.permissions      // PermissionChecker (TeamServices.permissions)
//         resource: "role"               // required
//         action: "read"                 // optional, default "read"
//         RolesListPage { ... }          // the guarded screen (the default property)
//     }
//
// While the check runs only a centred spinner shows and the screen is not
// created, so it loads nothing. Allowed: the screen is made (`item` is it).
// Denied, or the check failed: the Access Denied view, with "Go to Dashboard"
// and "Go Back". The check is made every time the guard is created and again
// when the route moves to another path or organisation; late answers are
// dropped (PermissionGate).
Item {
    id: guard

    required property PermissionChecker checker
    required property string resource
    property string action: "read"
    // The guarded screen; made only once access is allowed.
    default property Component content
    readonly property alias gate: gate
    readonly property Item item: screen.item

    PermissionGate {
        id: gate
        checker: guard.checker
        resource: guard.resource
        action: guard.action
    }

    OLoadingIndicator {
        anchors.centerIn: parent
        visible: gate.checking
        running: visible
        accessibleName: "Checking access"
    }

    Loader {
        id: screen
        anchors.fill: parent
        focus: true
        active: gate.allowed
        sourceComponent: guard.content
    }

    Loader {
        anchors.fill: parent
        active: gate.denied
        sourceComponent: AccessDeniedView {
            resource: gate.settingsArea ? "organization" : guard.resource
            action: guard.action
            onGoToDashboard: gate.goToDashboard()
            onGoBack: gate.goBack()
        }
    }
}
