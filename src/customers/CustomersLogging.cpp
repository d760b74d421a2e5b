// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/CustomersLogging.h"

// Defines the logging category under which the customer screens write their warnings.
Q_LOGGING_CATEGORY(lcCustomers, "ombrel.customers")
