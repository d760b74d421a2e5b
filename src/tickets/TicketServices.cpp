// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/TicketServices.h"

#include "core/Clock.h"
#include "service/Foundation.h"
#include "shell/ShellServices.h"
#include "tickets/conversation/ChatViewModel.h"

TicketServices::TicketServices(Foundation &base, ShellServices &shell, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_shell(shell)
{
}

ChatViewModel *TicketServices::chatViewModel(QObject *page)
{
    return new ChatViewModel(m_base.api, m_base.state, *m_shell.confirm(), RandomSource::system(), page);
}
