// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// "Pass to project": a bug in the project product for this ticket.
B.Dialog {
    id: dialog

    required property ProjectHandoffViewModel handoff

    modal: true
    visible: handoff.open
    title: "Pass to project"
    width: Math.min(560, (parent ? parent.width : 560) - 40)
    closePolicy: B.Popup.CloseOnEscape
    onRejected: handoff.close()
    onVisibleChanged: if (visible) {
        bugTitle.text = handoff.bugTitle
        bugDescription.text = handoff.bugDescription
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingS
        Accessible.name: "Pass to project"
        OLabel { Layout.fillWidth: true; text: dialog.handoff.subtitle; wrapMode: Text.Wrap; color: Theme.textMuted }

        OLabel { text: "Project" }
        Repeater {
            model: dialog.handoff.projectsLoading ? 1 : 0
            Rectangle { Layout.fillWidth: true; implicitHeight: Theme.controlHeight; radius: Theme.radius; color: Theme.surfaceMuted }
        }
        RowLayout {
            visible: dialog.handoff.projectsError !== ""
            Layout.fillWidth: true
            OLabel { Layout.fillWidth: true; text: dialog.handoff.projectsError; color: Theme.danger; wrapMode: Text.Wrap }
            OButton { text: "Try again"; onClicked: dialog.handoff.reloadProjects() }
        }
        OLabel {
            visible: !dialog.handoff.projectsLoading && dialog.handoff.projectsError === ""
                && dialog.handoff.projects.length === 0
            Layout.fillWidth: true
            text: "No projects are available. Connect Ombrel Projects in settings, or ask an owner to."
            wrapMode: Text.Wrap
        }
        OSelect {
            id: project
            visible: !dialog.handoff.projectsLoading && dialog.handoff.projects.length > 0
            Layout.fillWidth: true
            accessibleName: "Project"
            placeholderText: "Select a project"
            model: dialog.handoff.projects
            textRole: "label"
            valueRole: "id"
            currentIndex: dialog.handoff.projects.findIndex(p => p.id === dialog.handoff.projectId)
            onActivated: index => dialog.handoff.projectId = valueAt(index)
        }

        OLabel { text: "Bug title" }
        B.TextField {
            id: bugTitle
            Layout.fillWidth: true
            placeholderText: "What is broken"
            maximumLength: 500
            Accessible.name: "Bug title"
            onTextChanged: dialog.handoff.bugTitle = text
        }
        OLabel {
            visible: text !== ""
            text: dialog.handoff.titleProblem
            color: Theme.danger
            Accessible.role: Accessible.AlertMessage
        }
        OLabel { text: "Bug description" }
        B.TextArea {
            id: bugDescription
            Layout.fillWidth: true
            Layout.preferredHeight: 5 * font.pixelSize * 1.6
            wrapMode: TextEdit.Wrap
            placeholderText: "What the developers need to know — steps, what was expected, what happened."
            Accessible.name: "Bug description"
            onTextChanged: dialog.handoff.bugDescription = text
        }
    }
    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        OButton {
            text: "Cancel"
            accessibleName: "Cancel passing"
            enabled: !dialog.handoff.passing
            onClicked: dialog.handoff.close()
        }
        OButton {
            text: dialog.handoff.passing ? "Passing…" : "Pass to project"
            primary: true
            enabled: dialog.handoff.canPass
            onClicked: dialog.handoff.pass()
        }
        Item { implicitWidth: Theme.spacingS }
    }
}
