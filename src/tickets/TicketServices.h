// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"
#include "service/CustomFieldValue.h"
#include "tickets/create/TicketCreateRules.h"
#include "tickets/conversation/DraftStore.h"
#include "tickets/inbox/InboxFilterDialogModel.h"

#include <QHash>
#include <QUrl>
#include <QVariantList>
#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ChatViewModel;
class TicketCreateViewModel;
class SlaPoliciesViewModel;
class TicketStatusFormViewModel;
class TicketStatusViewModel;
class TicketDetailViewModel;
class TicketInboxViewModel;
class Foundation;
class ShellServices;

/// The tickets' wiring: the view models of the ticket screens.
class TicketServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("tickets/conversation/ChatViewModel.h")
    Q_MOC_INCLUDE("tickets/inbox/TicketInboxViewModel.h")
    Q_MOC_INCLUDE("tickets/detail/TicketDetailViewModel.h")
    Q_MOC_INCLUDE("tickets/create/TicketCreateViewModel.h")
    Q_MOC_INCLUDE("tickets/statuses/TicketStatusViewModel.h")
    Q_MOC_INCLUDE("tickets/statuses/TicketStatusFormViewModel.h")
    Q_MOC_INCLUDE("tickets/sla/SlaPoliciesViewModel.h")
public:
    TicketServices(Foundation &base, ShellServices &shell, QObject *parent = nullptr);

    // View models of the pages, owned by \a page.
    Q_INVOKABLE ChatViewModel *chatViewModel(QObject *page);
    Q_INVOKABLE TicketInboxViewModel *inboxViewModel(QObject *page);
    Q_INVOKABLE TicketDetailViewModel *detailViewModel(QObject *page);
    Q_INVOKABLE TicketCreateViewModel *createViewModel(QObject *page);
    /// `/<nick>/ticket-status`, page and search from the route's query.
    Q_INVOKABLE TicketStatusViewModel *ticketStatusViewModel(QObject *page);
    /// `/<nick>/ticket-status/new` or `/<nick>/ticket-status/<id>`, from the route.
    Q_INVOKABLE TicketStatusFormViewModel *ticketStatusFormViewModel(QObject *page);
    /// `/<nick>/sla-policies`.
    Q_INVOKABLE SlaPoliciesViewModel *slaPoliciesViewModel(QObject *page);

    /// What the tickets ask of other features, handed in by the application.
    struct Outside {
        Outside() = default;
        /// Whether the organisation-wide inbox filters may be offered.
        std::function<QCoro::Task<bool>(QString nickname)> organisationWideAllowed;
        /// The active ticket custom fields, for the inbox's advanced filter.
        std::function<QCoro::Task<QList<InboxChoice>>(QString nickname)> ticketFields;
        /// The ticket custom fields of the detail panel's edit form: active
        /// definitions, a ticket's values and storing them.
        std::function<QCoro::Task<QVariantList>(QString nickname)> ticketFieldDefinitions;
        std::function<QCoro::Task<QList<CustomFieldValueEntry>>(QString nickname, QString ticketId)>
            ticketFieldValues;
        std::function<QCoro::Task<ApiResponse>(
            QString nickname, QString ticketId, QList<CustomFieldValueEntry> entries)>
            saveTicketFieldValues;
        /// Contacts (type 0) or customer organisations (type 1) for the
        /// create form's pickers: the first 10 matching the text, or the
        /// first 10 when it is blank. Failures come back as none.
        std::function<QCoro::Task<QList<TicketContactChoice>>(
            QString nickname, int type, QString text)>
            findContacts;
        /// The shared input of one custom field (a QML file of the custom-field
        /// feature); the edit form falls back to a text box when unset.
        QUrl customFieldInput;
        /// A search picker of contact records of one type (0 people, 1 customer
        /// organisations) owned by \a owner, and the control that shows it.
        std::function<QObject *(QObject *owner, int type)> contactPicker;
        QUrl contactPickerInput;
    };
    void setOutside(Outside outside) { m_outside = std::move(outside); }

private:
    Foundation &m_base;
    ShellServices &m_shell;
    Outside m_outside;
    DraftStore m_drafts;
};
