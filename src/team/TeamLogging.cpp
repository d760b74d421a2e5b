// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/TeamLogging.h"

// Defines the team log category; debug messages are off by default.
Q_LOGGING_CATEGORY(lcTeam, "ombrel.team", QtInfoMsg)
