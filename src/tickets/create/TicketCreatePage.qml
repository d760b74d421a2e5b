// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic as B
import QtQuick.Dialogs
import QtQuick.Layouts
import Ombrel.Tickets
import Ombrel.Ui

// "Create Ticket": the form of TicketCreateViewModel. The custom fields are
// drawn by `fieldInput`, a component the application hands in (the shared
// custom-field input belongs to the customers); its delegate gets the
// field's row as `modelData`. `contactForm`, when given, is the inline
// contact form: it is shown in the "Create Contact" dialog and reports the
// contact it made through its `created(var contact)` signal.
Item {
    id: page

    required property TicketCreateViewModel viewModel
    property Component fieldInput
    property Component contactForm

    readonly property var vm: viewModel
    readonly property var priorities: ["Low", "Medium", "High", "Urgent"]

    // The chooser is a window of its own: it goes with the page.
    Component.onDestruction: chooser.close()

    B.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: form
            width: Math.min(scroll.availableWidth - 2 * Theme.spacingXl, 760)
            x: Theme.spacingXl
            spacing: Theme.spacingL

            Item { Layout.preferredHeight: Theme.spacingS }

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: "Create Ticket"
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                    color: Theme.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                OIconButton {
                    iconName: "x"
                    accessibleName: "Close"
                    enabled: !page.vm.saving
                    onClicked: page.vm.cancel()
                }
            }

            OTextField {
                Layout.fillWidth: true
                label: "Ticket Number"
                readOnly: true
                text: page.vm.nextNumber
            }
            OTextField {
                id: titleField
                Layout.fillWidth: true
                label: "Title/Subject"
                placeholderText: "Enter ticket title"
                readOnly: page.vm.created
                text: page.vm.title
                onTextChanged: page.vm.title = text
            }
            OTextArea {
                Layout.fillWidth: true
                label: "Description"
                placeholderText: "Describe the issue in detail..."
                readOnly: page.vm.created
                text: page.vm.description
                onTextChanged: page.vm.description = text
            }

            // Attachments
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                RowLayout {
                    OLabel { Layout.fillWidth: true; text: "Attachments"; font.bold: true }
                    OButton { text: "Attach"; onClicked: chooser.open() }
                }
                Rectangle {
                    id: dropZone
                    Layout.fillWidth: true
                    Layout.preferredHeight: 72
                    radius: Theme.radius
                    color: drop.containsDrag ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12) : Theme.surfaceMuted
                    border.color: drop.containsDrag || dropZone.activeFocus ? Theme.accent : Theme.border
                    border.width: dropZone.activeFocus ? 2 : 1
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: dropText.text
                    Accessible.onPressAction: chooser.open()
                    Keys.onReturnPressed: chooser.open()
                    Keys.onEnterPressed: chooser.open()
                    Keys.onSpacePressed: chooser.open()
                    Text {
                        id: dropText
                        anchors.centerIn: parent
                        text: drop.containsDrag ? "Drop files to attach" : "Drag & drop files here, or click Attach."
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                        Accessible.ignored: true
                    }
                    MouseArea { anchors.fill: parent; onClicked: chooser.open() }
                    DropArea {
                        id: drop
                        anchors.fill: parent
                        onDropped: (d) => { if (d.hasUrls) page.vm.addFiles(d.urls, false) }
                    }
                }
                Repeater {
                    model: page.vm.files
                    RowLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        OLabel { Layout.fillWidth: true; text: modelData.name; elide: Text.ElideMiddle }
                        OLabel { text: modelData.sizeText; color: Theme.textMuted }
                        OIconButton {
                            iconName: "x"
                            accessibleName: "Remove " + modelData.name
                            enabled: !page.vm.saving
                            onClicked: page.vm.removeFile(index)
                        }
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingL

                OSelect {
                    Layout.fillWidth: true
                    label: "Priority"
                    placeholderText: "Select priority"
                    model: page.priorities
                    currentIndex: page.vm.priority
                    enabled: !page.vm.created
                    onActivated: (i) => page.vm.priority = i
                }
                OSelect {
                    Layout.fillWidth: true
                    label: "Status"
                    placeholderText: page.vm.statusText
                    model: []
                    enabled: false
                }
                SearchPicker {
                    Layout.fillWidth: true
                    // Level with "Contact", whose column also holds "Create Contact".
                    Layout.alignment: Qt.AlignTop
                    label: "Organization"
                    text: page.vm.customerText
                    searchPlaceholder: "Search organization..."
                    options: page.vm.customers
                    readOnly: page.vm.created
                    onSearched: (t) => page.vm.searchCustomers(t)
                    onChosen: (i) => page.vm.chooseCustomer(i)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXs
                    SearchPicker {
                        Layout.fillWidth: true
                        label: "Contact"
                        text: page.vm.contactText
                        searchPlaceholder: "Search contact..."
                        options: page.vm.contacts
                        readOnly: page.vm.created || page.vm.contactFixed
                        onSearched: (t) => page.vm.searchContacts(t)
                        onChosen: (i) => page.vm.chooseContact(i)
                    }
                    OButton {
                        visible: page.contactForm !== null && !page.vm.contactFixed
                        enabled: !page.vm.created
                        text: "Create Contact"
                        onClicked: contactDialog.open()
                    }
                }
            }

            // Participants
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                RowLayout {
                    OLabel { Layout.fillWidth: true; text: "Participants"; font.bold: true }
                    OButton {
                        text: "Add"
                        accessibleName: "Add participants"
                        enabled: !page.vm.created
                        onClicked: participantsDialog.open()
                    }
                }
                OLabel {
                    visible: page.vm.participantChips.length === 0
                    text: "No participants selected"
                    color: Theme.textMuted
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Repeater {
                        model: page.vm.participantChips
                        OChip {
                            required property var modelData
                            text: modelData.name
                            removable: !page.vm.created
                            onRemoveClicked: page.vm.removeParticipant(modelData.key)
                        }
                    }
                }
            }

            // Assigned agent
            SearchPicker {
                Layout.fillWidth: true
                label: "Assigned Agent"
                text: page.vm.assigneeText
                searchPlaceholder: "Search agent..."
                noneText: "— None —"
                options: page.vm.agents
                readOnly: page.vm.created
                onSearched: (t) => page.vm.searchAgents(t)
                onChosen: (i) => page.vm.chooseAssignee(page.vm.agents[i].id)
                onCleared: page.vm.chooseAssignee("")
            }
            Rectangle {
                visible: page.vm.assigneeId !== ""
                Layout.fillWidth: true
                implicitHeight: agentCard.implicitHeight + 2 * Theme.spacingS
                radius: Theme.radius
                color: Theme.surfaceMuted
                RowLayout {
                    id: agentCard
                    anchors.fill: parent
                    anchors.margins: Theme.spacingS
                    OAvatar { name: page.vm.assigneeName; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        OLabel { text: page.vm.assigneeName; font.bold: true }
                        OLabel { visible: text !== ""; text: page.vm.assigneeEmail; color: Theme.textMuted }
                    }
                    OIconButton {
                        iconName: "x"
                        accessibleName: "Remove assigned agent"
                        enabled: !page.vm.created
                        onClicked: page.vm.chooseAssignee("")
                    }
                }
            }

            // Custom fields
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.vm.fields.length > 0 && page.fieldInput !== null
                spacing: Theme.spacingM
                OLabel { text: "Custom Fields"; font.bold: true; font.pixelSize: Theme.fontSizeBody + 2 }
                Repeater {
                    model: page.fieldInput ? page.vm.fields : []
                    delegate: page.fieldInput
                }
            }

            OLabel {
                Layout.fillWidth: true
                visible: page.vm.errorText !== ""
                text: page.vm.errorText
                color: Theme.danger
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.vm.uploadProgress >= 0
                B.ProgressBar {
                    Layout.fillWidth: true
                    from: 0; to: 1
                    value: Math.max(0, page.vm.uploadProgress)
                    Accessible.name: page.vm.uploadText
                }
                OLabel { text: page.vm.uploadText; color: Theme.textMuted }
            }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                OButton { text: "Cancel"; enabled: !page.vm.saving; onClicked: page.vm.cancel() }
                OButton {
                    primary: true
                    text: page.vm.saving ? "Saving..." : "Save Ticket"
                    enabled: !page.vm.saving
                    onClicked: page.vm.save()
                }
            }
            Item { Layout.preferredHeight: Theme.spacingXl }
        }
    }

    FileDialog {
        id: chooser
        title: "Attach"
        fileMode: FileDialog.OpenFiles
        nameFilters: page.vm.fileNameFilters
        onAccepted: page.vm.addFiles(selectedFiles, true)
    }

    TicketParticipantsDialog {
        id: participantsDialog
        viewModel: page.vm
    }

    ODialog {
        id: contactDialog
        title: "Create Contact"
        acceptText: ""
        width: Math.min(720, page.width - 2 * Theme.spacingXl)
        // The form is taller than most windows: it scrolls inside the dialog,
        // and its own "Cancel" and "Save Contact" end it.
        height: parent ? Math.min(implicitHeight, parent.height - 2 * Theme.spacingXl) : implicitHeight
        footer: Item { }
        contentItem: B.ScrollView {
            id: contactScroll
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                width: contactScroll.availableWidth
                spacing: Theme.spacingM
                OLabel { Layout.fillWidth: true; text: "Add a new contact and select it for this ticket."; wrapMode: Text.Wrap }
                Loader {
                    id: contactLoader
                    Layout.fillWidth: true
                    active: contactDialog.visible && page.contactForm !== null
                    sourceComponent: page.contactForm
                }
                Connections {
                    target: contactLoader.item
                    ignoreUnknownSignals: true
                    function onCreated(contact) {
                        page.vm.contactCreated(contact)
                        contactDialog.close()
                    }
                    function onCancelled() { contactDialog.close() }
                }
            }
        }
    }
}
