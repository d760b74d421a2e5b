// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"
#include "service/CustomFieldValue.h"
#include "tickets/inbox/InboxFilterDialogModel.h"

#include <QHash>
#include <QVariantList>
#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ChatViewModel;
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
    Q_MOC_INCLUDE("tickets/statuses/TicketStatusViewModel.h")
    Q_MOC_INCLUDE("tickets/statuses/TicketStatusFormViewModel.h")
    Q_MOC_INCLUDE("tickets/sla/SlaPoliciesViewModel.h")
public:
    TicketServices(Foundation &base, ShellServices &shell, QObject *parent = nullptr);

    // View models of the pages, owned by \a page.
    Q_INVOKABLE ChatViewModel *chatViewModel(QObject *page);
    Q_INVOKABLE TicketInboxViewModel *inboxViewModel(QObject *page);
    Q_INVOKABLE TicketDetailViewModel *detailViewModel(QObject *page);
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
    };
    void setOutside(Outside outside) { m_outside = std::move(outside); }

private:
    Foundation &m_base;
    ShellServices &m_shell;
    Outside m_outside;
};
