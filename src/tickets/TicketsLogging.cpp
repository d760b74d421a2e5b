// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/TicketsLogging.h"

// Defines the tickets' log category, with debug messages off by default.
Q_LOGGING_CATEGORY(lcTickets, "ombrel.tickets", QtInfoMsg)
