// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <qqmlintegration.h>

class ChatViewModel;
class Foundation;
class ShellServices;

/// The tickets' wiring: the view models of the ticket screens.
class TicketServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("tickets/conversation/ChatViewModel.h")
public:
    TicketServices(Foundation &base, ShellServices &shell, QObject *parent = nullptr);

    // View models of the pages, owned by \a page.
    Q_INVOKABLE ChatViewModel *chatViewModel(QObject *page);

private:
    Foundation &m_base;
    ShellServices &m_shell;
};
