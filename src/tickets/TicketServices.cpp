// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/TicketServices.h"

#include "core/Clock.h"
#include "service/Foundation.h"
#include "shell/ShellServices.h"
#include "tickets/conversation/ChatViewModel.h"
#include "tickets/create/TicketCreateViewModel.h"
#include "tickets/detail/TicketDetailViewModel.h"
#include "tickets/inbox/TicketInboxViewModel.h"
#include "tickets/sla/SlaPoliciesViewModel.h"
#include "tickets/statuses/TicketStatusFormViewModel.h"
#include "tickets/statuses/TicketStatusViewModel.h"

#include <QUrl>

// Builds the view models of the ticket screens from the application's shared services, the shell's
// dialogs and toasts, and the functions in m_outside. Each is created with the page as its parent,
// and no pointer to it is kept here. The outside functions are copied at creation, so setOutside()
// has to come before the factories that use them; a later call does not reach existing view
// models. The base and shell are held by reference and must outlive this object.
TicketServices::TicketServices(Foundation &base, ShellServices &shell, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_shell(shell)
    , m_drafts(base.persisted, Clock::system())
{
}

ChatViewModel *TicketServices::chatViewModel(QObject *page)
{
    auto *vm = new ChatViewModel(
        m_base.api, m_base.state, *m_shell.confirm(), RandomSource::system(), page);
    // The draft store belongs to this object, so chats opened one after another share it and it
    // outlasts any single page.
    vm->setDrafts(&m_drafts);
    return vm;
}

TicketInboxViewModel *TicketServices::inboxViewModel(QObject *page)
{
    TicketInboxViewModel::Deps deps;
    deps.api = &m_base.api;
    deps.router = &m_base.router;
    deps.clock = &Clock::system();
    deps.scheduler = &Scheduler::system();
    deps.organisationWideAllowed = m_outside.organisationWideAllowed;
    deps.ticketFields = m_outside.ticketFields;
    auto *vm = new TicketInboxViewModel(std::move(deps), page);
    LiveServices &live = m_shell.live();
    LiveNotifications &hub = live.live();
    connect(&hub, &LiveNotifications::ticketHubMessage, vm, &TicketInboxViewModel::handleHubMessage);
    // vm is the connection's context object, so the lambda is disconnected when the page destroys
    // the view model and cannot use a dangling pointer.
    connect(&hub, &LiveNotifications::hubConnectedChanged, vm,
        [vm, &hub] { vm->setHubConnected(hub.isHubConnected()); });
    connect(&live.visibility(), &VisibilitySource::visibleChanged, vm,
        &TicketInboxViewModel::setWindowVisible);
    // Other views showing the ticket clear its count too.
    connect(vm, &TicketInboxViewModel::markedAsRead, &hub, [&hub](const QString &id) {
        // Raises the hub's own signal with a locally built message, so every connected view
        // handles it like one from the service. It also comes back to this inbox through the
        // connection above; handling it must therefore not emit markedAsRead again, or the two
        // would loop.
        Q_EMIT hub.ticketHubMessage(QJsonObject { { QStringLiteral("type"), QStringLiteral("MARK_AS_READ") },
            { QStringLiteral("data"), QJsonObject { { QStringLiteral("ticket_id"), id } } } });
    });
    // The signals report only changes, so the current connection and visibility are handed over
    // once by hand. Otherwise the inbox would keep its initial values until the next change.
    vm->setHubConnected(hub.isHubConnected());
    vm->setWindowVisible(live.visibility().isVisible());
    return vm;
}

TicketDetailViewModel *TicketServices::detailViewModel(QObject *page)
{
    TicketDetailViewModel::Deps deps;
    deps.api = &m_base.api;
    deps.persisted = &m_base.persisted;
    deps.toasts = m_shell.toasts();
    deps.scheduler = &Scheduler::system();
    deps.router = &m_base.router;
    deps.confirm = m_shell.confirm();
    deps.fields.activeDefinitions = m_outside.ticketFieldDefinitions;
    deps.fields.values = m_outside.ticketFieldValues;
    deps.fields.saveValues = m_outside.saveTicketFieldValues;
    deps.fields.input = m_outside.customFieldInput;
    deps.contactPicker = m_outside.contactPicker;
    deps.contactPickerInput = m_outside.contactPickerInput;
    auto *vm = new TicketDetailViewModel(std::move(deps), page);
    LiveNotifications &hub = m_shell.live().live();
    // The detail view follows ticket messages only; unlike the inbox, it is not told about
    // connection or visibility changes.
    connect(&hub, &LiveNotifications::ticketHubMessage, vm, &TicketDetailViewModel::handleHubMessage);
    return vm;
}

TicketCreateViewModel *TicketServices::createViewModel(QObject *page)
{
    TicketCreateViewModel::Deps deps;
    deps.api = &m_base.api;
    deps.router = &m_base.router;
    deps.toasts = m_shell.toasts();
    deps.outside.fieldDefinitions = m_outside.ticketFieldDefinitions;
    deps.outside.saveFieldValues = m_outside.saveTicketFieldValues;
    deps.outside.findContacts = m_outside.findContacts;
    return new TicketCreateViewModel(std::move(deps), page);
}

TicketStatusViewModel *TicketServices::ticketStatusViewModel(QObject *page)
{
    TicketStatusViewModel::Deps deps;
    deps.api = &m_base.api;
    deps.router = &m_base.router;
    deps.confirm = m_shell.confirm();
    deps.toasts = m_shell.toasts();
    return new TicketStatusViewModel(std::move(deps), page);
}

// Takes the ticket status id from the route: "/acme/ticket-status/7" splits into three parts and
// gives "7". For "new", or any other number of parts, the id stays empty.
TicketStatusFormViewModel *TicketServices::ticketStatusFormViewModel(QObject *page)
{
    const QStringList s = m_base.router.path().split(u'/', Qt::SkipEmptyParts);
    QString id;
    if (s.size() == 3 && s.at(2) != QStringLiteral("new"))
        id = QUrl::fromPercentEncoding(s.at(2).toUtf8());
    TicketStatusFormViewModel::Deps deps;
    deps.api = &m_base.api;
    deps.router = &m_base.router;
    deps.toasts = m_shell.toasts();
    // Reads the token at each call, so a sign-in or sign-out after creation is noticed. The lambda
    // captures this object, which must outlive the form.
    deps.hasAccessToken = [this] { return !m_base.state.accessToken().isEmpty(); };
    auto *vm = new TicketStatusFormViewModel(std::move(deps), m_base.router.currentNickname(), id, page);
    vm->start();
    return vm;
}

SlaPoliciesViewModel *TicketServices::slaPoliciesViewModel(QObject *page)
{
    // The dialog and toast services are dereferenced here, so the shell must have them ready
    // before this page opens. The nickname is read once, at creation.
    auto *vm = new SlaPoliciesViewModel(
        m_base.api, *m_shell.confirm(), *m_shell.toasts(), m_base.router.currentNickname(), page);
    vm->load();
    return vm;
}
