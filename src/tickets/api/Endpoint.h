// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/Endpoint.h"

/// The tickets' name for the shared request plumbing.
namespace TicketEndpoint = Endpoint;
