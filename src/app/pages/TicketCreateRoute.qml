// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Ombrel.App
import Ombrel.Customers
import Ombrel.Tickets

// "/<nick>/tickets/create": the create form. From a contact's page the query
// carries `contact` (its id) and `contact_name`: the ticket is then made
// through that contact's endpoint. The custom fields use the customers'
// shared input and "Create Contact" the customers' create form (embedded:
// it reports the person instead of leaving), which the tickets do not link.
TicketCreatePage {
    id: p

    required property AppServices app

    viewModel: app.tickets.createViewModel(p)
    fieldInput: Component {
        CustomFieldInput {
            required property var modelData
            Layout.fillWidth: true
            label: modelData.label
            fieldType: modelData.fieldType
            required: modelData.isRequired
            placeholder: modelData.placeholder || ""
            tooltip: modelData.tooltip || ""
            options: modelData.options || []
            value: modelData.value || ""
            // The input reads its own value back (picker text, multi-select).
            onEdited: (v) => {
                value = v
                p.viewModel.setFieldValue(modelData.id, v)
            }
        }
    }

    contactForm: Component {
        ContactCreateForm {
            id: inline
            viewModel: p.app.customers.embeddedContactForm(inline)
            tiles: p.app.customers.mapTiles
        }
    }

    Component.onCompleted: viewModel.start(app.router.nickname, app.router.query.contact || "",
        app.router.query.contact_name || "")
}
