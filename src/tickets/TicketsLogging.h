// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Messages carry the "[tickets]" prefix. Never log tokens, nor the query of a
// presigned storage URL (its signature is a credential).
Q_DECLARE_LOGGING_CATEGORY(lcTickets) // ombrel.tickets
